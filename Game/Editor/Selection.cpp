#include "Selection.h"

#include "Picking.h"
#include "WorldWalk.h"

namespace Game::Editor {

Orvax::GameObject* Selection::Get()
{
    if (mObject != nullptr && !WorldHolds(mObject))
        mObject = nullptr;
    return mObject;
}

void Selection::Drag(const glm::vec2& world, bool pressed, bool down)
{
    if (pressed) {
        mObject = PickTopmost(world);
        mDragging = mObject != nullptr;
        mLast = world;
        return;
    }
    Orvax::GameObject* object = Get();
    if (!down || !mDragging || object == nullptr) {
        mDragging = false;
        return;
    }
    // A parent's rotation and scale do not act on a child's offset, so a world step is a local step.
    const glm::vec2 step = world - mLast;
    object->SetPosition(object->GetPosition() + glm::vec3(step, 0.0f));
    mLast = world;
}

}  // namespace Game::Editor
