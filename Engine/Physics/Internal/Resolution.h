#pragma once

#include <glm/vec3.hpp>

#include "Physics/Contact.h"

namespace Orvax::Physics {
class RigidBody;

// One side of a resolved pair: its owner's local position and what its body holds.
struct Motion {
    glm::vec3 position;
    glm::vec3 previousPosition;
    glm::vec3 velocity;
    float invMass;  // as UsableInvMass answers
};

// Inverse masses that are not finite positive numbers weigh nothing in resolution and keep a
// collider in the static list; the weights of a pair then never become NaN.
float UsableInvMass(const RigidBody* body);

// Exchanges the impulse between the two sides and pushes them apart along the contact, the
// first side against the normal, the second along it. Both inverse masses zero: nothing
// happens, and the answer is false. a and b may be the same side (two colliders of one object).
bool ResolveContact(Motion& a, Motion& b, const Contact& contact);
}  // namespace Orvax::Physics
