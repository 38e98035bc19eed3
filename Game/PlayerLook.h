#pragma once
// How the player looks, apart from how it moves: the player's object carries the physics box, and a
// second object in the level (named by the player's "Look" key) carries the picture. The sprite look
// flips and bobs a still image; a skeleton look plays animations. Swapping one for the other touches
// nothing else.
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "Orvax.h"

namespace Game {

enum class Motion { Idle, Walk, Jump };

class PlayerLook {
public:
    virtual ~PlayerLook() = default;
    /// Called every tick with what the player does and where its box stands.
    virtual void Show(Motion motion, bool facingLeft, const glm::vec3& position, float dt) = 0;
    virtual void SetSkin(const std::string& skin) = 0;
};

/// The look for the object: a skeleton look when it carries a skeleton, a sprite look otherwise; none when
/// the object is missing. The skeleton's feet go boxHalfHeight below the player's centre.
std::unique_ptr<PlayerLook> MakeLook(Orvax::GameObject* object, float boxHalfHeight);

const char* MotionName(Motion motion);

}  // namespace Game
