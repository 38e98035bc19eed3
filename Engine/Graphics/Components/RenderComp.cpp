#include "Graphics/Components/RenderComp.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "Assets/ResourceManager.h"
#include "Core/GameObject.h"
#include "Graphics/Pipeline.h"
#include "Graphics/ShaderProgram.h"
#include "Graphics/Texture.h"

namespace Orvax::Graphics {

Model::EDrawMode RenderComp::mode = Model::Fill;

RenderComp::RenderComp(const char* textureName) : mTextureName(textureName ? textureName : "")
{
    // The pipeline first: it brings up the GL context the model and texture imports need.
    mProgram = Pipeline::GetInstance().GetSpriteProgram();
    ResourceManager& resources = ResourceManager::GetInstance();
    if (auto* quad = static_cast<Assets::TResource<Model>*>(resources.GetEngineResource("quad.model")))
        mModel = quad->Get();
    SetTextureRecord(resources.GetEngineResource(mTextureName.c_str()));
}

void RenderComp::Construct() { Pipeline::GetInstance().AddRenderable(this); }

void RenderComp::Destroy() { Pipeline::GetInstance().RemoveRenderable(this); }

// Deleted without Destroy (a discarded clone, a deleted object) it must still leave its layer.
RenderComp::~RenderComp() { Pipeline::ForgetRenderable(this); }

void RenderComp::SetTextureRecord(Assets::IResource* record)
{
    mTextureRecord = static_cast<Assets::TResource<Texture>*>(record);
    mDirectTexture = nullptr;
}

Texture* RenderComp::GetTexture() const { return mTextureRecord ? mTextureRecord->Get() : mDirectTexture; }

void RenderComp::SetTexture(Texture* texture)
{
    mTextureRecord = nullptr;
    mDirectTexture = texture;
}

void RenderComp::ChangeTexture(const char* name)
{
    mTextureName = name;
    SetTextureRecord(ResourceManager::GetInstance().GetResourceOfKind(mTextureName.c_str(), "Texture"));
}

bool RenderComp::HasSomethingToDraw() const
{
    return mbRender && GetTexture() != nullptr && mModel != nullptr && mProgram != nullptr && GetParent() != nullptr;
}

void RenderComp::Render()
{
    // A sprite with nothing to show submits nothing: its draw would do nothing either.
    if (!HasSomethingToDraw())
        return;
    GameObject* owner = GetParent();
    Pipeline::GetInstance().SubmitSprite(owner->GetWorldPosition().z, mProgram, GetTexture(), this, mModel,
                                         owner->ModelMatrix());
}

void RenderComp::SerializeComponent(nlohmann::json& out) const
{
    out["texture"] = mTextureName.str();
    out["Renderbool"] = mbRender;
}

void RenderComp::FetchComponent(const nlohmann::json& in)
{
    // The name a sprite was built with is an engine-content path; reading it back must not re-resolve it
    // against the project, which would swap the built-in default for a missing image.
    if (const auto texture = in.find("texture"); texture != in.end()) {
        const std::string name = texture->get<std::string>();
        if (name != mTextureName || GetTexture() == nullptr)
            ChangeTexture(name.c_str());
    }
    if (const auto render = in.find("Renderbool"); render != in.end())
        mbRender = render->get<bool>();
}

void RenderComp::DrawBlendingPreset()
{
    const char* presets[] = {"Alpha", "Additive", "Modular"};
    ImGui::Combo("Blending Preset", &mBlendingPreset, presets, 3);
}

void RenderComp::DrawTexturePreview(const char* label, float size) const
{
    ImGui::Text("%s", label);
    if (Texture* texture = GetTexture())
        ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture->GetGLHandle())),
                     ImVec2(size, size), ImVec2(0, 0), ImVec2(1, 1), ImVec4(1, 1, 1, 1), ImVec4(0, 0, 0, 0));
}

void RenderComp::DrawProperties()
{
    ImGui::Checkbox("Render", &mbRender);
    int drawMode = mode == Model::Line ? 1 : 0;
    const char* modes[] = {"Fill", "Wireframe"};
    if (ImGui::Combo("Draw mode", &drawMode, modes, 2))
        mode = drawMode == 1 ? Model::Line : Model::Fill;
    DrawBlendingPreset();
    DrawTexturePreview("Image Preview: ", 256.0f);
    std::string name = mTextureName.str();
    if (ImGui::InputText("Texture name", &name))
        ChangeTexture(name.c_str());
}

}  // namespace Orvax::Graphics
