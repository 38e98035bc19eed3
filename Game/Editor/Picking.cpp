/*
 * Turns a cursor position into a world point and finds the object under it. CursorToWorld runs the
 * camera's matrix backwards, and its result is what PickTopmost takes. PickTopmost goes through
 * the objects of the visible spaces and asks Holds about the candidates, which tries the
 * components in turn, as plain sprite and as collider, until one covers the point. No state is
 * kept between calls.
 */
#include "Picking.h"

#include <glm/glm.hpp>

namespace Game::Editor {

namespace {

namespace Graphics = Orvax::Graphics;
namespace Physics = Orvax::Physics;

// The owner's unit quad, scaled and turned by its world transform, is what a plain sprite covers.
bool IsPlainSprite(const Orvax::Component* component)
{
    const auto* sprite = dynamic_cast<const Graphics::RenderComp*>(component);
    if (sprite == nullptr || !sprite->GetRender())
        return false;
    // A cast to RenderComp succeeds for derived types too, so the kinds without a quad are ruled
    // out one by one.
    return dynamic_cast<const Graphics::TextRenderable*>(component) == nullptr &&
           dynamic_cast<const Graphics::SkeletonAnimComp*>(component) == nullptr &&
           dynamic_cast<const Graphics::ParticleEmitter*>(component) == nullptr &&
           dynamic_cast<const Orvax::Path::PathComponent*>(component) == nullptr;
}

// The shape tests measure in three dimensions; the point is taken at the shape's own depth.
glm::vec3 AtDepthOf(const glm::vec2& point, const glm::vec3& centre) { return {point, centre.z}; }

bool SpriteHolds(Orvax::GameObject& owner, const glm::vec2& point)
{
    const glm::vec3 scale = owner.GetWorldScale();
    const glm::vec3 centre = owner.GetWorldPosition();
    // Absolute sizes, as a mirrored sprite has a negative scale but covers the same area.
    return Physics::StaticPointToOrientedRect(AtDepthOf(point, centre), centre, std::abs(scale.x), std::abs(scale.y),
                                              owner.GetWorldRotation());
}

// The collider's own placement rule: offsets are added to the owner's transform.
bool ColliderHolds(const Physics::Collider& collider, Orvax::GameObject& owner, const glm::vec2& at)
{
    const glm::vec3 centre = owner.GetWorldPosition() + collider.offset.position;
    // The scale offset is added, not multiplied: an owner 100 wide with an offset of -20 gives a
    // collider 80 wide, or a circle of radius 40.
    const glm::vec3 size = owner.GetWorldScale() + collider.offset.scale;
    const glm::vec3 point = AtDepthOf(at, centre);
    switch (collider.Shape) {
        case Physics::Circle:
            return Physics::StaticPointToStaticCircle(point, centre, std::abs(size.x) / 2.0f);
        case Physics::OBB:
            return Physics::StaticPointToOrientedRect(point, centre, std::abs(size.x), std::abs(size.y),
                                                      owner.GetWorldRotation() + collider.offset.rotation);
        default:
            return Physics::StaticPointToStaticRect(point, centre, std::abs(size.x), std::abs(size.y));
    }
}

bool Holds(Orvax::GameObject& object, const glm::vec2& point)
{
    for (std::size_t c = 0; c < object.GetComponentCount(); ++c) {
        Orvax::Component* component = object.GetComponent(c);
        if (IsPlainSprite(component) && SpriteHolds(object, point))
            return true;
        if (const auto* collider = dynamic_cast<const Physics::Collider*>(component))
            if (ColliderHolds(*collider, object, point))
                return true;
    }
    return false;
}

}  // namespace

bool CursorToWorld(const glm::vec2& cursor, const glm::vec2& windowSize, glm::vec2& world)
{
    Graphics::Camera* camera = Orvax::GameMode::GetInstance().GetCamera();
    // A window without area would mean dividing by zero below; world is left untouched then.
    if (camera == nullptr || windowSize.x <= 0.0f || windowSize.y <= 0.0f)
        return false;
    // Pixels become clip coordinates from -1 to 1, with y turned over since the window counts
    // downwards: in a 1280 by 720 window, cursor (960, 180) gives (0.5, 0.5).
    const glm::vec4 clip(2.0f * cursor.x / windowSize.x - 1.0f, 1.0f - 2.0f * cursor.y / windowSize.y, 0.0f, 1.0f);
    const glm::vec4 point = glm::inverse(camera->GetViewMtx()) * clip;
    world = glm::vec2(point) / point.w;
    return true;
}

Orvax::GameObject* PickTopmost(const glm::vec2& world)
{
    Orvax::GameObject* topmost = nullptr;
    float topDepth = 0.0f;
    for (Orvax::Space* space : Orvax::World::GetInstance().GetSpaces()) {
        if (!space->GetVisible())
            continue;
        for (std::size_t i = 0; i < space->GetObjectCount(); ++i) {
            Orvax::GameObject* object = space->GetObjectById(i);
            const float depth = object->GetWorldPosition().z;
            // The cheap depth test comes first, so shapes are measured only for objects that could
            // win. The null check lets the first hit in even at a negative depth, and >= gives
            // ties to the later object.
            if ((topmost == nullptr || depth >= topDepth) && Holds(*object, world)) {
                topmost = object;
                topDepth = depth;
            }
        }
    }
    return topmost;
}

}  // namespace Game::Editor
