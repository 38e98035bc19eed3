/*
 * Turns an ordered point list into segments, blended corner normals and running lengths, then
 * answers arc-length and nearest-segment queries from them. UpdateSegments is the hub: it rebuilds
 * the segments and spans first, then the normals and lengths that are computed from those
 * segments. UpdatePathLocal and UpdatePath copy between world points and pivot-relative points
 * before calling it. Push and Remove change only the point list, so one of these updates has to
 * run before the queries describe the new shape.
 */
#include "Path/Path2D.h"

#include <cmath>

namespace Orvax::Path {
namespace {
// The side test measures against the infinite line through a wedge border, so this length gives
// the line its direction and does not limit how far a wedge reaches.
constexpr float kWedgeLength = 100.0f;

// Two opposite normals cancel to a zero vector; that case and non-finite lengths return zero, so
// no NaN spreads into the corner normals. The negated comparison is there to catch NaN as well.
glm::vec3 NormalizedOrZero(const glm::vec3& v)
{
    const float len = glm::length(v);
    if (!(len > 0.0f) || !std::isfinite(len))
        return glm::vec3(0.0f);
    return v / len;
}
}  // namespace

void Path2D::Push(const glm::vec3& p) { points.push_back(p); }

void Path2D::Remove(size_t i)
{
    if (i < points.size())
        points.erase_at(i);
}

// The pivot, orientation, winding flag, ink ranges and ink width survive, so a path refilled
// afterwards continues with the same settings.
void Path2D::Clear()
{
    localPoints.clear();
    points.clear();
    pointNormals.clear();
    cumulativeLengths.clear();
    segments.clear();
    spansX.Clear();
    spansY.Clear();
}

size_t Path2D::Size() const { return points.size(); }

size_t Path2D::SegmentCount() const { return segments.size(); }

// Treats the world points as the truth: with a pivot of (2, 0, 0), the point (5, 1, 0) gets the
// local copy (3, 1, 0).
void Path2D::UpdatePathLocal()
{
    localPoints.clear();
    for (size_t i = 0; i < points.size(); ++i)
        localPoints.push_back(points[i] - pivot);
    UpdateSegments();
}

// The reverse direction, used to carry the path along after the pivot changed: with the pivot at
// (10, 0, 0), local (3, 1, 0) becomes (13, 1, 0). The world list is emptied first, so points
// pushed since the last UpdatePathLocal are lost.
void Path2D::UpdatePath()
{
    points.clear();
    for (size_t i = 0; i < localPoints.size(); ++i)
        points.push_back(localPoints[i] + pivot);
    UpdateSegments();
}

void Path2D::UpdateSegments()
{
    segments.clear();
    // Built ahead of the early return, so the spans match the point list even when it is too short
    // for a segment.
    spansX.Build(points, 0);
    spansY.Build(points, 1);
    const size_t n = points.size();
    if (n < 2) {
        UpdatePointNormals();
        UpdateCummulatedLengths();
        return;
    }
    // Only an orientation of -1 derives the winding from the points; with other values isCCW stays
    // as the caller set it.
    if (n >= 3 && orientation == -1)
        isCCW = getIsCCW();

    // Local copies come from localPoints; a caller that never filled them gets them
    // derived from the pivot instead of a read past the end.
    auto local = [this](size_t i) { return i < localPoints.size() ? localPoints[i] : points[i] - pivot; };
    // The left-hand perpendicular of a counter-clockwise polygon's side points inward, so passing
    // isCCW as the flip turns it outward.
    auto append = [&](size_t from, size_t to) {
        LineSegment2D segment(points[from], points[to], isCCW);
        segment.localStart = local(from);
        segment.localEnd = local(to);
        segments.push_back(segment);
    };
    for (size_t i = 0; i + 1 < n; ++i)
        append(i, i + 1);
    // With two points a closing segment would run back over the first, so n points give n segments
    // only from three upwards.
    if (n >= 3)
        append(n - 1, 0);

    UpdatePointNormals();
    UpdateCummulatedLengths();
}

void Path2D::UpdatePointNormals()
{
    pointNormals.clear();
    const size_t count = segments.size();
    if (count == 0)
        return;
    if (count == 1) {
        pointNormals.push_back(segments[0].normal);
        pointNormals.push_back(segments[0].normal);
        return;
    }
    // More than one segment means a closed polygon, so corner 0 blends the last and the first
    // segment. Normals (0, -1) and (1, 0) blend to about (0.71, -0.71).
    pointNormals.push_back(NormalizedOrZero(segments[count - 1].normal + segments[0].normal));
    for (size_t k = 1; k < count; ++k)
        pointNormals.push_back(NormalizedOrZero(segments[k - 1].normal + segments[k].normal));
}

// Entry i is the distance at the end of segment i: lengths 3, 4, 5 give 3, 7, 12, which makes the
// last entry the total.
void Path2D::UpdateCummulatedLengths()
{
    cumulativeLengths.clear();
    float sum = 0.0f;
    for (size_t i = 0; i < segments.size(); ++i) {
        sum += segments[i].length;
        cumulativeLengths.push_back(sum);
    }
}

float Path2D::GetTotalLength() const
{
    const size_t count = cumulativeLengths.size();
    return count == 0 ? 0.0f : cumulativeLengths[count - 1];
}

// Both the world and the local variant measure along the same segment lengths, because the pivot
// only shifts the points; local merely selects which end points are blended. Zero, negative and
// NaN distances give the first point.
glm::vec3 Path2D::Sample(float d, const Array<glm::vec3>& from, bool local) const
{
    const size_t n = from.size();
    if (n == 0)
        return glm::vec3(0.0f);
    if (n == 1 || !(d > 0.0f))
        return from[0];
    if (d > GetTotalLength())
        return from[n - 1];

    float acc = 0.0f;
    for (size_t i = 0; i < segments.size(); ++i) {
        const LineSegment2D& s = segments[i];
        if (d <= acc + s.length) {
            const glm::vec3 a = local ? s.localStart : s.start;
            const glm::vec3 b = local ? s.localEnd : s.end;
            if (!(s.length > 0.0f))
                return a;
            // With segment lengths 3 and 4, a distance of 5 lands in the second segment at (5 - 3)
            // / 4 = 0.5, its middle.
            return a + (b - a) * ((d - acc) / s.length);
        }
        acc += s.length;
    }
    // Rounding can leave d a hair past the summed lengths: that is the path's end.
    return from[n - 1];
}

glm::vec3 Path2D::SampleDistance(float d) const { return Sample(d, points, false); }

glm::vec3 Path2D::SampleDistanceLocal(float d) const { return Sample(d, localPoints, true); }

// The comparison is strict, so a joint belongs to the segment that starts there: with ends 3, 7,
// 12, distance 3 gives segment 1. Distances from 12 upwards fall back to 0.
size_t Path2D::GetSegmentIdxFromDistance(float d) const
{
    for (size_t i = 0; i < cumulativeLengths.size() && i < segments.size(); ++i) {
        if (cumulativeLengths[i] > d)
            return i;
    }
    return 0;
}

glm::vec3 Path2D::GetSegNormalFromDistance(float d) const
{
    // The index lookup answers 0 for an empty path too, so emptiness must be ruled out before
    // indexing.
    if (segments.size() == 0)
        return glm::vec3(0.0f);
    return segments[GetSegmentIdxFromDistance(d)].normal;
}

glm::vec3 Path2D::GetSegNormalFromIdx(float i) const
{
    // Negative, NaN and past-the-end indices have no segment.
    if (!(i >= 0.0f) || !(i < static_cast<float>(segments.size())))
        return glm::vec3(0.0f);
    // The fraction is dropped, so 1.9 reads segment 1. The second bounds check covers sizes that
    // were rounded when converted to float.
    const size_t index = static_cast<size_t>(i);
    return index < segments.size() ? segments[index].normal : glm::vec3(0.0f);
}

size_t Path2D::GetPointIdxFromDistance(float d) const
{
    if (segments.size() == 0)
        return 0;
    // Point 0 sits at distance 0, point k at the end of segment k - 1.
    if (0.0f > d)
        return 0;
    const size_t n = points.size();
    for (size_t k = 1; k < n && k - 1 < cumulativeLengths.size(); ++k) {
        if (cumulativeLengths[k - 1] > d)
            return k;
    }
    // On a polygon's closing segment the point ahead is point 0 again: with ends 3, 7, 12,
    // distance 8 gets here.
    return 0;
}

glm::vec3 Path2D::GetPointNormalFromDistance(float d) const
{
    const size_t index = GetPointIdxFromDistance(d);
    return index < pointNormals.size() ? pointNormals[index] : glm::vec3(0.0f);
}

// A vertical segment yields a signed infinity; only coinciding points count as flat. The closing
// segment has no slope here and gives 0.
float Path2D::GetSegmentSlope(size_t i) const
{
    if (points.size() < 2 || i + 1 >= points.size())
        return 0.0f;
    const float dy = points[i + 1].y - points[i].y;
    const float dx = points[i + 1].x - points[i].x;
    if (dx == 0.0f && dy == 0.0f)
        return 0.0f;
    return dy / dx;
}

// A point on the start border is inside and one on the end border is not, so neighbouring wedges
// do not both claim their shared border. The caller must keep i + 1 within both points and
// pointNormals.
bool Path2D::InWedgeOfSegment(const glm::vec3& p, size_t i) const
{
    LineSegment2D fromStart(points[i], points[i] + kWedgeLength * pointNormals[i], false);
    LineSegment2D fromEnd(points[i + 1], points[i + 1] + kWedgeLength * pointNormals[i + 1], false);
    return !(StaticPointToStaticLineSegment(p, &fromStart) > 0.0f) &&
           StaticPointToStaticLineSegment(p, &fromEnd) > 0.0f;
}

// When several wedges contain p the highest index wins. A result of 0 can also mean that no wedge
// contains p.
size_t Path2D::FindClosestSegmentFromPoint(const glm::vec3& p) const
{
    size_t found = 0;
    const size_t n = points.size();
    for (size_t i = 0; i + 1 < n && i + 1 < pointNormals.size(); ++i) {
        if (InWedgeOfSegment(p, i))
            found = i;
    }
    return found;
}

// Appends to out without emptying it, so the caller passes a fresh array.
void Path2D::FindClosestSegmentFromPoint(const glm::vec3& p, Array<size_t>& out) const
{
    const size_t n = points.size();
    for (size_t i = 0; i + 1 < n && i + 1 < pointNormals.size(); ++i) {
        if (InWedgeOfSegment(p, i))
            out.push_back(i);
    }
}

glm::vec3 Path2D::FindClosestPointFromPoint(const glm::vec3& p) const
{
    if (points.size() < 2)
        return glm::vec3(0.0f);
    const size_t k = FindClosestSegmentFromPoint(p);
    const glm::vec3 s = points[k];
    const glm::vec3 e = points[k + 1];
    const glm::vec3 q = Project(e - s, p);
    return glm::length(s - q) >= glm::length(e - q) ? e : s;
}

float Path2D::FindDistanceFromPoint(const glm::vec3& p) const
{
    if (points.size() < 2)
        return 0.0f;
    Array<size_t> candidates;
    FindClosestSegmentFromPoint(p, candidates);

    float best = 0.0f;
    float bestGap = 0.0f;
    for (size_t c = 0; c < candidates.size(); ++c) {
        const size_t k = candidates[c];
        if (k >= cumulativeLengths.size())
            continue;
        // Walks back from the segment's end by the straight distance to p, which is exact for p on
        // the segment: an end at 7 and p 1.5 before it give 5.5. For other positions the
        // candidates are compared by how near their sampled point comes to p.
        const float t = cumulativeLengths[k] - glm::length(p - points[k + 1]);
        const glm::vec3 q = SampleDistance(t);
        if (q == p)
            return t;
        const float gap = glm::length(p - q);
        if (c == 0 || gap < bestGap) {
            best = t;
            bestGap = gap;
        }
    }
    return best;
}

float Path2D::Distance(const glm::vec3& a, const glm::vec3& b) { return glm::length(b - a); }

// The part of b along a: a = (2, 0, 0) and b = (3, 4, 0) give (3, 0, 0). The direction a must not
// be zero, because its squared length is the divisor.
glm::vec3 Path2D::Project(const glm::vec3& a, const glm::vec3& b) { return a * (glm::dot(a, b) / glm::dot(a, a)); }

glm::vec3 Path2D::ProjectPerp(const glm::vec3& a, const glm::vec3& b)
{
    const glm::vec3 perp = b - Project(a, b);
    return glm::vec3(perp.x, perp.y, 0.0f);
}

float Path2D::LengthSq(const glm::vec3& v) { return glm::dot(v, v); }

// Compares coordinates exactly, without a tolerance.
bool Path2D::Find(const glm::vec3& p) const
{
    for (size_t i = 0; i < points.size(); ++i) {
        if (points[i] == p)
            return true;
    }
    return false;
}

// Tests the turn at the first three points: (0, 0), (1, 0), (1, 1) give 1 * 1 - 0 * 1 = 1, a left
// turn. Collinear points give false.
bool Path2D::getIsCCW() const
{
    if (points.size() < 3)
        return false;
    const glm::vec3& p0 = points[0];
    const glm::vec3& p1 = points[1];
    const glm::vec3& p2 = points[2];
    return (p2.y - p0.y) * (p1.x - p0.x) - (p1.y - p0.y) * (p2.x - p0.x) > 0.0f;
}
}  // namespace Orvax::Path
