/*
 * Splits a simple counter-clockwise outline into triangles by ear clipping: it repeatedly cuts off
 * a corner whose triangle contains no other corner. Triangulate first rejects unsuitable outlines,
 * then EarClipper links the corners into a ring, cuts the sharpest ear and re-evaluates its two
 * neighbours until three corners remain. An outline of n corners yields n - 2 triangles.
 * Calculations run in double precision and are narrowed to float only in the finished triangles.
 */
#include "Path/Triangulation.h"

#include <cmath>
#include <cstddef>

#include <glm/geometric.hpp>

namespace Orvax::Path {

namespace {

// One corner of the shrinking outline. Previous and next are indices that form a ring through the
// active corners; cut corners stay in the array with active cleared.
struct EarVertex {
    bool active = true;
    bool convex = false;
    bool ear = false;
    glm::dvec2 point{0.0};
    // Holds the cosine of the corner, not the angle itself, so a larger value means a sharper
    // corner.
    double angle = 0.0;
    std::size_t previous = 0;
    std::size_t next = 0;
};

// Strict: a straight corner does not turn left.
bool TurnsLeft(const glm::dvec2& p, const glm::dvec2& v, const glm::dvec2& q)
{
    // Twice the signed area of p, v, q: (0, 0), (1, 0), (1, 1) give 1 * 1 - 0 * 1 = 1, a left
    // turn.
    return (q.y - p.y) * (v.x - p.x) - (v.y - p.y) * (q.x - p.x) > 0.0;
}

glm::dvec2 NormalizedOrZero(const glm::dvec2& v)
{
    const double length = glm::length(v);
    return length > 0.0 ? v / length : glm::dvec2(0.0);
}

// Expects p, v, q counter-clockwise. Points on a side count as inside: for (0, 0), (2, 0), (0, 2),
// the point (1, 0) gives a zero turn on the first side and passes.
bool InsideOrOn(const glm::dvec2& r, const glm::dvec2& p, const glm::dvec2& v, const glm::dvec2& q)
{
    return !TurnsLeft(p, r, v) && !TurnsLeft(v, r, q) && !TurnsLeft(q, r, p);
}

class EarClipper {
public:
    explicit EarClipper(const std::vector<glm::dvec2>& outline) : mVertices(outline.size())
    {
        const std::size_t n = outline.size();
        for (std::size_t i = 0; i < n; ++i) {
            mVertices[i].point = outline[i];
            mVertices[i].previous = (i + n - 1) % n;
            mVertices[i].next = (i + 1) % n;
        }
        // A separate loop, because Update reads both neighbours' points and the whole ring has to
        // be filled in by then.
        for (std::size_t i = 0; i < n; ++i)
            Update(i);
    }

