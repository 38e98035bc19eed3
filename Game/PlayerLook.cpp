/*
 * Turns the player's motion, facing and position into a picture, by one of two means chosen once
 * when the look is made. Both keep the object's scale from construction and derive every shown
 * scale from it, so mirroring and stretching never build up from tick to tick. Each Show takes the
 * x and y it is given but leaves the object's depth alone. The skeleton variant starts animations
 * by the names MotionName gives, so those strings must match the skeleton's data.
 */
#include "PlayerLook.h"

#include <cmath>

#include "Session.h"

namespace Game {

namespace {

class SpriteLook : public PlayerLook {
public:
    explicit SpriteLook(Orvax::GameObject* object) : mObject(object), mSize(object->GetScale()) {}

    void Show(Motion motion, bool facingLeft, const glm::vec3& position, float dt) override
    {
        mClock += dt;
        glm::vec3 scale = mSize;
        scale.x = facingLeft ? -std::fabs(mSize.x) : std::fabs(mSize.x);
        float lift = 0.0f;
        if (motion == Motion::Walk) {
            // The absolute sine keeps the lift between 0 and 6, so the picture never sinks below
            // its place, and the bob repeats about every 0.26 seconds.
            lift = 6.0f * std::fabs(std::sin(mClock * 12.0f));  // a step's bob
        } else if (motion == Motion::Jump) {
            scale.y *= 1.06f;  // stretched in the air
            scale.x *= 0.94f;
        }
        const float z = mObject->GetPosition().z;
        mObject->SetScale(scale);
        // Half the extra height goes into y so that the picture's lower edge stays put in a jump:
        // a y scale of 100 becomes 106 and the centre rises by 3.
        mObject->SetPosition({position.x, position.y + (scale.y - mSize.y) * 0.5f + lift, z});
    }

    void SetSkin(const std::string& skin) override { Log("skin %s (the sprite has one look)", skin.c_str()); }

private:
    Orvax::GameObject* mObject;
    glm::vec3 mSize;
    float mClock = 0.0f;
};

// Plays "idle", "walk" and "jump", crossfading between them, and stands the skeleton's root (its feet) on
// the bottom of the player's box.
class SkeletonLook : public PlayerLook {
public:
    SkeletonLook(Orvax::GameObject* object, Orvax::Graphics::SkeletonAnimComp* skeleton)
        : mObject(object), mSkeleton(skeleton), mSize(object->GetScale())
    {
        struct Mix {
            Motion from, to;
            float seconds;
        };
        static constexpr Mix kMixes[] = {{Motion::Idle, Motion::Walk, 0.2f},  {Motion::Walk, Motion::Idle, 0.25f},
                                         {Motion::Idle, Motion::Jump, 0.1f},  {Motion::Walk, Motion::Jump, 0.1f},
                                         {Motion::Jump, Motion::Idle, 0.15f}, {Motion::Jump, Motion::Walk, 0.15f}};
        for (const Mix& mix : kMixes)
            mSkeleton->SetMixValue(MotionName(mix.from), MotionName(mix.to), mix.seconds);
    }

    void Show(Motion motion, bool facingLeft, const glm::vec3& position, float) override
    {
        // An animation is set only when the motion changes, since setting it each tick would keep
        // restarting it. The null test covers the first call: mMotion begins as Idle, so an idle
        // start would otherwise play nothing.
        if (motion != mMotion || mSkeleton->GetCurrentAnimationName() == nullptr) {
            mMotion = motion;
            mSkeleton->SetCurrentAnimation(MotionName(motion), motion != Motion::Jump);
        }
        glm::vec3 scale = mSize;
        scale.x = facingLeft ? -std::fabs(mSize.x) : std::fabs(mSize.x);
        mObject->SetScale(scale);
        mObject->SetPosition({position.x, position.y - mHalfHeight, mObject->GetPosition().z});
    }

    void SetSkin(const std::string& skin) override
    {
        mSkeleton->SetSkin(skin.c_str());
        Log("skin %s", skin.c_str());
    }

    void SetBoxHalfHeight(float half) { mHalfHeight = half; }

private:
    Orvax::GameObject* mObject;
    Orvax::Graphics::SkeletonAnimComp* mSkeleton;
    glm::vec3 mSize;
    Motion mMotion = Motion::Idle;
    float mHalfHeight = 48.0f;
};

}  // namespace

const char* MotionName(Motion motion)
{
    switch (motion) {
        case Motion::Walk:
            return "walk";
        case Motion::Jump:
            return "jump";
        default:
            return "idle";
    }
}

std::unique_ptr<PlayerLook> MakeLook(Orvax::GameObject* object, float boxHalfHeight)
{
    if (object == nullptr)
        return nullptr;
    if (auto* skeleton = object->GetComponent<Orvax::Graphics::SkeletonAnimComp>()) {
        auto look = std::make_unique<SkeletonLook>(object, skeleton);
        look->SetBoxHalfHeight(boxHalfHeight);
        return look;
    }
    return std::make_unique<SpriteLook>(object);
}

}  // namespace Game
