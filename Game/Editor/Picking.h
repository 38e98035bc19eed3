#pragma once
// Which object lies under the cursor in the game view: the topmost sprite or collider there.
#include <glm/vec2.hpp>

#include "Orvax.h"

namespace Game::Editor {

/// The world point under a cursor given in window pixels (y down), seen through the camera that draws the
/// frame; the game view fills the window. Answers false when there is no such camera.
bool CursorToWorld(const glm::vec2& cursor, const glm::vec2& windowSize, glm::vec2& world);

/// The object whose plain sprite (sprite, sheet or flip book) or collider holds the point, of all visible
/// spaces: the nearest to the camera (largest depth) wins, and at equal depth the one drawn last. Text,
/// skeletons, particles and path terrain have no sprite quad to hit; their colliders still count.
Orvax::GameObject* PickTopmost(const glm::vec2& world);

}  // namespace Game::Editor
