/*
 * Moves the player over path terrain and through the air, and lays or washes ink under the feet.
 * Tick chooses between two modes: grounded, where Walk places a static body on the floor, and
 * airborne, where Fly steers the velocity of a moving one. Walk and Jump leave the ground through
 * Release; the path collider or Attach brings the body back, and the next Tick notices and calls
 * Land. Probes against the paths gathered in BeginPlay answer for floors, walls and ceilings.
 */
#include "Player.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>
#include <imgui_stdlib.h>

#include "Coin.h"
#include "Director.h"
#include "Flow.h"
#include "GameInput.h"
#include "Props.h"
#include "Session.h"

namespace Game {

namespace Events = Orvax::Engine::Events;
using Orvax::Eventlist::OnCollisionPersistedEvent;
using Orvax::Eventlist::OnCollisionStartedEvent;

namespace {

constexpr float kStepUp = 30.0f;    // a rise the feet take in their stride
constexpr float kStepDown = 40.0f;  // a drop the feet follow instead of falling
// Slack on top of half the body's size, so a wall or ceiling counts just before contact.
constexpr float kWallGap = 2.0f;
constexpr float kFallOut = 600.0f;  // below the level's bottom by this much: back to the start

std::vector<Orvax::Path::PathComponent*> AllPaths()
{
    std::vector<Orvax::Path::PathComponent*> paths;
    for (Orvax::Space* space : Orvax::World::GetInstance().GetSpaces()) {
        for (std::size_t i = 0; i < space->GetObjectCount(); ++i) {
            if (auto* pc = space->GetObjectById(i)->GetComponent<Orvax::Path::PathComponent>())
                paths.push_back(pc);
        }
    }
    return paths;
}

}  // namespace

void Player::BeginPlay()
{
    Orvax::GameObject* owner = GetParent();
    mBody = owner->GetComponent<Orvax::Physics::RigidBody>();
    mFeet = owner->GetComponent<Orvax::Path::PathCollider>();
    if (mBody == nullptr || mFeet == nullptr || owner->GetComponent<Orvax::Physics::Collider>() == nullptr) {
        Log("Player \"%s\" needs a RigidBody, a Collider and a PathCollider; it stays still", owner->GetName());
        // A null body is the off switch: Tick returns at once and IsGrounded stays false.
        mBody = nullptr;
        return;
    }
    mBody->Gravity = {0.0f, mGravity, 0.0f};
    // Gathered once: a path added later is not seen by the floor, wall and ceiling probes.
    mPaths = AllPaths();
    mLookImpl = MakeLook(Orvax::World::GetInstance().GetObjectByName(mLook.c_str()), HalfHeight());
    mStart = owner->GetPosition();
    Orvax::GameMode::GetInstance().SetPawn(owner);
    Session::Get().player = this;
    Events::subscribe(owner, this, &Player::OnTouch);
    Events::subscribe(owner, this, &Player::OnTouching);
}

Player::~Player()
{
    // Cleared only while it still names this player, so a successor that has registered itself is
    // kept.
    if (Session::Get().player == this)
        Session::Get().player = nullptr;
}

void Player::Destroy()
{
    if (Session::Get().player == this)
        Session::Get().player = nullptr;
    if (GetParent() != nullptr) {
        Events::unsubscribe<OnCollisionStartedEvent>(GetParent(), this);
        Events::unsubscribe<OnCollisionPersistedEvent>(GetParent(), this);
    }
}

// Both flags must hold: the feet are attached and the body is static. Attach sets the two together
// and Release clears them together.
bool Player::IsGrounded() const { return mFeet != nullptr && mBody != nullptr && mFeet->onPath && mBody->IsStatic; }

void Player::Tick(float dt)
{
    if (mBody == nullptr || dt <= 0.0f)
        return;
    // Outside "Playing" the input counts as none, but the body can still fall and land.
    const bool playing = CurrentFlowState() == "Playing";
    const float move = playing ? Controls::Horizontal() : 0.0f;
    if (move != 0.0f)
        mFacingLeft = move < 0.0f;
    // The path collider can attach the feet between ticks, so a landing shows only as a change
    // against the last tick.
    if (IsGrounded() && !mWasGrounded)
        Land();
    mWasGrounded = IsGrounded();
    if (IsGrounded()) {
        Walk(move, dt);
        if (playing && Controls::JumpPressed())
            Jump(move);
    } else {
        Fly(move);
    }
    KeepInsideLevel();
    // Runs after the move, so a jump or a step off an edge in this tick leaves no ink.
    PaintOrWash(move != 0.0f);
    mMotion = !IsGrounded() ? Motion::Jump : (move != 0.0f ? Motion::Walk : Motion::Idle);
    if (mLookImpl)
        mLookImpl->Show(mMotion, mFacingLeft, GetParent()->GetPosition(), dt);
}

void Player::Walk(float move, float dt)
{
    glm::vec3 p = GetParent()->GetPosition();
    const float dx = move * mSpeed * dt;
    if (dx == 0.0f)
        return;
    if (WallAhead(p, dx))
        return;
    glm::vec3 next{p.x + dx, p.y, p.z};
    FloorHit floor;
    const float feet = next.y - HalfHeight();
    // The probe starts above the body so that it can find rising ground. With the feet at 100, a
    // floor at 125 is stepped onto, one at 135 is refused below, one at 65 is followed down, and
    // one at 55 is a drop of 45 and lets go.
    if (!FindFloor(next + glm::vec3(0.0f, kStepUp, 0.0f), floor) || feet - floor.point.y > kStepDown) {
        GetParent()->SetPosition(next);
        Release({move * mSpeed, 0.0f, 0.0f});
        Log("walked off an edge at (%.0f, %.0f)", next.x, next.y);
        return;
    }
    if (floor.point.y - feet > kStepUp)
        return;  // too steep a rise: a wall in all but name
    next.y = floor.point.y + HalfHeight();
    mStandingOn = floor.path;
    GetParent()->SetPosition(next);
    mWalked += std::fabs(dx);
    if (mWalked - mLoggedWalk >= 400.0f) {
        mLoggedWalk = mWalked;
        Log("walked %.0f on the terrain, at (%.0f, %.0f)", mWalked, next.x, next.y);
    }
}

void Player::Jump(float move)
{
    Release({move * mSpeed, mJumpSpeed, 0.0f});
    mFeet->attachBlocked = true;  // the collision pass of this very frame would catch the floor left
    PlayEffect("Sounds\\Jump.mp3");
    Log("jump from (%.0f, %.0f)", GetParent()->GetPosition().x, GetParent()->GetPosition().y);
}

void Player::Release(glm::vec3 velocity)
{
    mBody->IsStatic = false;
    mBody->Velocity = velocity;
    // FellThroughFloor measures the drop from this point, so it must not keep a place from before
    // the release.
    mBody->PreviousPosition = GetParent()->GetPosition();
    mFeet->onPath = false;
    mWasGrounded = false;
}

void Player::Fly(float move)
{
    const glm::vec3 p = GetParent()->GetPosition();
    // Rising, the path collider must not catch the floor just left.
    mFeet->attachBlocked = mBody->Velocity.y > 0.0f;
    mBody->Velocity.x = WallAhead(p, move) ? 0.0f : move * mSpeed;
    if (mBody->Velocity.y > 0.0f && CeilingAbove(p)) {
        mBody->Velocity.y = 0.0f;
        Log("bumped a ceiling at (%.0f, %.0f)", p.x, p.y);
    }
    // Belt and braces: feet still below a floor a frame after the path collider had its chance stop there.
    FloorHit floor;
    const float feet = p.y - HalfHeight();
    const bool sunk = mBody->Velocity.y <= 0.0f && FindFloor(p + glm::vec3(0.0f, kStepUp, 0.0f), floor) &&
                      floor.point.y > feet && floor.point.y - feet <= kStepUp;
    // Two ticks in a row are asked for, which gives the path collider its chance to attach first.
    mSunkFrames = sunk ? mSunkFrames + 1 : 0;
    // Whichever test succeeds leaves in floor the hit that Attach uses. mWasGrounded stays false
    // here, so the next Tick still counts this as a landing.
    if (mSunkFrames >= 2 || FellThroughFloor(floor)) {
        const glm::vec3 v = mBody->Velocity;
        Attach(floor);
        Log("caught by the floor below at (%.0f, %.0f), falling at (%.0f, %.0f)", p.x, p.y, v.x, v.y);
    }
    const Director* director = Session::Get().director;
    if (director != nullptr && p.y < director->mMinY - kFallOut) {
        GetParent()->SetPosition(mStart);
        Release({0.0f, 0.0f, 0.0f});
        Log("fell out of the level: back to the start");
    }
}

bool Player::FellThroughFloor(FloorHit& floor)
{
    // A long frame (a stall, a slow machine) can carry the body past a floor and out of the path's box,
    // where no collision tells the path collider: look for a floor between where the feet were and are.
    const float feet = GetParent()->GetPosition().y - HalfHeight();
    const float before = mBody->PreviousPosition.y - HalfHeight();
    // A drop of up to one step is left to the sunk test in Fly. Beyond it, feet going from 200 to
    // 120 past a floor at 150 have dropped 80: the probe starts at 201 and finds 150, which lies
    // above the feet.
    if (mBody->Velocity.y >= 0.0f || before - feet <= kStepUp)
        return false;
    const glm::vec3 from{GetParent()->GetPosition().x, before + 1.0f, 0.0f};
    return FindFloor(from, floor) && floor.point.y > feet;
}

void Player::Attach(const FloorHit& floor)
{
    glm::vec3 p = GetParent()->GetPosition();
    p.y = floor.point.y + HalfHeight();
    GetParent()->SetPosition(p);
    mBody->IsStatic = true;
    mBody->Velocity = glm::vec3(0.0f);
    mFeet->onPath = true;
    mFeet->path = floor.path;
    mStandingOn = floor.path;
}

void Player::Land()
{
    ++mLandings;
    mFeet->attachBlocked = false;
    mBody->Velocity = glm::vec3(0.0f);
    // Taken from the collider first, so there is a path to ink even if the probe below finds no
    // floor.
    if (mFeet->GetPath() != nullptr)
        mStandingOn = mFeet->GetPath();
    // The collider attaches where the body is; the feet go onto the floor itself.
    FloorHit floor;
    const glm::vec3 at = GetParent()->GetPosition();
    // The probe starts one step above the head, so it finds the floor even when the body has sunk
    // into it.
    if (FindFloor(at + glm::vec3(0.0f, kStepUp + HalfHeight(), 0.0f), floor))
        Attach(floor);
    const glm::vec3 p = GetParent()->GetPosition();
    Log("landed (%d) at (%.0f, %.0f)", mLandings, p.x, p.y);
}

void Player::PaintOrWash(bool moved)
{
    if (!IsGrounded() || mStandingOn == nullptr)
        return;
    const glm::vec3 p = GetParent()->GetPosition();
    // Measured from the feet, not from the body's centre, as a distance along the path.
    const float d = mStandingOn->path.FindDistanceFromPoint({p.x, p.y - HalfHeight(), 0.0f});
    // Washing wins over painting and also works standing still, while painting needs movement.
    if (Controls::WashHeld() && CurrentFlowState() == "Playing") {
        mStandingOn->Water(d);
        if (mWashedFrames++ % 60 == 0)
            Log("washed ink at %.0f along the path", d);
    } else if (moved) {
        // At distance 500 with a reach of 20, this inks 480 to 520.
        mStandingOn->Organize({d - mInkReach, d + mInkReach}, 0);
        if (mPaintedFrames++ % 60 == 0)
            Log("painted ink at %.0f along the path (%zu ranges)", d, mStandingOn->path.inkRanges.size());
    }
}

void Player::KeepInsideLevel()
{
    const Director* director = Session::Get().director;
    if (director == nullptr)
        return;
    glm::vec3 p = GetParent()->GetPosition();
    // The body's edges stay inside, not just its centre: with a left bound of 0 and a half width
    // of 20, x stops at 20. std::clamp needs its low bound not above the high one, so the level
    // must be at least as wide as the player.
    const float clamped = std::clamp(p.x, director->mMinX + HalfWidth(), director->mMaxX - HalfWidth());
    if (clamped == p.x)
        return;
    p.x = clamped;
    GetParent()->SetPosition(p);
    mBody->Velocity.x = 0.0f;
}

// Writes to out only on a hit, so a caller may rely on it only after true.
bool Player::FindFloor(const glm::vec3& from, FloorHit& out)
{
    bool found = false;
    for (Orvax::Path::PathComponent* pc : mPaths) {
        bool hit = false;
        // onWall and onCeiling describe the probe just made, so they are read before the next path
        // is tried.
        const glm::vec3 point = mFeet->CheckPositionOnPath(from, false, pc, from, hit);
        // The highest floor under the probe's origin is the one the feet meet first.
        if (hit && !mFeet->onWall && !mFeet->onCeiling && point.y <= from.y && (!found || point.y > out.point.y)) {
            out = {pc, point};
            found = true;
        }
    }
    return found;
}

// Only the sign of direction counts; the reach comes from the body's width. At a half width of 20,
// a wall within 22 of the centre blocks.
bool Player::WallAhead(const glm::vec3& at, float direction)
{
    if (direction == 0.0f)
        return false;
    const float side = direction > 0.0f ? 1.0f : -1.0f;
    // Two probes, at the knees and at the head, so a low wall or an overhang stops the body too.
    for (const float height : {-0.5f, 0.0f, 0.6f}) {
        const glm::vec3 origin{at.x, at.y + height * HalfHeight(), 0.0f};
        for (Orvax::Path::PathComponent* pc : mPaths) {
            bool hit = false;
            const glm::vec3 point = mFeet->CheckPositionOnPath(origin, true, pc, origin + glm::vec3(side, 0, 0), hit);
            if (hit && mFeet->onWall && std::fabs(point.x - at.x) <= HalfWidth() + kWallGap)
                return true;
        }
    }
    return false;
}

bool Player::CeilingAbove(const glm::vec3& at)
{
    for (Orvax::Path::PathComponent* pc : mPaths) {
        bool hit = false;
        const glm::vec3 point = mFeet->CheckPositionOnPath(at, true, pc, at + glm::vec3(0, 1, 0), hit);
        // At a half height of 50, a ceiling up to 52 above the centre counts.
        if (hit && mFeet->onCeiling && point.y - at.y <= HalfHeight() + kWallGap)
            return true;
    }
    return false;
}

float Player::HalfWidth() const { return std::fabs(GetParent()->GetScale().x) * 0.5f; }
float Player::HalfHeight() const { return std::fabs(GetParent()->GetScale().y) * 0.5f; }

void Player::OnTouch(const OnCollisionStartedEvent& e) { Touch(e.other); }
void Player::OnTouching(const OnCollisionPersistedEvent& e) { Touch(e.other); }

void Player::Touch(Orvax::GameObject* other)
{
    Director* director = Session::Get().director;
    if (other == nullptr || director == nullptr)
        return;
    // Contact events repeat while the two touch, so Take's answer decides whether the coin counts
    // this time.
    if (Coin* coin = other->GetComponent<Coin>(); coin != nullptr && coin->Take())
        director->OnCoinTaken();
    if (SkinPickup* pickup = other->GetComponent<SkinPickup>(); pickup != nullptr && pickup->Take() && mLookImpl)
        mLookImpl->SetSkin(pickup->mSkin);
    if (other->GetComponent<Goal>() != nullptr)
        director->OnGoalReached();
}

void Player::SerializeComponent(nlohmann::json& out) const
{
    out["Speed"] = mSpeed;
    out["JumpSpeed"] = mJumpSpeed;
    out["InkReach"] = mInkReach;
    out["Gravity"] = mGravity;
    out["Look"] = mLook;
}

void Player::FetchComponent(const nlohmann::json& in)
{
    // Missing keys keep the present values. Everything is read into locals first, so a failed
    // check throws before any member has changed.
    const float speed = in.value("Speed", mSpeed);
    const float jump = in.value("JumpSpeed", mJumpSpeed);
    const float reach = in.value("InkReach", mInkReach);
    const float gravity = in.value("Gravity", mGravity);
    std::string look = in.contains("Look") ? in.at("Look").get<std::string>() : mLook;
    if (!std::isfinite(speed) || !std::isfinite(jump) || !std::isfinite(reach) || !std::isfinite(gravity) ||
        speed < 0.0f || reach < 0.0f)
        throw std::runtime_error(
            "Player: \"Speed\", \"JumpSpeed\", \"InkReach\" and \"Gravity\" must be finite, the first and third not "
            "negative");
    mSpeed = speed;
    mJumpSpeed = jump;
    mInkReach = reach;
    mGravity = gravity;
    mLook = std::move(look);
}

void Player::DrawProperties()
{
    // Speed, jump speed and ink reach act from the next tick; the look is read only in BeginPlay.
    ImGui::DragFloat("Speed", &mSpeed, 1.0f, 0.0f, 5000.0f, "%.3f");
    ImGui::DragFloat("Jump Speed", &mJumpSpeed, 1.0f, 0.0f, 5000.0f, "%.3f");
    ImGui::DragFloat("Ink Reach", &mInkReach, 0.5f, 0.0f, 500.0f, "%.3f");
    ImGui::InputText("Look", &mLook);
    ImGui::Text("%s, %d landings", MotionName(mMotion), mLandings);
}

}  // namespace Game
