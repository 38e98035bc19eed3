#pragma once

#include <glm/glm.hpp>

#include "Core/Foundation/Transform.h"
#include "Physics/Contact.h"

// Overlap tests that also produce a contact, on plain geometry (centres, full sizes, radii).
// Each returns whether the two shapes overlap and fills out when it is not null.
namespace Orvax::Physics {
// Normal from a towards b, penetration >= 0; coincident centres give a zero normal.
bool CircleCircleContact(const glm::vec3& a, float ra, const glm::vec3& b, float rb, Contact* out);
// Normal from a towards b along the axis of least overlap, penetration >= 0.
bool BoxBoxContact(const glm::vec3& a, float wa, float ha, const glm::vec3& b, float wb, float hb, Contact* out);
// Normal from the box towards the circle, penetration >= 0.
bool BoxCircleContact(const glm::vec3& box, float w, float h, const glm::vec3& circle, float r, Contact* out);
// The box-circle contact in the turned box's axes, turned back.
bool OrientedBoxCircleContact(const glm::vec3& box, float w, float h, float rotation, const glm::vec3& circle, float r,
                              Contact* out);
// Normal from b towards a, penetration <= 0. Reports no overlap without a contact to fill,
// and when no corner of either box lies inside the other.
bool OrientedBoxBoxContact(const Math::Transform& a, const Math::Transform& b, Contact* out);
}  // namespace Orvax::Physics
