#include "Graphics/Components/Atlas.h"

#include <algorithm>

#include <imgui.h>
#include <glm/gtc/matrix_transform.hpp>

#include "Core/GameObject.h"
#include "Graphics/Components/Camera.h"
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
    mColumns = std::max(columns, 1);
    mRows = std::max(rows, 1);
    mFrameCount = static_cast<std::uint64_t>(mColumns) * static_cast<std::uint64_t>(mRows);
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
    const float column = static_cast<float>(mFrame % columns);
    const float row = static_cast<float>(mFrame / columns);
    const glm::vec3 cell{1.0f / static_cast<float>(mColumns), 1.0f / static_cast<float>(mRows), 1.0f};
    mTextureTransform =
        glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(column * cell.x, row * cell.y, 0.0f)), cell);
}

void Atlas::Tick(float dt)
{
    mAccumulator += mAnimationSpeed * dt;
    if (mbPlaying) {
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
    mFrame = mFrame == 0 ? 1 : mFrame - 1;
}

void Atlas::Render()
{
    Pipeline& pipeline = Pipeline::GetInstance();
    Texture* texture = GetTexture();
    ShaderProgram* program = pipeline.GetSpriteProgram();
    Camera* camera = pipeline.GetMainCamera();
    if (texture == nullptr || !mbRender || program == nullptr || camera == nullptr || mModel == nullptr ||
        GetParent() == nullptr)
        return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program->Bind();
    // This draw runs before the frame's batches set them: take this frame's camera and polygon mode, not
    // whatever the previous frame left behind.
    program->SetShaderUniform("mtxViewProj", camera->GetViewMtx());
    glPolygonMode(GL_FRONT_AND_BACK, Camera::mMode);
    program->SetShaderUniform("mtxModel", GetParent()->ModelMatrix());
    program->SetShaderUniform("mtxTexture", mTextureTransform);
    texture->Bind();
    program->SetShaderUniform("ts_diffuse", 0);
    mModel->Draw();
    Texture::Unbind();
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
    SetGrid(columns, rows);
}

void Atlas::DrawProperties()
{
    DrawBlendingPreset();
    if (ImGui::Checkbox("Loop", &mbLoop))
        SetAnimationFrame(0);
    if (ImGui::Checkbox("Ping Pong", &mbPingPong))
        SetAnimationFrame(0);
    int columns = mColumns;
    int rows = mRows;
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
