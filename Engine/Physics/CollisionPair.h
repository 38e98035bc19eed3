#pragma once

#include "Physics/Contact.h"

namespace Orvax::Physics {
class Collider;

// One overlap found in a pass. A side whose collider was destroyed since is null.
struct CollisionPair {
    Collider* first = nullptr;
    Collider* second = nullptr;
    Contact contact;
};
}  // namespace Orvax::Physics
