/*
 * Animates a sprite by moving a texture transform from cell to cell of a grid. Tick builds up
 * progress, advances mFrame once enough has gathered and recomputes the transform, which Render
 * submits with the texture. The ends of the sheet are handled apart, in StepAtEnd, which wraps or
 * reverses. Grid changes go through SetGrid, because the frame count and the current cell depend
 * on them.
 */
#include "Graphics/Components/Atlas.h"

#include <algorithm>

#include <imgui.h>
#include <glm/gtc/matrix_transform.hpp>

#include "Core/GameObject.h"
#include "Graphics/ContentCombo.h"
#include "Graphics/Pipeline.h"
#include "Graphics/ShaderProgram.h"
#include "Graphics/Texture.h"

namespace Orvax::Graphics {

namespace {

constexpr float kProgressPerFrame = 100.0f;

}  // namespace

// Drawn with cell 0 from the start, not with an all-zero transform until the first Tick.
Atlas::Atlas() { ComputeTextureTransform(); }

Atlas::~Atlas() = default;

void Atlas::SetGrid(int columns, int rows)
{
    // At least one column and one row, since ComputeTextureTransform divides by both.
    mColumns = std::max(columns, 1);
    mRows = std::max(rows, 1);
    mFrameCount = static_cast<std::uint64_t>(mColumns) * static_cast<std::uint64_t>(mRows);
    // The old frame may lie outside the new grid, so playback restarts at cell 0.
    SetAnimationFrame(0);
}

void Atlas::SetPingPong(bool on)
{
    mbLoop = on;
    mbPingPong = on;
}

void Atlas::SetAnimationFrame(std::uint64_t frame)
{
    mAccumulator = 0.0f;
    mFrame = frame;
    ComputeTextureTransform();
}

void Atlas::ComputeTextureTransform()
{
    const auto columns = static_cast<std::uint64_t>(mColumns);
    // On a 9 x 9 grid, frame 10 is column 1, row 1: coordinates are scaled by 1/9, then shifted by
    // 1/9 each way.
    const float column = static_cast<float>(mFrame % columns);
    const float row = static_cast<float>(mFrame / columns);
    const glm::vec3 cell{1.0f / static_cast<float>(mColumns), 1.0f / static_cast<float>(mRows), 1.0f};
    mTextureTransform =
        glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(column * cell.x, row * cell.y, 0.0f)), cell);
}

// Waiting and stepping fall on separate ticks. At speed 20 and dt 0.016 each waiting tick adds
// 20.32; the fifth reaches 101.6, and the sixth finds 101.92, steps the cell and keeps 1.92.
void Atlas::Tick(float dt)
{
    mAccumulator += mAnimationSpeed * dt;
    if (mbPlaying) {
        // Frame 0 is an end only in reverse; catching it here keeps the unsigned mFrame from being
        // decremented below zero.
        const bool atEnd = mFrame + 1 >= mFrameCount || (mbReverse && mFrame == 0);
        if (mAccumulator <= kProgressPerFrame) {
            mAccumulator += mAnimationSpeed;
        } else if (!atEnd) {
            mAccumulator -= kProgressPerFrame;
            if (mbPingPong && mbReverse)
                --mFrame;
            else
                ++mFrame;
        } else if (mbLoop) {
            StepAtEnd();
        }
    }
    ComputeTextureTransform();
}

void Atlas::StepAtEnd()
{
    mAccumulator = 0.0f;
    // A one-cell sheet has nowhere to step to.
    if (mFrameCount <= 1) {
        mFrame = 0;
        return;
    }
    if (!mbPingPong) {
        mFrame = 0;
        return;
    }
    mbReverse = !mbReverse;
    // On 81 cells, frame 80 goes to 79 and frame 0 goes to 1, so an end cell is not shown twice
    // running.
    mFrame = mFrame == 0 ? 1 : mFrame - 1;
}

void Atlas::Render()
{
    // Submitted like any sprite, with the cell's texture transform: drawn at once during collection it would
    // land under everything nearer and over everything farther regardless of depth, and blend out of order.
    Pipeline& pipeline = Pipeline::GetInstance();
    Texture* texture = GetTexture();
    ShaderProgram* program = pipeline.GetSpriteProgram();
    GameObject* owner = GetParent();
    if (texture == nullptr || !mbRender || program == nullptr || mModel == nullptr || owner == nullptr)
        return;
    pipeline.SubmitSprite(owner->GetWorldPosition().z, program, texture, this, mModel, owner->ModelMatrix(),
                          &mTextureTransform);
}

void Atlas::SerializeComponent(nlohmann::json& out) const
{
    RenderComp::SerializeComponent(out);
    out["AnimationSpeed"] = mAnimationSpeed;
    out["PlayonLaunch"] = mbPlaying;
    out["Columns"] = mColumns;
    out["Rows"] = mRows;
    out["Loop"] = mbLoop;
    out["PingPong"] = mbPingPong;
}

void Atlas::FetchComponent(const nlohmann::json& in)
{
    RenderComp::FetchComponent(in);
    mAnimationSpeed = in.at("AnimationSpeed").get<float>();
    mbPlaying = in.at("PlayonLaunch").get<bool>();
    const int columns = in.at("Columns").get<int>();
    const int rows = in.at("Rows").get<int>();
    mbLoop = in.at("Loop").get<bool>();
    if (const auto pingPong = in.find("PingPong"); pingPong != in.end())
        mbPingPong = pingPong->get<bool>();
    // SetGrid clamps the loaded sizes and recounts the cells, which plain assignments would not.
    SetGrid(columns, rows);
}

void Atlas::DrawProperties()
{
    DrawBlendingPreset();
    if (ImGui::Checkbox("Loop", &mbLoop))
        SetAnimationFrame(0);
    // Changes ping-pong alone, unlike SetPingPong; with Loop off, playback still stops at the last
    // cell.
    if (ImGui::Checkbox("Ping Pong", &mbPingPong))
        SetAnimationFrame(0);
    int columns = mColumns;
    int rows = mRows;
    // The single | draws both fields on every pass; with || a change to Columns would skip the
    // Rows field.
    const bool gridChanged = ImGui::InputInt("Columns", &columns, 1, 100) | ImGui::InputInt("Rows", &rows, 1, 100);
    if (gridChanged)
        SetGrid(columns, rows);
    ImGui::SliderFloat("Animation Speed", &mAnimationSpeed, 0.0f, 100.0f, "%.3f");
    DrawTexturePreview("Atlas Preview: ", 256.0f);
    std::string chosen = mTextureName;
    if (Assets::ContentCombo(chosen, "png", "Change Animation Sprite"))
        ChangeTexture(chosen.c_str());
}

}  // namespace Orvax::Graphics
