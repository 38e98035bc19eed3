#pragma once

namespace Orvax::Path {
// A painted stretch along a path, from one distance to another.
struct InkRange {
    float from = 0.0f;
    float to = 0.0f;
    unsigned int kind = 0;
};
}  // namespace Orvax::Path
