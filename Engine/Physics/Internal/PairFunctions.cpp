#include "Physics/Internal/PairFunctions.h"

#include <cmath>

#include "Physics/Collider.h"
#include "Physics/ContactGeneration.h"
#include "Physics/Internal/Placement.h"
#include "Physics/Internal/StaticContacts.h"

namespace Orvax::Physics {
namespace {
// Takes the x scales alone, so a circle ignores its y scale. Owner 2 with offset -1 gives (2 + 1)
// * 0.5 = 1.5, where SignedRadius gives 0.5.
float AbsoluteRadius(const Placement& p) { return (std::fabs(p.ownerScale.x) + std::fabs(p.offsetScale.x)) * 0.5f; }

// Box-circle pairs take the sums as they are, without absolute values.
float SignedRadius(const Placement& p) { return (p.ownerScale.x + p.offsetScale.x) * 0.5f; }

Math::Transform OrientedBox(const Placement& p)
{
    Math::Transform box;
    box.position = p.centre;
    box.rotation = p.rotation;
    // The offset's scale keeps its sign here: owner 3 with offset -1 gives a side of 2, where
    // BoxBox would use 4.
    box.scale =
        glm::vec3(std::fabs(p.ownerScale.x) + p.offsetScale.x, std::fabs(p.ownerScale.y) + p.offsetScale.y, 0.0f);
    return box;
}

bool CircleCircle(const Placement& a, const Placement& b, Contact* out)
{
    return StaticContacts::CircleCircle(a.centre, AbsoluteRadius(a), b.centre, AbsoluteRadius(b), out);
}

bool BoxBox(const Placement& a, const Placement& b, Contact* out)
{
    const glm::vec2 sizeA = glm::abs(a.ownerScale) + glm::abs(a.offsetScale);
    const glm::vec2 sizeB = glm::abs(b.ownerScale) + glm::abs(b.offsetScale);
    return StaticContacts::BoxBox(a.centre, sizeA.x, sizeA.y, b.centre, sizeB.x, sizeB.y, out);
}

// The box and circle pairs answer with the normal from box to circle; turned round when the
// circle comes first.
bool FacingFirstToSecond(bool circleFirst, bool overlap, Contact* out)
{
    // Without an overlap the contact is left as it is, and a null out means that the caller wants
    // only the answer.
    if (overlap && out && circleFirst)
        out->normal = -out->normal;
    return overlap;
}

bool BoxCircle(const Placement& first, const Placement& second, Contact* out)
{
    const bool circleFirst = first.shape == Circle;
    const Placement& box = circleFirst ? second : first;
    const Placement& circle = circleFirst ? first : second;
    const glm::vec2 size = box.ownerScale + box.offsetScale;
    return FacingFirstToSecond(
        circleFirst, StaticContacts::BoxCircle(box.centre, size.x, size.y, circle.centre, SignedRadius(circle), out), out);
}

bool OrientedBoxes(const Placement& a, const Placement& b, Contact* out)
{
    return OrientedBoxBoxContact(OrientedBox(a), OrientedBox(b), out);
}

bool OrientedBoxCircle(const Placement& first, const Placement& second, Contact* out)
{
    const bool circleFirst = first.shape == Circle;
    const Math::Transform box = OrientedBox(circleFirst ? second : first);
    const Placement& circle = circleFirst ? first : second;
    return FacingFirstToSecond(circleFirst,
                               OrientedBoxCircleContact(box.position, box.scale.x, box.scale.y, box.rotation,
                                                        circle.centre, SignedRadius(circle), out),
                               out);
}

using PlacedPairFunction = bool (*)(const Placement&, const Placement&, Contact*);

// Indexed by pair code, as the system's pair table.
constexpr PlacedPairFunction kPlaced[7] = {nullptr,       BoxBox,        CircleCircle,     BoxCircle,
                                           OrientedBoxes, OrientedBoxes, OrientedBoxCircle};

template <PlacedPairFunction Placed>
bool OnColliders(Collider* first, Collider* second, Contact* out)
{
    Placement a, b;
    // The order of the tests matters: Placed runs only once both placements are read and finite,
    // so a failed read answers false without touching out. Neither collider may be null, since
    // ReadPlacement dereferences it at once.
    return ReadPlacement(first, a) && ReadPlacement(second, b) && Placed(a, b, out);
}
}  // namespace

bool CollideCircleCircle(Collider* first, Collider* second, Contact* out)
{
    return OnColliders<CircleCircle>(first, second, out);
}

bool CollideBoxBox(Collider* first, Collider* second, Contact* out) { return OnColliders<BoxBox>(first, second, out); }

bool CollideBoxCircle(Collider* first, Collider* second, Contact* out)
{
    return OnColliders<BoxCircle>(first, second, out);
}

bool CollideOrientedBoxes(Collider* first, Collider* second, Contact* out)
{
    return OnColliders<OrientedBoxes>(first, second, out);
}

bool CollideOrientedBoxCircle(Collider* first, Collider* second, Contact* out)
{
    return OnColliders<OrientedBoxCircle>(first, second, out);
}

PairFunction DefaultPairFunction(int pairCode)
{
    static constexpr PairFunction kTable[7] = {nullptr,
                                               CollideBoxBox,
                                               CollideCircleCircle,
                                               CollideBoxCircle,
                                               CollideOrientedBoxes,
                                               CollideOrientedBoxes,
                                               CollideOrientedBoxCircle};
    // Code 0 and codes outside 0 to 6 answer null, so a caller has to check the result before
    // calling through it.
    return pairCode >= 0 && pairCode < 7 ? kTable[pairCode] : nullptr;
}

bool CollidePlacements(const Placement& first, const Placement& second, Contact* out)
{
    // The OR gives the same index in either order: an AABB (1) and a circle (2) make 3, which
    // selects BoxCircle. The index is used unchecked, so the two shapes together have to stay
    // within 0 to 6.
    const PlacedPairFunction placed = kPlaced[first.shape | second.shape];
    return placed && placed(first, second, out);
}
}  // namespace Orvax::Physics
