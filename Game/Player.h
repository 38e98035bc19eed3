#pragma once
// The player: walks along path terrain it stands on, jumps, lands through its path collider, is stopped by
// walls and ceilings, paints the path it walks on and washes ink away, and takes what it touches (coins,
// skin pickups, the goal). Its object needs a rigid body, a collider and a path collider.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Orvax.h"
#include "PlayerLook.h"

namespace Game {

class Player : public Orvax::Component {
public:
    ~Player() override;
    void BeginPlay() override;
    void Tick(float dt) override;
    void Destroy() override;
    void SerializeComponent(nlohmann::json& out) const override;
    void FetchComponent(const nlohmann::json& in) override;
    void DrawProperties() override;

    void OnTouch(const Orvax::Eventlist::OnCollisionStartedEvent& e);
    void OnTouching(const Orvax::Eventlist::OnCollisionPersistedEvent& e);

    bool IsGrounded() const;

    float mSpeed = 360.0f;      ///< Walking speed, units per second.
    float mJumpSpeed = 900.0f;  ///< Upward speed a jump starts with.
    float mInkReach = 26.0f;    ///< Half the length of path painted around the feet.
    float mGravity = -2000.0f;  ///< Given to the rigid body: the engine's default is a moon's.
    std::string mLook = "Hero Look";

private:
    struct FloorHit {
        Orvax::Path::PathComponent* path = nullptr;
        glm::vec3 point{0.0f};
    };
    void Walk(float move, float dt);
    void Jump(float move);
    void Fly(float move);
    bool FellThroughFloor(FloorHit& floor);
    void Release(glm::vec3 velocity);
    void Attach(const FloorHit& floor);
    void Land();
    void PaintOrWash(bool moved);
    void KeepInsideLevel();
    void Touch(Orvax::GameObject* other);
    bool FindFloor(const glm::vec3& from, FloorHit& out);
    bool WallAhead(const glm::vec3& at, float direction);
    bool CeilingAbove(const glm::vec3& at);
    float HalfWidth() const;
    float HalfHeight() const;

    Orvax::Physics::RigidBody* mBody = nullptr;
    Orvax::Path::PathCollider* mFeet = nullptr;
    std::vector<Orvax::Path::PathComponent*> mPaths;
    std::unique_ptr<PlayerLook> mLookImpl;
    Orvax::Path::PathComponent* mStandingOn = nullptr;
    glm::vec3 mStart{0.0f};
    Motion mMotion = Motion::Idle;
    bool mFacingLeft = false;
    bool mWasGrounded = false;
    int mLandings = 0;
    int mSunkFrames = 0;
    int mPaintedFrames = 0;
    int mWashedFrames = 0;
    float mWalked = 0.0f;
    float mLoggedWalk = 0.0f;
};

}  // namespace Game
