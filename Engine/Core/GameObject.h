#pragma once
// A named node of a level: local and world transforms, owned children and components, tags.
//
// Ownership: an object listed in a space is owned by that space; a child is owned by its parent and listed
// in no space; components are owned by their object. Removal is always deferred to the end of the frame.
#include <cstddef>
#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "Core/Base.h"
#include "Core/Component.h"
#include "Core/Foundation/Array.h"
#include "Core/Foundation/Transform.h"

namespace Orvax {

class Space;

/// How an object may move; persisted as "Movility" (the spelling is part of the stored data). The collision
/// system files objects of value 1 into its spatial grid of fixed geometry.
enum eMovilityType : std::uint8_t { eMovable = 0, eStatic = 1 };

class GameObject : public Base {
public:
    GameObject();
    /// Copies every field; children, components and tags are shared with the source, not duplicated.
    GameObject(const GameObject&) = default;
    GameObject& operator=(const GameObject&) = default;
    /// Deletes every child and component without calling their Destroy; drops the event handlers filed under
    /// it and stops being the pawn.
    virtual ~GameObject();

    /// Attaches c (this becomes its parent), calls c->Construct() at once and queues its BeginPlay.
    void AddComp(Component* c);
    /// Makes room for count components in all, so that attaching that many allocates nothing more.
    void ReserveComponents(std::size_t count);
    /// Requests c's removal at the end of the frame; a second request is ignored.
    void RemoveComp(Component* c);
    /// Requests child's removal at the end of the frame; a second request is ignored.
    void RemoveChild(GameObject* child);

    /// The i-th component; throws std::out_of_range("No such component") past the end.
    Component* GetComponent(std::size_t i);
    std::size_t GetComponentCount() const { return mComponents.size(); }
    /// The first component whose dynamic type is T or derives from T, or none.
    template <typename T>
    T* GetComponent();

    /// Makes child a child of this object (owned by it; a space that listed it no longer does) and refreshes
    /// its world transform.
    void AddChild(GameObject* child);
    /// The i-th child; i must be below GetChildCount().
    GameObject* GetChild(std::size_t i) { return mChildren[i]; }
    std::size_t GetChildCount() const { return mChildren.size(); }

    GameObject* GetParent() const { return mParent; }
    Space* GetSpace() const { return mSpace; }
    void SetSpace(Space* space) { mSpace = space; }

    void SetPosition(const glm::vec3& p);
    void SetRotation(float radians);
    void SetScale(const glm::vec3& s);
    /// The three local values at once, with one refresh of the world transform (scene reading).
    void SetLocalTransform(const glm::vec3& position, float radians, const glm::vec3& scale);
    glm::vec3 GetPosition() const { return mLocalPosition; }
    float GetRotation() const { return mLocalRotation; }
    glm::vec3 GetScale() const { return mLocalScale; }

    /// These set the world value and the matching local one; the model matrix and children are refreshed
    /// only by the next UpdateWorldTransform.
    void SetWorldPosition(const glm::vec3& w);
    void SetWorldRotation(float radians);
    void SetWorldScale(const glm::vec3& s);
    glm::vec3 GetWorldPosition() const { return mWorld.position; }
    float GetWorldRotation() const { return mWorld.rotation; }
    glm::vec3 GetWorldScale() const { return mWorld.scale; }

    Math::Transform GetTransform() const { return mWorld; }
    glm::mat4 ModelMatrix() const { return mModel; }
    /// World transform from the parent's (offsets are not rotated or scaled by it), model matrix, children.
    void UpdateWorldTransform();

    void SetMobilityType(eMovilityType type) { mMobility = type; }
    eMovilityType GetMovilityType() const { return mMobility; }

    /// Stores the pointer (the caller keeps the text alive); duplicates are kept.
    void AddTag(const char* tag);
    /// Removes the first tag whose text equals tag.
    void RemoveTag(const char* tag);
    /// Whether a stored tag's text equals tag.
    bool HasTag(const char* tag) const;
    const Array<const char*>& GetTags() const { return mTags; }

    /// Destroy on every child (recursively), then on every component, in list order.
    virtual void Destroy() override;

private:
    friend class World;

    glm::vec3 mLocalPosition{0.0f};
    float mLocalRotation = 0.0f;
    glm::vec3 mLocalScale{1.0f};
    Math::Transform mWorld;
    Array<GameObject*> mChildren;
    GameObject* mParent = nullptr;
    Array<Component*> mComponents;
    Array<const char*> mTags;
    eMovilityType mMobility = eMovable;
    glm::mat4 mModel{1.0f};
    Space* mSpace = nullptr;
};

template <typename T>
T* GameObject::GetComponent()
{
    for (Component* c : mComponents)
        if (T* match = dynamic_cast<T*>(c))
            return match;
    return nullptr;
}

}  // namespace Orvax
