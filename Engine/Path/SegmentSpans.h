#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "Core/Foundation/Array.h"

namespace Orvax::Path {
// Buckets the segments between consecutive points (i to i+1; a polygon's closing segment is left out) by
// their reach along one axis, so a probe that can only meet segments reaching a range of that axis looks
// at those alone. A segment's reach covers every point within half its length of its midpoint, with a
// margin for rounding: a ray cast accepts no hit outside it.
class SegmentSpans {
public:
    void Build(const Array<glm::vec3>& points, int axis);
    void Clear();

    // The ascending indices of the segments whose reach overlaps [lo, hi]. False, with out left empty, when
    // the spans were not built for pointCount points or the range is not finite: the caller scans all.
    bool Query(std::size_t pointCount, float lo, float hi, std::vector<std::uint32_t>& out) const;

private:
    struct Reach {
        float lo, hi;
    };
    std::size_t Bucket(float v) const;

    std::size_t mPointCount = 0;
    float mLo = 0.0f;
    float mBucketsPerUnit = 0.0f;
    std::vector<Reach> mReach;
    std::vector<std::uint32_t> mStarts;
    std::vector<std::uint32_t> mItems;
    // Segments reaching too far (or not finitely) to bucket: every query looks at them.
    std::vector<std::uint32_t> mAlways;
};
}  // namespace Orvax::Path
