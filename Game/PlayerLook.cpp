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
            lift = 6.0f * std::fabs(std::sin(mClock * 12.0f));  // a step's bob
        } else if (motion == Motion::Jump) {
            scale.y *= 1.06f;  // stretched in the air
            scale.x *= 0.94f;
        }
        const float z = mObject->GetPosition().z;
        mObject->SetScale(scale);
        mObject->SetPosition({position.x, position.y + (scale.y - mSize.y) * 0.5f + lift, z});
    }

    void SetSkin(const std::string& skin) override { Log("skin %s (the sprite has one look)", skin.c_str()); }

private:
    Orvax::GameObject* mObject;
    glm::vec3 mSize;
    float mClock = 0.0f;
};

}  // namespace

const char* MotionName(Motion motion)
{
    switch (motion) {
    case Motion::Walk: return "walk";
    case Motion::Jump: return "jump";
    default: return "idle";
    }
}

std::unique_ptr<PlayerLook> MakeLook(Orvax::GameObject* object)
{
    if (object == nullptr)
        return nullptr;
    return std::make_unique<SpriteLook>(object);
}

}  // namespace Game
