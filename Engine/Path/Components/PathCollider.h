#pragma once
// Keeps a moving object on path terrain. When the object's collider touches a path object's collider it
// tests, from the path's geometry, whether the object stands on (or fell through, this frame) a floor
// segment; if so it attaches: the path is recorded and the rigid body made static, so game code moves the
// object along the path. Walls raise `collision` with a response vector. Releasing is left to game code.
#include <glm/vec3.hpp>

#include "Core/Component.h"

namespace Orvax::Eventlist {
struct OnCollisionStartedEvent;
struct OnCollisionPersistedEvent;
struct OnCollisionEndedEvent;
}  // namespace Orvax::Eventlist
namespace Orvax::Physics {
class RigidBody;
}

namespace Orvax::Path {

struct PathComponent;

struct PathCollider : public Component {
    /// Stands for "no path below" in the answer of CheckPositionOnPath.
    static constexpr float kNoPath = -10000000.0f;

    /// Also lets the level grid span the path this collider refers to.
    PathCollider();
    void BeginPlay() override;
    void Destroy() override;
    void Tick(float) override {}

    void OnCollisionStarted(const Eventlist::OnCollisionStartedEvent& e);
    void OnCollisionPersisted(const Eventlist::OnCollisionPersistedEvent& e);
    void OnCollisionEnded(const Eventlist::OnCollisionEndedEvent& e);

    PathComponent* GetPath() const { return path; }
    bool GetCollision() const { return collision; }
    /// The midpoint of the bottom edge of the owner's box.
    glm::vec3 GetOffsetPnt() const;

    /// The nearest crossing of a probe from origin (towards target, or straight down) with the path's
    /// segments. hit tells whether there was one on the path; the answer is then the point, otherwise
    /// (kNoPath, kNoPath, kNoPath).
    glm::vec3 CheckPositionOnPath(glm::vec3 origin, bool useTarget, PathComponent* pc, glm::vec3 target, bool& hit);
    glm::vec3 CheckPositionOnPath(glm::vec3 origin, bool useTarget, PathComponent* pc, glm::vec3 target);
    /// Standing test by a downward probe.
    bool checking(PathComponent* pc);
    /// Standing test by the path's segments crossing the owner's box, with the landing test first.
    bool CheckCollisionPathPlayer(PathComponent* pc);

    bool onPath = false;
    bool attachBlocked = false;
    PathComponent* path = nullptr;
    glm::vec3 collisionResponse{0.0f};
    bool collision = false;
    bool onWall = false;
    bool onCeiling = false;

private:
    enum class Landing { None, Landed, Stopped };
    /// Whether the body stands on pc; runs both tests and attaches unless blocked.
    bool AttachTest(GameObject* other);
    void ProbeSides(PathComponent* pc);
    bool LandedThisFrame(PathComponent* pc, Physics::RigidBody& body);
    Landing LandThroughSegment(PathComponent* pc, std::size_t i, Physics::RigidBody& body);
    bool InWedge(const PathComponent& pc, std::size_t i, const glm::vec3& p) const;
    Physics::RigidBody* Body() const;
    bool mSubscribed = false;
};

}  // namespace Orvax::Path
