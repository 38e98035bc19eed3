#pragma once
// Ear clipping of one simple counter-clockwise polygon.
#include <array>
#include <vector>

#include <glm/vec2.hpp>

namespace Orvax::Path {

using Triangle2D = std::array<glm::vec2, 3>;

/// Appends the triangles of the outline to out and answers true; on failure (fewer than three corners, no
/// ear left: a self-crossing or degenerate outline) out is left as it was and the answer is false.
bool Triangulate(const std::vector<glm::dvec2>& outline, std::vector<Triangle2D>& out);

}  // namespace Orvax::Path
