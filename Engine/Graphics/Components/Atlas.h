#pragma once
// A sprite sheet: one cell of a texture cut into a grid of equal cells, stepped through over time (looping,
// optionally ping-ponging). Cells are numbered row by row from the image's top row.
#include <cstdint>

#include <glm/mat4x4.hpp>

#include "Graphics/Components/RenderComp.h"

namespace Orvax::Graphics {

class Atlas : public RenderComp {
public:
    Atlas();
    void Tick(float dt) override;
    ~Atlas() override;
    /// The sprite's keys ("texture", "Renderbool"), the five animation keys and "PingPong".
    void SerializeComponent(nlohmann::json& out) const override;
    /// The five animation keys are required; the sprite's keys and "PingPong" are optional.
    void FetchComponent(const nlohmann::json& in) override;
    void DrawProperties() override;
    /// Draws at once with the main camera, rather than submitting a batched draw.
    void Render() override;

    std::uint64_t GetFrame() const { return mFrame; }
    std::uint64_t GetFrameCount() const { return mFrameCount; }
    const glm::mat4& GetTextureTransform() const { return mTextureTransform; }
    int GetColumns() const { return mColumns; }
    int GetRows() const { return mRows; }
    bool GetLoop() const { return mbLoop; }
    bool GetPingPong() const { return mbPingPong; }
    void SetGrid(int columns, int rows);
    void SetLoop(bool on) { mbLoop = on; }
    void SetPlaying(bool on) { mbPlaying = on; }
    void SetAnimationSpeed(float speed) { mAnimationSpeed = speed; }
    /// Sets both the loop and the ping-pong flag.
    void SetPingPong(bool on);
    void SetAnimationFrame(std::uint64_t frame);
    void ResetAnimation() { SetAnimationFrame(0); }

private:
    void ComputeTextureTransform();
    void StepAtEnd();

    float mAnimationSpeed = 20.0f;
    bool mbPlaying = true;
    int mColumns = 9;
    int mRows = 9;
    bool mbLoop = true;
    float mAccumulator = 0.0f;
    std::uint64_t mFrame = 0;
    std::uint64_t mFrameCount = 81;
    glm::mat4 mTextureTransform{1.0f};
    bool mbPingPong = false;
    bool mbReverse = false;
};

}  // namespace Orvax::Graphics
