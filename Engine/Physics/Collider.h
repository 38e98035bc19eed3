#pragma once

#include "Core/Component.h"
#include "Core/Foundation/Transform.h"

namespace Orvax::Physics {
// Single bits, so that two shapes combine into a pair code.
enum EShape : int { AABB = 1, Circle = 2, OBB = 4 };

// A collision shape placed relative to its owner. The offset is added, never multiplied:
// centre = owner position + offset position, rotation = owner rotation + offset rotation,
// size = owner scale + offset scale; a circle's radius is half the x size.
// Takes part in collisions from BeginPlay until Destroy.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    void BeginPlay() override;
    void Tick(float dt) override;
    void Destroy() override;
    void RemoveCollider();

    void SerializeComponent(nlohmann::json& out) const override;
    void FetchComponent(const nlohmann::json& in) override;
    void DrawProperties() override;

    int Shape = AABB;
    Math::Transform offset{glm::vec3(0.0f), 0.0f, glm::vec3(0.0f)};
    bool Debug = false;

private:
    friend class CollisionSystem;
    friend class BroadPhase;

    void DrawOutline() const;

    // Bookkeeping of the collision system: how many list entries name this collider, and
    // the pass in which it was last recorded in a pair (so a destroyed collider is only
    // looked for where it can be).
    unsigned mListEntries = 0;
    unsigned long long mPairPass = 0;
    // Broad-phase bookkeeping while it builds its table: the collider's first slot and its
    // owner's entry, each valid while its stamp equals the table being built.
    unsigned long long mSlotTable = 0;
    unsigned long long mOwnerTable = 0;
    int mFirstSlot = -1;
    int mOwnerIndex = -1;
};
}  // namespace Orvax::Physics
