#pragma once
// The sprite: its owner drawn as a textured unit quad, placed by the owner's world transform. Base class of
// every renderable component, which reuse its model, texture, program and pipeline registration.
#include <string>

#include <nlohmann/json.hpp>

#include "Assets/IResource.h"
#include "Core/Component.h"
#include "Graphics/SharedName.h"
#include "Graphics/Model.h"

namespace Orvax::Graphics {

class ShaderProgram;
class Texture;

class RenderComp : public Component {
public:
    static constexpr const char* kDefaultTexture = "Textures\\Default.png";

    /// `textureName` is an engine-content path.
    explicit RenderComp(const char* textureName = kDefaultTexture);
    RenderComp(const RenderComp&) = delete;
    RenderComp& operator=(const RenderComp&) = delete;

    void Construct() override;
    void Destroy() override;
    ~RenderComp() override;
    void SerializeComponent(nlohmann::json& out) const override;
    void FetchComponent(const nlohmann::json& in) override;
    void DrawProperties() override;

    /// Submits this frame's draw (or draws at once, for components that do).
    virtual void Render();
    /// The texture becomes the project resource `name` (none when it yields nothing).
    virtual void ChangeTexture(const char* name);

    /// The texture drawn now: the payload of the sprite's texture record, so a reload shows at once.
    Texture* GetTexture() const;
    /// A texture not held through a record; the name is not changed.
    void SetTexture(Texture* texture);
    void SetRender(bool on) { mbRender = on; }
    bool GetRender() const { return mbRender; }
    const char* GetTextureName() const { return mTextureName.c_str(); }
    Model* GetModel() const { return mModel; }
    ShaderProgram* GetProgram() const { return mProgram; }
    void SetProgram(ShaderProgram* program) { mProgram = program; }
    int GetBlendingPreset() const { return mBlendingPreset; }

    /// Shared sprite draw mode, edited from the inspectors.
    static Model::EDrawMode mode;

protected:
    void SetTextureRecord(Assets::IResource* record);
    bool HasSomethingToDraw() const;
    void DrawBlendingPreset();
    void DrawTexturePreview(const char* label, float size) const;

    Model* mModel = nullptr;
    ShaderProgram* mProgram = nullptr;
    int mBlendingPreset = 0;
    bool mbRender = true;
    // Shared with every sprite that names the same image: one copy of the text per image, not per sprite.
    SharedName mTextureName;

private:
    // Records stay valid while registered and a reload swaps their payload in place; holding the record
    // rather than the payload keeps a reloaded sprite from drawing a freed texture.
    Assets::TResource<Texture>* mTextureRecord = nullptr;
    Texture* mDirectTexture = nullptr;
};

}  // namespace Orvax::Graphics
