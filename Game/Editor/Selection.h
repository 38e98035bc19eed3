#pragma once
// The object the editor works on, and the mouse in the game view: a click selects the topmost object under
// the cursor, a drag moves the selected one with it.
#include <glm/vec2.hpp>

#include "Orvax.h"

namespace Game::Editor {

class Selection {
public:
    /// The selected object, or none once the world no longer holds it.
    Orvax::GameObject* Get();
    void Select(Orvax::GameObject* object) { mObject = object; }
    void Clear() { mObject = nullptr; }

    /// One frame of the game-view mouse at `world`: `pressed` when the button went down this frame, `down`
    /// while it is held. A press on nothing clears the selection.
    void Drag(const glm::vec2& world, bool pressed, bool down);

private:
    Orvax::GameObject* mObject = nullptr;
    bool mDragging = false;
    glm::vec2 mLast{0.0f};
};

}  // namespace Game::Editor
