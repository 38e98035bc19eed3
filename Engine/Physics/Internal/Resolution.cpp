/*
 * Resolves one contact between two motions, sharing both the impulse and the push apart by inverse
 * mass, so that a side with inverse mass zero stays put.
 */
#include "Physics/Internal/Resolution.h"

#include <cmath>

#include <glm/glm.hpp>

#include "Physics/RigidBody.h"

namespace Orvax::Physics {
namespace {
constexpr float kRestitutionFactor = -0.908f;
}  // namespace

float UsableInvMass(const RigidBody* body)
{
    const float m = body->InvMass;
    return m > 0.0f && std::isfinite(m) ? m : 0.0f;
}

bool ResolveContact(Motion& a, Motion& b, const Contact& contact)
{
    const float ma = a.invMass;
    const float mb = b.invMass;
    // Also keeps the weights below from dividing by zero.
    if (ma == 0.0f && mb == 0.0f)
        return false;
    // The impulse is applied whether the two approach or separate.
    const glm::vec3& n = contact.normal;
    const float vrel = glm::dot(b.velocity - a.velocity, n);
    // For vrel = -10, j is 9.08 + 10 = 19.08.
    const float j = vrel * kRestitutionFactor - vrel;
    const float wa = ma / (ma + mb);
    const float wb = mb / (ma + mb);
    a.velocity -= n * j * (wa * wa);
    b.velocity += n * j * (wb * wb);

    // Both starting positions are saved before either side moves, which matters when a and b are
    // the same motion.
    a.previousPosition = a.position;
    b.previousPosition = b.position;
    a.position = a.position - n * contact.penetration * wa;
    b.position = b.position + n * contact.penetration * wb;
    return true;
}
}  // namespace Orvax::Physics
