#pragma once
// A string drawn with a TrueType font: the font's printable ASCII glyphs baked into an atlas (cached as a
// PNG beside the font), the text laid out as textured quads in a model of the component's own, drawn with
// the font shader through the pipeline's batched draws.
#include <memory>
#include <string>
#include <vector>

#include "Graphics/Components/RenderComp.h"
#include "Graphics/FontAtlas.h"

namespace Orvax::Graphics {

class TextRenderable : public RenderComp {
public:
    using FontInfo = Graphics::FontInfo;

    /// The font every text falls back to, an engine-content path.
    static constexpr const char* kEngineFont = "Fonts\\Alienxpres-Regular.ttf";

    TextRenderable();
    ~TextRenderable() override;

    /// Takes a model of its own, registers with the pipeline, bakes the font and lays the text out.
    void Construct() override;
    void Render() override;
    /// "Text", "Font", "LSize", "Spacing".
    void SerializeComponent(nlohmann::json& out) const override;
    /// Every key optional; the mesh is rebuilt by Construct, not here.
    void FetchComponent(const nlohmann::json& in) override;
    void DrawProperties() override;

    void SetText(const std::string& text);
    /// Nothing for an empty argument.
    void AppendText(const std::string& more);
    const std::string& GetText() const { return text; }
    float GetSize() const { return size; }
    void SetSize(float newSize);
    const std::string& GetFont() const { return fontPath; }
    /// Bakes the font at `path` (searched under the project's content, then the engine's) to the atlas
    /// cache beside it; the "Font" key is not changed.
    void SetFont(const char* path);

    /// The baked metrics (none before Construct or a font load).
    const FontInfo* GetFontInfo() const { return font; }
    /// Whether the last font load succeeded: without a font nothing is drawn.
    bool HasFont() const { return mbHasFont; }
    /// The atlas cache path the last font load used.
    const std::string& GetAtlasPath() const { return mAtlasPath; }
    float GetSpacing() const { return spacing; }

    /// The draw callback: the laid-out mesh under the owner's world matrix.
    static void DrawText(Component* component);

private:
    bool LoadTTF(const std::string& ttf, int first, int end, int width, int height, float pixelHeight, FontInfo* info,
                 const std::string& png);
    void _reload_texture(const std::string& ttf, const std::string& png);
    void ComputeTextMesh();

    void UseOwnModel();
    void ChooseFont();
    void UseAtlas(const std::string& png, const std::string& ttf, const std::vector<unsigned char>& bitmap);
    bool UseCachedAtlas(const std::string& png, bool rewritten);
    void UseBitmapTexture(const std::vector<unsigned char>& bitmap);
    void AddGlyphQuad(const GlyphRecord& g, float penX, float penY);
    bool CanDraw() const;

    FontInfo* font = nullptr;
    std::string text;
    float size = 1.0f;
    std::string fontPath = "Fonts\\Calamity-Regular.ttf";
    float spacing = 0.4f;

    std::unique_ptr<Model> mOwnModel;
    // The atlas when its cache file cannot be used: the texture lives in memory only.
    std::unique_ptr<Texture> mBakedTexture;
    std::string mAtlasPath;
    bool mbFontFromFile = false;
    bool mbHasFont = false;
};

}  // namespace Orvax::Graphics
