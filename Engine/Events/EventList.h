#pragma once
// The engine's own event types. The collision pass sends the three collision events to both objects of a
// pair; CleanAll is never sent by the engine (game code sends it to the null object).
#include "Events/Event.h"

namespace Orvax {
class GameObject;
}

namespace Orvax::Eventlist {

struct OnCollisionStartedEvent : Engine::Events::Event {
    explicit OnCollisionStartedEvent(GameObject* otherObject = nullptr) : other(otherObject) {}
    GameObject* other;  ///< The other object of the colliding pair.
};

struct OnCollisionPersistedEvent : Engine::Events::Event {
    explicit OnCollisionPersistedEvent(GameObject* otherObject = nullptr) : other(otherObject) {}
    GameObject* other;  ///< The other object of the colliding pair.
};

/// Carries no object: the pair has already separated.
struct OnCollisionEndedEvent : Engine::Events::Event {};

struct CleanAll : Engine::Events::Event {};

}  // namespace Orvax::Eventlist
