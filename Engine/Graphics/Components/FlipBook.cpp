/*
 * Plays a list of separate images by swapping the texture record held by the base component.
 * AddFrame resolves each path to a record and stores both, so playback uses the record and saving
 * uses the path. Tick times the changes and calls ShowFrame, which sets mIndex and the texture
 * together.
 */
#include "Graphics/Components/FlipBook.h"

#include <imgui.h>

#include "Assets/ResourceManager.h"
#include "Graphics/ContentCombo.h"
#include "Graphics/Texture.h"

namespace Orvax::Graphics {

namespace {

constexpr float kFrameSeconds = 0.1f;

}  // namespace

FlipBook::FlipBook(const char* textureName) : RenderComp(textureName) {}

FlipBook::~FlipBook() = default;

void FlipBook::AddFrame(const std::string& path)
{
    auto* record = static_cast<Assets::TResource<Texture>*>(
        ResourceManager::GetInstance().GetResourceOfKind(path.c_str(), "Texture"));
    mFrames.push_back({path, record});
}

void FlipBook::RemoveLastFrame()
{
    if (!mFrames.empty())
        mFrames.pop_back();
    // With three frames and mIndex 2, removal leaves two, so the index returns to 0; the texture
    // on display stays until another record is set.
    if (mIndex >= mFrames.size())
        mIndex = 0;
}

// The index must be below mFrames.size(); the callers make sure of that first.
void FlipBook::ShowFrame(std::uint32_t index)
{
    mIndex = index;
    SetTextureRecord(mFrames[index].texture);
}

void FlipBook::Rewind()
{
    mIndex = 0;
    if (!mFrames.empty()) {
        ShowFrame(0);
        mAccumulator = 0.0f;
    }
}

void FlipBook::Tick(float dt)
{
    // mbLooped lasts one tick: a wrap sets it and the next call clears it.
    mbLooped = false;
    mAccumulator += mAnimSpeed * dt;
    // With mAnimSpeed 1 and dt 0.016, the seventh tick gets past this test, at 0.112 against 0.1;
    // the reset to zero then drops the excess.
    if (!mbAnimPlaying || mAccumulator < mAnimSpeed * kFrameSeconds)
        return;
    if (mIndex + 1 < mFrames.size()) {
        mAccumulator = 0.0f;
        ShowFrame(mIndex + 1);
    } else if (mbAnimLoop) {
        mbLooped = true;
        mAccumulator = 0.0f;
        mIndex = 0;
        if (!mFrames.empty())
            ShowFrame(0);
    } else {
        // The last image stays up, and Rewind alone does not start playback again.
        mbAnimPlaying = false;
    }
}

void FlipBook::SerializeComponent(nlohmann::json& out) const
{
    out["mAnimSpeed"] = mAnimSpeed;
    out["mbAnimLoop"] = mbAnimLoop;
    out["mbAnimPlaying"] = mbAnimPlaying;
    // An empty book writes no "Textures" key, and FetchComponent accepts its absence.
    if (mFrames.empty())
        return;
    nlohmann::json paths = nlohmann::json::array();
    for (const Frame& frame : mFrames)
        paths.push_back(frame.path);
    out["Textures"] = paths;
}

void FlipBook::FetchComponent(const nlohmann::json& in)
{
    mAnimSpeed = in.at("mAnimSpeed").get<float>();
    mbAnimLoop = in.at("mbAnimLoop").get<bool>();
    mbAnimPlaying = in.at("mbAnimPlaying").get<bool>();
    // Loaded paths are appended to the frames already held, in their saved order.
    if (const auto textures = in.find("Textures"); textures != in.end())
        for (const nlohmann::json& path : *textures)
            AddFrame(path.get<std::string>());
    if (!mFrames.empty())
        SetTextureRecord(mFrames.front().texture);
}

void FlipBook::DrawProperties()
{
    DrawBlendingPreset();
    if (ImGui::Checkbox("Play On Start", &mbAnimPlaying))
        Rewind();
    if (ImGui::Checkbox("Loop", &mbAnimLoop))
        Rewind();
    ImGui::SliderFloat("Animation Speed", &mAnimSpeed, 0.0f, 100.0f, "%.3f");
    ImGui::Text("Flip Book Preview: ");
    for (const Frame& frame : mFrames) {
        if (Texture* texture = frame.texture ? frame.texture->Get() : nullptr)
            ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture->GetGLHandle())),
                         ImVec2(16, 16), ImVec2(0, 0), ImVec2(1, 1), ImVec4(1, 1, 1, 1));
        ImGui::SameLine();
        ImGui::Text("%s", frame.path.c_str());
    }
    std::string chosen;
    if (Assets::ContentCombo(chosen, "png", "Add Image to FlipBook")) {
        AddFrame(chosen);
        // front() exists because AddFrame has just appended an entry.
        SetTextureRecord(mFrames.front().texture);
    }
    ImGui::SameLine();
    if (ImGui::Button("-"))
        RemoveLastFrame();
}

}  // namespace Orvax::Graphics
