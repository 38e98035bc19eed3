#pragma once

#include <cstddef>

#include <glm/glm.hpp>

#include "Core/Foundation/Array.h"
#include "Path/InkRange.h"
#include "Path/LineSegment2D.h"
#include "Path/SegmentSpans.h"

namespace Orvax::Path {
// A polyline in the x-y plane. Two points make one open segment; three or more make a
// closed polygon whose last segment returns to the first point. `points` is the master
// copy; everything derived is valid only after the latest UpdateSegments.
// All distances are arc lengths from point 0.
struct Path2D {
    Path2D() = default;
    Path2D(const Path2D& other) = default;
    // Moving copies deeply too: callers rely on the source staying intact.
    Path2D(Path2D&& other) : Path2D(static_cast<const Path2D&>(other)) {}
    Path2D& operator=(const Path2D& other) = default;
    Path2D& operator=(Path2D&& other) { return *this = static_cast<const Path2D&>(other); }

    void Push(const glm::vec3& p);
    void Remove(size_t i);
    void Clear();
    size_t Size() const;
    size_t SegmentCount() const;

    void UpdatePathLocal();
    void UpdatePath();
    void UpdateSegments();
    void UpdatePointNormals();
    void UpdateCummulatedLengths();

    float GetTotalLength() const;
    glm::vec3 SampleDistance(float d) const;
    glm::vec3 SampleDistanceLocal(float d) const;
    size_t GetSegmentIdxFromDistance(float d) const;
    glm::vec3 GetSegNormalFromDistance(float d) const;
    glm::vec3 GetSegNormalFromIdx(float i) const;
    // Index of the first point whose distance along the path lies ahead of d (strictly
    // greater); 0 when no point lies ahead (past the last point, or an empty path).
    size_t GetPointIdxFromDistance(float d) const;
    glm::vec3 GetPointNormalFromDistance(float d) const;
    float GetSegmentSlope(size_t i) const;

    size_t FindClosestSegmentFromPoint(const glm::vec3& p) const;
    void FindClosestSegmentFromPoint(const glm::vec3& p, Array<size_t>& out) const;
    glm::vec3 FindClosestPointFromPoint(const glm::vec3& p) const;
    float FindDistanceFromPoint(const glm::vec3& p) const;

    static float Distance(const glm::vec3& a, const glm::vec3& b);
    static glm::vec3 Project(const glm::vec3& a, const glm::vec3& b);
    static glm::vec3 ProjectPerp(const glm::vec3& a, const glm::vec3& b);
    static float LengthSq(const glm::vec3& v);

    bool Find(const glm::vec3& p) const;
    bool getIsCCW() const;

    Array<glm::vec3> localPoints;
    Array<glm::vec3> points;
    Array<glm::vec3> pointNormals;
    Array<float> cumulativeLengths;
    Array<LineSegment2D> segments;
    Array<InkRange> inkRanges;
    // The segments between consecutive points by their reach in x and in y, for probes.
    SegmentSpans spansX;
    SegmentSpans spansY;
    bool customOrder = false;
    bool isCCW = false;
    int orientation = -1;
    float inkWidth = 0.0f;
    glm::vec3 pivot{0.0f};

private:
    glm::vec3 Sample(float d, const Array<glm::vec3>& from, bool local) const;
    bool InWedgeOfSegment(const glm::vec3& p, size_t i) const;
};
}  // namespace Orvax::Path
