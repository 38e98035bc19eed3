/*
 * Files each segment's reach along one axis into equal-width buckets, so that a range query visits
 * few segments. The buckets share one flat array: bucket b owns mItems from mStarts[b] up to
 * mStarts[b + 1]. Build and Query use the same Bucket mapping, which never decreases as the value
 * grows, so a bucketed reach and a range that overlap meet in at least one bucket.
 */
#include "Path/SegmentSpans.h"

#include <algorithm>
#include <cmath>

namespace Orvax::Path {
namespace {
// A segment spanning more buckets than this goes to the always-looked-at list instead.
constexpr std::size_t kMaxBucketsPerSegment = 64;

// Grows with both size and position, as float rounding does: a half of 10 around a middle of 1000
// gives 0.01 + 0.01 + 0.001 = 0.021.
float Margin(float half, float middle) { return 1e-3f * half + 1e-5f * std::fabs(middle) + 1e-3f; }
}  // namespace

void SegmentSpans::Clear() { *this = SegmentSpans(); }

// Needs a finished Build, since mStarts holds one entry more than there are buckets. Values
// outside the range go to the first or last bucket, and NaN to the first.
std::size_t SegmentSpans::Bucket(float v) const
{
    const float b = (v - mLo) * mBucketsPerUnit;
    const std::size_t last = mStarts.size() - 2;
    if (!(b > 0.0f))
        return 0;
    return b >= static_cast<float>(last) ? last : static_cast<std::size_t>(b);
}

void SegmentSpans::Build(const Array<glm::vec3>& points, int axis)
{
    Clear();
    mPointCount = points.size();
    const std::size_t count = mPointCount < 2 ? 0 : mPointCount - 1;
    float lo = INFINITY, hi = -INFINITY;
    for (std::size_t i = 0; i < count; ++i) {
        // A difference of (3, 4, 0) gives a half of 3.5 where the true half length is 2.5, so the
        // reach errs on the wide side without a square root.
        const glm::vec3 d = glm::abs(points[i + 1] - points[i]);
        // Half the sum of the sides bounds half the length from above.
        const float half = (d.x + d.y + d.z) * 0.5f;
        const float middle = (points[i][axis] + points[i + 1][axis]) * 0.5f;
        const float margin = Margin(half, middle);
        mReach.push_back({middle - half - margin, middle + half + margin});
        // A non-finite reach must not stretch the range, or the bucket width would become useless
        // for the other segments.
        if (std::isfinite(mReach.back().lo) && std::isfinite(mReach.back().hi)) {
            lo = std::min(lo, mReach.back().lo);
            hi = std::max(hi, mReach.back().hi);
        }
    }
    // At least one bucket exists even without segments, which keeps the last-bucket subtraction in
    // Bucket from wrapping.
    const std::size_t buckets = std::max<std::size_t>(1, count);
    mLo = lo;
    mBucketsPerUnit = hi > lo ? static_cast<float>(buckets) / (hi - lo) : 0.0f;
    mStarts.assign(buckets + 1, 0);
    std::vector<std::uint32_t> fill(buckets, 0);
    // Two passes: count each bucket's segments, then place them, in ascending order.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::uint32_t i = 0; i < count; ++i) {
            const Reach& r = mReach[i];
            const bool finite = std::isfinite(r.lo) && std::isfinite(r.hi);
            const std::size_t first = finite ? Bucket(r.lo) : 0, last = finite ? Bucket(r.hi) : buckets;
            if (!finite || last - first >= kMaxBucketsPerSegment) {
                // Both passes come through here, so adding only in the first avoids duplicates.
                if (pass == 0)
                    mAlways.push_back(i);
                continue;
            }
            for (std::size_t b = first; b <= last; ++b) {
                if (pass == 0)
                    ++mStarts[b + 1];
                else
                    mItems[mStarts[b] + fill[b]++] = i;
            }
        }
        if (pass == 0) {
            // Turns counts into start positions: counts 2, 0, 3 become starts 0, 2, 2, 5.
            for (std::size_t b = 0; b < buckets; ++b)
                mStarts[b + 1] += mStarts[b];
            mItems.resize(mStarts[buckets]);
        }
    }
}

bool SegmentSpans::Query(std::size_t pointCount, float lo, float hi, std::vector<std::uint32_t>& out) const
{
    out.clear();
    // Only the number of points is compared, so points moved in place need a new Build.
    if (pointCount != mPointCount || mStarts.empty() || !std::isfinite(lo) || !std::isfinite(hi))
        return false;
    for (std::size_t b = Bucket(lo), last = Bucket(hi); b <= last; ++b) {
        for (std::uint32_t k = mStarts[b]; k < mStarts[b + 1]; ++k) {
            const std::uint32_t i = mItems[k];
            // A bucket is coarser than the range, so each candidate is tested against its exact
            // reach.
            if (mReach[i].lo <= hi && lo <= mReach[i].hi)
                out.push_back(i);
        }
    }
    out.insert(out.end(), mAlways.begin(), mAlways.end());
    // A segment filed in several buckets is found several times; sorting puts the copies side by
    // side for unique and restores ascending order.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return true;
}
}  // namespace Orvax::Path
