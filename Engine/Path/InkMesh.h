#pragma once
// Ink: painted stretches of a path's edge band, kept as distance ranges merged by kind, and the mesh
// built from them. Ink is rebuilt often, so its models come from a pool.
#include <vector>

#include <glm/vec2.hpp>

#include "Core/Foundation/Array.h"
#include "Graphics/Color.h"
#include "Path/EdgeBand.h"
#include "Path/InkRange.h"

namespace Orvax::Graphics {
class Model;
}

namespace Orvax::Path {

struct Path2D;

/// Kind 0 and every other kind are drawn in these two colours.
Graphics::Color InkColor(unsigned kind);

/// Merges [range.x, range.y] of the kind into the ranges; the first range sets the stroke width. Answers
/// whether the ranges changed (painting exactly an existing range changes nothing).
bool OrganizeInk(Array<InkRange>& ranges, float& inkWidth, glm::vec2 range, unsigned kind);

/// Washes one stroke's width of ink away around the distance.
void WaterInk(Array<InkRange>& ranges, float& inkWidth, float distance);

/// Keeps every range within [0, length]; ranges left empty are dropped.
void ClampInkRanges(Array<InkRange>& ranges, float length);

/// The band pieces of every range, in range order, with each triangle's colour.
struct InkTriangles {
    BandTriangles band;
    std::vector<Graphics::Color> colors;  // one per triangle
};
void BuildInkTriangles(const Path2D& path, BandThickness thickness, InkTriangles& out);

/// A model from the ink pool (triangles, fill) and its release back to it.
Graphics::Model* AcquireInkModel();
void ReleaseInkModel(Graphics::Model* model);

}  // namespace Orvax::Path
