#pragma once
// The wide path vertex: the engine vertex plus one integer (a material or segment class) for game shaders.
#include <cstddef>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Graphics/Color.h"

namespace Orvax::Path {

struct PathVertex {
    PathVertex() = default;
    PathVertex(const glm::vec3& position_, const glm::vec2& uv_, const Graphics::Color& color_, int tag_)
        : position(position_), uv(uv_), color(color_), tag(tag_)
    {}

    glm::vec3 position{0.0f, 0.0f, 0.0f};
    glm::vec2 uv{0.0f, 0.0f};
    Graphics::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    int tag = 0;
};

static_assert(sizeof(PathVertex) == 40, "the path vertex is 40 bytes with no gaps");
static_assert(offsetof(PathVertex, uv) == 12 && offsetof(PathVertex, color) == 20 && offsetof(PathVertex, tag) == 36,
              "attribute offsets 0, 12, 20, 36");

}  // namespace Orvax::Path
