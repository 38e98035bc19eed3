#pragma once

namespace Orvax::Path {
// Surface class of a path segment. The values are stored as integers in path files and
// match the inspector's "Floor", "Wall", "Ceil" buttons, so they must not change.
enum SegmentType : int { Floor = 0, Wall = 1, Ceil = 2 };
}  // namespace Orvax::Path
