#pragma once
// The frame's debug lines: one GPU buffer of 2 x capacity vertices, allocated once when lines are first
// drawn, overwritten in place and drawn with one call. Lines beyond the capacity are dropped.
#include <cstdint>
#include <memory>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "Graphics/Color.h"

namespace Orvax::Graphics {

class Model;
class ShaderProgram;

class DebugLines {
public:
    explicit DebugLines(std::uint32_t capacity = 100000);
    ~DebugLines();

    void DrawLine(const glm::vec2& a, const glm::vec2& b, const Color& color);
    /// Top, right, bottom and left edges of the axis-aligned rectangle.
    void DrawRect(const glm::vec2& center, const glm::vec2& size, const Color& color);
    /// The rectangle turned by `angle` radians about its centre.
    void DrawOrientedRect(const glm::vec2& center, const glm::vec2& size, float angle, const Color& color);
    /// 50 chords starting at the top point, counter-clockwise.
    void DrawCircle(const glm::vec2& center, float radius, const Color& color);

    /// Draws the batch (if any) with `program` and the camera matrix.
    void Draw(ShaderProgram* program, const glm::mat4& viewProjection);
    void Clear() { mVertexCount = 0; }

    std::uint32_t GetLineCount() const { return mVertexCount / 2; }
    std::uint32_t GetCapacity() const { return mCapacity; }
    Model* GetModel() const { return mModel.get(); }

private:
    std::uint32_t mCapacity;
    std::uint32_t mVertexCount = 0;
    std::unique_ptr<Model> mModel;
    bool mReserved = false;
};

}  // namespace Orvax::Graphics
