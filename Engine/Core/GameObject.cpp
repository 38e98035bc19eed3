#include "Core/GameObject.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "Core/GameMode.h"
#include "Core/Internal/PendingBeginPlay.h"
#include "Core/Space.h"
#include "Core/World.h"
#include "Events/EventDispatcher.h"

namespace Orvax {

namespace {

bool SameText(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return std::strcmp(a, b) == 0;
}

glm::mat4 ComposedByGlm(const glm::vec3& position, float rotation, const glm::vec3& scale)
{
    return glm::translate(glm::mat4(1.0f), position) *
           glm::rotate(glm::mat4(1.0f), rotation, glm::vec3(0.0f, 0.0f, 1.0f)) * glm::scale(glm::mat4(1.0f), scale);
}

// translate * rotate about z * scale, bit for bit as glm composes them, without the two full
// matrix products: resolution moves objects with every correction. For finite values each
// product by one of the identity's zeros is a zero carrying the other factor's sign, which can
// only show where every term of a sum is a zero; such sums are kept as glm forms them, the rest
// are the single term that is not a zero. Anything not finite takes glm's own way.
glm::mat4 ModelMatrixOf(const glm::vec3& p, float rotation, const glm::vec3& s)
{
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || !std::isfinite(rotation) ||
        !std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.z))
        return ComposedByGlm(p, rotation, s);
    // Cosine and sine of a zero of either sign are 1 and that zero, exactly.
    const float cosine = rotation == 0.0f ? 1.0f : std::cos(rotation);
    const float sine = rotation == 0.0f ? rotation : std::sin(rotation);
    // The turn and the translation as glm builds them (their zeros are all positive).
    const float c = cosine + 0.0f, sn = sine + 0.0f, ns = 0.0f - sine, k = 0.0f + (cosine + (1.0f - cosine));
    const float tx = p.x + 0.0f, ty = p.y + 0.0f, tz = p.z + 0.0f;
    // The scale's zeros carry its signs.
    const float zx = 0.0f * s.x, zy = 0.0f * s.y, zz = 0.0f * s.z;
    glm::mat4 m;
    m[0] = {((c * s.x + ns * zx) + zx) + tx * zx, ((sn * s.x + c * zx) + zx) + ty * zx, (zx + k * zx) + tz * zx, zx};
    m[1] = {((c * zy + ns * s.y) + zy) + tx * zy, ((sn * zy + c * s.y) + zy) + ty * zy, (zy + k * zy) + tz * zy, zy};
    m[2] = {((c * zz + ns * zz) + zz) + tx * zz, ((sn * zz + c * zz) + zz) + ty * zz, (zz + k * s.z) + tz * zz, zz};
    m[3] = {tx, ty, tz, 1.0f};
    return m;
}

}  // namespace

// The initial values already are what UpdateWorldTransform gives them: the local transform as the world one
// and the identity model matrix. A level read sets the transform once more, so it is not computed twice.
GameObject::GameObject() = default;

GameObject::~GameObject()
{
    for (GameObject* child : mChildren)
        delete child;
    for (Component* c : mComponents)
        delete c;
    // Whatever deleted it (the end of the frame, a cleared level, game code), nothing may still name it:
    // an object born later at this address must not inherit its handlers or become the pawn.
    Engine::Events::EventDispatcher::ForgetObject(this);
    Engine::Events::EventDispatcher::ForgetTarget(this);
    GameMode::GetInstance().ForgetPawn(this);
}

void GameObject::AddComp(Component* c)
{
    c->mParent = this;
    mComponents.push_back(c);
    c->Construct();
    AddPendingBeginPlay(c);
}

void GameObject::ReserveComponents(std::size_t count) { mComponents.reserve(count); }

void GameObject::RemoveComp(Component* c) { World::GetInstance().RequestComponentRemoval(c, this); }

void GameObject::RemoveChild(GameObject* child) { World::GetInstance().RequestChildRemoval(child, this); }

