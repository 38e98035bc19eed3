/*
 * Keeps painted distance ranges along a path and turns them into coloured band triangles.
 * OrganizeInk joins a stroke to overlapping ranges of its kind and cuts it out of other kinds;
 * WaterInk washes ink away and feeds split-off pieces back to OrganizeInk. BuildInkTriangles then
 * reads the ranges together with the path's segments, local points and point normals, so those
 * must be current before it runs.
 */
#include "Path/InkMesh.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Core/Foundation/ObjectAllocator.h"
#include "Graphics/Model.h"
#include "Path/Path2D.h"

namespace Orvax::Path {

namespace {

bool Covers(const InkRange& e, float a, float b) { return e.from == a && e.to == b; }

// Removes two entries, the later first so the earlier index stays valid.
void EraseTwo(Array<InkRange>& ranges, std::size_t i, std::size_t j)
{
    ranges.erase_at(std::max(i, j));
    if (i != j)
        ranges.erase_at(std::min(i, j));
}

object_allocator& InkModelPool()
{
    static object_allocator pool(sizeof(Graphics::Model), object_allocator::oa_config{});
    return pool;
}

constexpr unsigned kReleasesPerTrim = 64;

}  // namespace

Graphics::Color InkColor(unsigned kind)
{
    return kind == 0 ? Graphics::Color{0.32f, 0.9f, 0.79f, 0.5f} : Graphics::Color{1.0f, 0.52f, 0.129f, 0.5f};
}

bool OrganizeInk(Array<InkRange>& ranges, float& inkWidth, glm::vec2 range, unsigned kind)
{
    float a = range.x, b = range.y;
    if (ranges.empty()) {
        inkWidth = std::fabs(b - a);
        ranges.push_back({a, b, kind});
        return true;
    }
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    bool modified = false, trimmed = false;
    std::size_t merged = kNone;
    for (std::size_t i = 0; i < ranges.size();) {
        InkRange& e = ranges[i];
        if (e.kind == kind) {
            if (Covers(e, a, b))
                return false;
            if (e.from < a && b < e.to) {
                if (trimmed)
                    ranges.push_back({a, b, kind});
                return true;
            }
            // Overlap at the stroke's start: with [0, 50] stored and [30, 80] painted, the entry
            // becomes [0, 80] and a becomes 0. If a same-kind [70, 120] follows, both entries are
            // replaced by one [0, 120].
            if (e.from < a && a < e.to) {
                if (merged != kNone) {
                    const float from = e.from;
                    EraseTwo(ranges, merged, i);
                    ranges.push_back({from, b, kind});
                    return true;
                }
                e.to = b;
                merged = i;
                modified = true;
                a = e.from;
            }
            if (e.from < b && b < e.to) {
                if (merged != kNone && merged != i) {
                    const float to = e.to;
                    EraseTwo(ranges, merged, i);
                    ranges.push_back({a, to, kind});
                    return true;
                }
                e.from = a;
                merged = i;
                modified = true;
                b = e.to;
            }
            ++i;
            continue;
        }
        if (Covers(e, a, b)) {
            ranges.erase_at(i);
            ranges.push_back({a, b, kind});
            return true;
        }
        // Painting [40, 60] inside another kind's [0, 100] leaves [0, 40] and [60, 100] around it.
        // e is cut before the appends, since growing the array may move its elements.
        if (e.from < a && e.to > b) {
            const InkRange remainder{b, e.to, e.kind};
            e.to = a;
            ranges.push_back(remainder);
            ranges.push_back({a, b, kind});
            return true;
        }
        if (e.from < a && a < e.to) {
            e.to = a;
            trimmed = modified = true;
        }
        if (e.from < b && b < e.to) {
            e.from = b;
            trimmed = modified = true;
        }
        if (a < e.from && e.to < b) {
            ranges.erase_at(i);  // the next range takes its place
            continue;
        }
        ++i;
    }
    // After a plain merge the grown entry already holds the stroke. A stroke that merged with
    // nothing, or that cut back another kind, needs its own entry: [0, 50] cut to [0, 30] makes
    // room for [30, 80].
    if (!modified || trimmed)
        ranges.push_back({a, b, kind});
    return true;
}

void WaterInk(Array<InkRange>& ranges, float& inkWidth, float distance)
{
    const float w = inkWidth;
    const float s = distance - w * 0.5f;
    const float t = distance + w * 0.5f;
    // Remainders are merged back after the walk: merging during it can remove or move ranges under it.
    std::vector<InkRange> remainders;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        InkRange& e = ranges[i];
        if (!(e.from < t && e.to > s))
            continue;
        if (w >= std::fabs(e.to - e.from)) {
            ranges.erase_at(i);
            break;
        }
        if (e.from >= s) {
            if (e.to > t)
                e.from += w;
        } else if (e.to > t) {
            // The washed window lies strictly inside the range: [0, 100] washed from 40 to 60
            // keeps [0, 40] here and queues [60, 100].
            remainders.push_back({t, e.to, e.kind});
            e.to = s;
        } else {
            e.to -= w;
        }
    }
    // The front part of a split stays in the array, so the array is not empty here and OrganizeInk
    // leaves inkWidth alone.
    for (const InkRange& r : remainders)
        OrganizeInk(ranges, inkWidth, {r.from, r.to}, r.kind);
}

