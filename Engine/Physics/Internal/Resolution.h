#pragma once

#include <glm/glm.hpp>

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
// Inline: the collision pass resolves nearly every pair it meets.
inline bool ResolveContact(Motion& a, Motion& b, const Contact& contact)
{
    const float ma = a.invMass;
    const float mb = b.invMass;
    if (ma == 0.0f && mb == 0.0f)
        return false;
    // The impulse is applied whether the two approach or separate.
    const glm::vec3& n = contact.normal;
    const float vrel = glm::dot(b.velocity - a.velocity, n);
    constexpr float kRestitutionFactor = -0.908f;
    const float j = vrel * kRestitutionFactor - vrel;
    const float wa = ma / (ma + mb);
    const float wb = mb / (ma + mb);
    a.velocity -= n * j * (wa * wa);
    b.velocity += n * j * (wb * wb);

    a.previousPosition = a.position;
    b.previousPosition = b.position;
    a.position = a.position - n * contact.penetration * wa;
    b.position = b.position + n * contact.penetration * wb;
    return true;
}
}  // namespace Orvax::Physics