Component* GameObject::GetComponent(std::size_t i)
{
    if (i >= mComponents.size())
        throw std::out_of_range("No such component");
    return mComponents[i];
}

void GameObject::AddChild(GameObject* child)
{
    // A child is owned by its parent alone: listed in a space too, it would be ticked and deleted twice.
    Space::UnlistFromItsSpace(child);
    child->mParent = this;
    child->mSpace = mSpace;
    mChildren.push_back(child);
    child->UpdateWorldTransform();
}

void GameObject::SetPosition(const glm::vec3& p)
{
    mLocalPosition = p;
    UpdateWorldTransform();
}

void GameObject::SetRotation(float radians)
{
    mLocalRotation = radians;
    UpdateWorldTransform();
}

void GameObject::SetScale(const glm::vec3& s)
{
    mLocalScale = s;
    UpdateWorldTransform();
}

void GameObject::SetLocalTransform(const glm::vec3& position, float radians, const glm::vec3& scale)
{
    mLocalPosition = position;
    mLocalRotation = radians;
    mLocalScale = scale;
    UpdateWorldTransform();
}

void GameObject::UpdateWorldTransform()
{
    if (mParent != nullptr) {
        const Math::Transform& p = mParent->mWorld;
        mWorld.position = p.position + mLocalPosition;
        mWorld.rotation = p.rotation + mLocalRotation;
        mWorld.scale = p.scale * mLocalScale;
    } else {
        mWorld = {mLocalPosition, mLocalRotation, mLocalScale};
    }
    mModel = ModelMatrixOf(mWorld.position, mWorld.rotation, mWorld.scale);
    for (GameObject* child : mChildren)
        child->UpdateWorldTransform();
}

void GameObject::SetWorldPosition(const glm::vec3& w)
{
    if (mParent != nullptr) {
        const Math::Transform& p = mParent->mWorld;
        bool invertible = p.scale.x != 0.0f && p.scale.y != 0.0f;
        glm::vec3 inverseScale = invertible ? glm::vec3(1.0f / p.scale.x, 1.0f / p.scale.y, 0.0f) : p.scale;
        glm::mat4 inverse = glm::scale(glm::mat4(1.0f), inverseScale) *
                            glm::rotate(glm::mat4(1.0f), -p.rotation, glm::vec3(0.0f, 0.0f, 1.0f)) *
                            glm::translate(glm::mat4(1.0f), -p.position);
        mLocalPosition = glm::vec3(inverse * glm::vec4(w, 1.0f));
    } else {
        mLocalPosition = w;
    }
    mWorld.position = w;
}

void GameObject::SetWorldRotation(float radians)
{
    mLocalRotation = mParent != nullptr ? radians - mParent->mWorld.rotation : radians;
    mWorld.rotation = radians;
}

void GameObject::SetWorldScale(const glm::vec3& s)
{
    if (mParent != nullptr) {
        const glm::vec3& p = mParent->mWorld.scale;
        mLocalScale = glm::vec3(s.x / p.x, s.y / p.y, 0.0f);
    } else {
        mLocalScale = s;
    }
    mWorld.scale = s;
}

void GameObject::AddTag(const char* tag) { mTags.push_back(tag); }

void GameObject::RemoveTag(const char* tag)
{
    for (std::size_t i = 0; i < mTags.size(); ++i) {
        if (SameText(mTags[i], tag)) {
            mTags.erase_at(i);
            return;
        }
    }
}

bool GameObject::HasTag(const char* tag) const
{
    for (const char* stored : mTags)
        if (SameText(stored, tag))
            return true;
    return false;
}

void GameObject::Destroy()
{
    // Indexes, not iterators: a Destroy hook may attach something and grow the lists.
    for (std::size_t i = 0; i < mChildren.size(); ++i)
        mChildren[i]->Destroy();
    for (std::size_t i = 0; i < mComponents.size(); ++i)
        mComponents[i]->Destroy();
}

}  // namespace Orvax