void ClampInkRanges(Array<InkRange>& ranges, float length)
{
    for (std::size_t i = 0; i < ranges.size();) {
        InkRange& e = ranges[i];
        // A range wholly past the end collapses: with length 100, [120, 150] becomes [100, 100]
        // and is dropped, while [80, 150] becomes [80, 100]. length must not be negative, as
        // std::clamp needs ordered bounds.
        e.from = std::clamp(e.from, 0.0f, length);
        e.to = std::clamp(e.to, 0.0f, length);
        if (e.from == e.to)
            ranges.erase_at(i);
        else
            ++i;
    }
}

namespace {

// The segment a range end lies on; the very end of the path lies on the last segment, not the first.
std::size_t SegmentOfDistance(const Path2D& path, float d)
{
    if (path.SegmentCount() > 0 && d >= path.GetTotalLength())
        return path.SegmentCount() - 1;
    return path.GetSegmentIdxFromDistance(d);
}

void AppendStretch(const Path2D& path, const InkRange& range, BandThickness thickness, InkTriangles& out)
{
    const std::size_t i = SegmentOfDistance(path, range.from);
    const std::size_t j = SegmentOfDistance(path, range.to);
    std::vector<glm::vec3> points{path.SampleDistanceLocal(range.from)};
    std::vector<glm::vec3> normals{path.segments[i].normal};
    // Interior corners use the shared point normals so that neighbouring pieces meet along the
    // same edge; the cut ends use their segment's normal. A range from segment 1 to segment 3
    // passes points 2 and 3 and gives three pieces.
    for (std::size_t k = i + 1; k <= j && k < path.localPoints.size(); ++k) {
        points.push_back(path.localPoints[k]);
        normals.push_back(path.pointNormals[k]);
    }
    points.push_back(path.SampleDistanceLocal(range.to));
    normals.push_back(path.segments[j].normal);
    const Graphics::Color color = InkColor(range.kind);
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        AppendBandPiece(points[k], normals[k], points[k + 1], normals[k + 1], thickness, out.band);
        // Added twice, because a piece has two triangles and colors runs parallel to them.
        out.colors.push_back(color);
        out.colors.push_back(color);
    }
}

}  // namespace

void BuildInkTriangles(const Path2D& path, BandThickness thickness, InkTriangles& out)
{
    out.band.Clear();
    out.colors.clear();
    // AppendStretch indexes segments unchecked, so a path with none ends here with cleared output.
    if (path.SegmentCount() == 0)
        return;
    for (const InkRange& range : path.inkRanges)
        AppendStretch(path, range, thickness, out);
}

Graphics::Model* AcquireInkModel()
{
    void* block = InkModelPool().allocate("ink model");
    // The memory belongs to the pool, so the model must go back through ReleaseInkModel and not
    // through delete.
    return new (block) Graphics::Model(Graphics::Model::Triangles, Graphics::Model::Fill);
}

void ReleaseInkModel(Graphics::Model* model)
{
    if (!model)
        return;
    static unsigned releases = 0;
    // The pool handles raw blocks, so the destructor runs by hand before the block is returned.
    model->~Model();
    InkModelPool().deallocate(model);
    if (++releases % kReleasesPerTrim == 0)
        InkModelPool().free_empty_pages();
}

}  // namespace Orvax::Path
