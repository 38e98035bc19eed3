#pragma once
// The GPU vertex format every engine model uses: attribute 0 position, 1 texture coordinate, 2 colour.
#include <cstddef>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Graphics/Color.h"

namespace Orvax::Graphics::Assembly {

struct Vertex {
    Vertex() = default;
    Vertex(const glm::vec3& position, const glm::vec2& uv, const Color& color)
        : mPosition(position), mUV(uv), mColor(color)
    {}

    glm::vec3 mPosition{0.0f, 0.0f, 0.0f};
    glm::vec2 mUV{0.0f, 0.0f};
    Color mColor{1.0f, 1.0f, 1.0f, 1.0f};
};

static_assert(sizeof(Vertex) == 36, "the vertex format is 36 bytes with no gaps");
static_assert(offsetof(Vertex, mUV) == 12 && offsetof(Vertex, mColor) == 20, "attribute offsets 0, 12, 20");

}  // namespace Orvax::Graphics::Assembly
