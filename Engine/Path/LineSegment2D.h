#pragma once

#include <cstddef>

#include <glm/glm.hpp>

#include "Path/SegmentType.h"

namespace Orvax::Path {
// One straight piece of a path: its end points, outward unit normal and surface class.
// A segment whose end points coincide in x-y has a zero normal: it faces nowhere, so ray
// casts never hit it and it separates nothing.
struct LineSegment2D {
    LineSegment2D() = default;
    // Builds the segment from a to b; the normal is the left-hand perpendicular, negated
    // when flip is set. localStart/localEnd are left for the caller to fill.
    LineSegment2D(const glm::vec3& a, const glm::vec3& b, bool flip);

    // Draws the segment, its start and its normal with the debug lines.
    void Debug() const;

    glm::vec3 start{0.0f};
    glm::vec3 end{0.0f};
    glm::vec3 localStart{0.0f};
    glm::vec3 localEnd{0.0f};
    glm::vec3 normal{0.0f};
    float rotation = 0.0f;
    float normalAngle = 0.0f;
    float planeDistance = 0.0f;
    float length = 0.0f;
    bool flipped = false;
    bool highlighted = false;
    int type = Floor;
};

// Signed distance of p to the segment's line; positive on the side the normal points to.
float StaticPointToStaticLineSegment(const glm::vec3& p, LineSegment2D* s);

// True when p lies on the inner side (or on the line) of every one of the count segments,
// as for a convex polygon; true for a count of 0.
bool PointInLineSegments(const glm::vec3& p, LineSegment2D* s, size_t count);
}  // namespace Orvax::Path
