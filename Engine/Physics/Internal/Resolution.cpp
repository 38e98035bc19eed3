#include "Physics/Internal/Resolution.h"

#include <cmath>

#include "Physics/RigidBody.h"

namespace Orvax::Physics {
float UsableInvMass(const RigidBody* body)
{
    const float m = body->InvMass;
    return m > 0.0f && std::isfinite(m) ? m : 0.0f;
}
}  // namespace Orvax::Physics