    // Uses up the ring, so it can run only once per clipper. When no ear is left it returns false
    // with the triangles cut so far still in found.
    bool Run(std::vector<Triangle2D>& found)
    {
        const std::size_t n = mVertices.size();
        for (std::size_t step = 0; step + 3 < n; ++step) {
            const std::size_t chosen = SharpestEar();
            if (chosen == kNone)
                return false;
            EarVertex& v = mVertices[chosen];
            found.push_back(TriangleAt(chosen));
            v.active = false;
            mVertices[v.previous].next = v.next;
            mVertices[v.next].previous = v.previous;
            // After the last cut three corners remain and are output without an ear test, so
            // refreshing them would be wasted.
            if (step + 4 < n) {
                // Only these two corners got a new neighbour. The ear test of the others depends
                // on their own unchanged triangle and on the full corner list, so their results
                // still hold.
                Update(v.previous);
                Update(v.next);
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (mVertices[i].active) {
                found.push_back(TriangleAt(i));
                return true;
            }
        }
        return false;
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    Triangle2D TriangleAt(std::size_t i) const
    {
        const EarVertex& v = mVertices[i];
        return {glm::vec2(mVertices[v.previous].point), glm::vec2(v.point), glm::vec2(mVertices[v.next].point)};
    }

    std::size_t SharpestEar() const
    {
        std::size_t best = kNone;
        for (std::size_t i = 0; i < mVertices.size(); ++i) {
            const EarVertex& v = mVertices[i];
            // The strict comparison lets the lowest index win a tie, which keeps the result
            // repeatable.
            if (v.active && v.ear && (best == kNone || v.angle > mVertices[best].angle))
                best = i;
        }
        return best;
    }

    void Update(std::size_t i)
    {
        EarVertex& v = mVertices[i];
        const glm::dvec2& p = mVertices[v.previous].point;
        const glm::dvec2& q = mVertices[v.next].point;
        v.convex = TurnsLeft(p, v.point, q);
        // Near 1 for a needle, 0 for a right angle, -1 for a straight corner. A side of zero
        // length gives 0.
        v.angle = glm::dot(NormalizedOrZero(p - v.point), NormalizedOrZero(q - v.point));
        v.ear = v.convex && !AnyCornerInside(p, v.point, q);
    }

    // Scans the corners already cut off as well as the active ones.
    bool AnyCornerInside(const glm::dvec2& p, const glm::dvec2& v, const glm::dvec2& q) const
    {
        for (const EarVertex& corner : mVertices) {
            const glm::dvec2& r = corner.point;
            // Compared by position, not index, so another corner lying exactly on one of the
            // triangle's corners does not block the ear.
            if (r == p || r == v || r == q)
                continue;
            if (InsideOrOn(r, p, v, q))
                return true;
        }
        return false;
    }

    std::vector<EarVertex> mVertices;
};

double Cross(const glm::dvec2& o, const glm::dvec2& a, const glm::dvec2& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Each side's ends must lie strictly on opposite sides of the other line. A shared end or a
// collinear overlap produces a zero and does not count as a crossing.
bool ProperlyCross(const glm::dvec2& a, const glm::dvec2& b, const glm::dvec2& c, const glm::dvec2& d)
{
    const double abc = Cross(a, b, c), abd = Cross(a, b, d), cda = Cross(c, d, a), cdb = Cross(c, d, b);
    return ((abc > 0.0 && abd < 0.0) || (abc < 0.0 && abd > 0.0)) &&
           ((cda > 0.0 && cdb < 0.0) || (cda < 0.0 && cdb > 0.0));
}

// Positive for counter-clockwise outlines: the unit square gives 2, and -2 when its corners are
// reversed.
double TwiceArea(const std::vector<glm::dvec2>& outline)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const glm::dvec2& a = outline[i];
        const glm::dvec2& b = outline[(i + 1) % outline.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

// Ear clipping is only defined on a simple outline: repeated corners, no area or crossing sides would
// give overlapping or zero-area triangles, so such outlines get no mesh at all.
bool IsSimpleOutline(const std::vector<glm::dvec2>& outline)
{
    const std::size_t n = outline.size();
    // Clockwise outlines fail here too, since the ear test relies on left turns. The negated
    // comparison also rejects NaN.
    if (!(TwiceArea(outline) > 0.0))
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (outline[i] == outline[(i + 1) % n])
            return false;
        // Starts two sides ahead, because adjacent sides share a corner.
        for (std::size_t j = i + 2; j < n; ++j) {
            // The last side ends at corner 0, where the first begins, so these two are neighbours
            // as well.
            if (i == 0 && j == n - 1)
                continue;
            if (ProperlyCross(outline[i], outline[i + 1], outline[j], outline[(j + 1) % n]))
                return false;
        }
    }
    return true;
}

}  // namespace

bool Triangulate(const std::vector<glm::dvec2>& outline, std::vector<Triangle2D>& out)
{
    if (outline.size() < 3 || !IsSimpleOutline(outline))
        return false;
    // Keeps the corners in their given order; the clipper would list the same triangle starting
    // from the last corner.
    if (outline.size() == 3) {
        out.push_back({glm::vec2(outline[0]), glm::vec2(outline[1]), glm::vec2(outline[2])});
        return true;
    }
    // Collected separately so that out stays untouched when clipping fails midway. On success the
    // triangles are appended to what out already holds.
    std::vector<Triangle2D> found;
    found.reserve(outline.size() - 2);
    if (!EarClipper(outline).Run(found))
        return false;
    out.insert(out.end(), found.begin(), found.end());
    return true;
}

}  // namespace Orvax::Path
