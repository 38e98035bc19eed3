#pragma once

#include "Physics/Contact.h"

namespace Orvax::Physics {
class Collider;
struct Placement;

// A narrow-phase test of two colliders: whether they overlap, with the contact written to
// out when it is not null. Every pair function reads the owners' local transforms plus the
// colliders' offsets, and answers false for a collider without an owner or with geometry that
// is not finite.
using PairFunction = bool (*)(Collider* first, Collider* second, Contact* out);

bool CollideBoxBox(Collider* first, Collider* second, Contact* out);
bool CollideCircleCircle(Collider* first, Collider* second, Contact* out);
// The AABB collider is the box whichever comes first; the normal points from first to second.
bool CollideBoxCircle(Collider* first, Collider* second, Contact* out);
// Also serves OBB against AABB, the AABB turned by its owner's and its own rotation.
bool CollideOrientedBoxes(Collider* first, Collider* second, Contact* out);
bool CollideOrientedBoxCircle(Collider* first, Collider* second, Contact* out);

// The engine's own pair function for a pair code (first.Shape | second.Shape), or none.
PairFunction DefaultPairFunction(int pairCode);

// What the default pair function of the two shapes answers, on placements already read
// (both finite): the pass tests its cached placements through this.
bool CollidePlacements(const Placement& first, const Placement& second, Contact* out);
}  // namespace Orvax::Physics
