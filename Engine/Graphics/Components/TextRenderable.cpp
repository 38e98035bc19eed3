/*
 * Turns a string into a mesh of textured glyph quads and draws it blended through the pipeline. A
 * font path leads to baked glyph metrics and an atlas texture, taken from a cache file or held in
 * memory, and the mesh is then laid out from those metrics. Changes to text or size only repeat
 * the layout, while a new font repeats the whole path. FetchComponent merely stores values, so
 * they show after the next Construct or other rebuild.
 */
#include "Graphics/Components/TextRenderable.h"

#include <cmath>
#include <filesystem>

#include <imgui.h>
#include <imgui_stdlib.h>

#include "Assets/FilePath.h"
#include "Assets/ResourceManager.h"
#include "Core/GameObject.h"
#include "Graphics/GraphicsLog.h"
#include "Graphics/Pipeline.h"
#include "Graphics/ShaderProgram.h"
#include "Graphics/Texture.h"

namespace Orvax::Graphics {

namespace {

bool FileExists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(Assets::FilePath::Native(path), error);
}

// The file a font path names: as given (the project's content is the working directory), else under the
// engine's content. Empty when neither holds it.
std::string LocateFont(const std::string& path)
{
    // The project is asked first, so its file wins over an engine font of the same relative name.
    if (FileExists(path))
        return path;
    const std::string engine = ResourceManager::GetInstance().GetEnginePath() + path;
    return FileExists(engine) ? engine : std::string();
}

// The JSON library writes NaN as null, and reading that back as a float in FetchComponent would
// throw.
float FiniteOrZero(float value) { return std::isnan(value) ? 0.0f : value; }

}  // namespace

TextRenderable::TextRenderable() : RenderComp(kDefaultTexture) {}

// Returns the record taken by whichever of Construct, FetchComponent or _reload_texture first
// found font null.
TextRenderable::~TextRenderable() { ReleaseFontInfo(font); }

void TextRenderable::UseOwnModel()
{
    // A repeated Construct keeps the same model, so mModel, a plain pointer into mOwnModel, stays
    // valid.
    if (mOwnModel)
        return;
    mOwnModel = std::make_unique<Model>(Model::Triangles, Model::Fill);
    mModel = mOwnModel.get();
}

void TextRenderable::ChooseFont()
{
    // A font named by the level stays when it can be found; a saved level only ever holds the relative
    // engine-font name, never where this machine keeps the engine.
    if (!mbFontFromFile) {
        fontPath = kEngineFont;
        return;
    }
    // The lookup is only a test here: fontPath keeps its relative form, and SetFont searches again
    // for the real file.
    if (LocateFont(fontPath).empty()) {
        LogGraphicsProblem("Font \"" + fontPath +
                           "\" is in neither the project's nor the engine's content; the engine font is used");
        fontPath = kEngineFont;
    }
}

void TextRenderable::Construct()
{
    // This has to come before SetFont, because ComputeTextMesh builds nothing while the component
    // has no model of its own.
    UseOwnModel();
    Pipeline::GetInstance().AddRenderable(this);
    if (font == nullptr)
        font = AcquireFontInfo();
    ChooseFont();
    if (auto* program = static_cast<Assets::TResource<ShaderProgram>*>(
            ResourceManager::GetInstance().GetEngineResource("Shaders\\Font.shader")))
        mProgram = program->Get();
    // The placeholder is set before SetFont, whose layout then already includes it.
    if (text.empty())
        text = "Text";
    SetFont(fontPath.c_str());
}

void TextRenderable::SetFont(const char* path)
{
    // A null path is treated as an empty one. A name that cannot be located is passed on
    // unchanged, and the load then succeeds only if SharedBake returns a bake for it.
    const std::string requested = path != nullptr ? path : "";
    const std::string located = LocateFont(requested);
    const std::string ttf = located.empty() ? requested : located;
    _reload_texture(ttf, AtlasCachePathFor(ttf));
}

void TextRenderable::_reload_texture(const std::string& ttf, const std::string& png)
{
    if (font == nullptr)
        font = AcquireFontInfo();
    // The layout runs after a failed load too: mbHasFont is then false, so the old mesh is cleared
    // and the text disappears instead of staying in the previous font.
    mbHasFont =
        LoadTTF(ttf, FontInfo::kFirstChar, FontInfo::kEndChar, kAtlasSize, kAtlasSize, kBakePixelHeight, font, png);
    ComputeTextMesh();
}

bool TextRenderable::LoadTTF(const std::string& ttf, int first, int end, int width, int height, float pixelHeight,
                             FontInfo* info, const std::string& png)
{
    // SharedBake takes nothing but the font path, so a different range, atlas size or pixel height
    // could not be honoured and is refused.
    const bool standard = first == FontInfo::kFirstChar && end == FontInfo::kEndChar && width == kAtlasSize &&
                          height == kAtlasSize && pixelHeight == kBakePixelHeight;
    if (!standard) {
        LogGraphicsProblem("Font \"" + ttf + "\": only the standard atlas can be baked for a text");
        return false;
    }
    // The glyph metrics are copied into this component's own record, while the shared bitmap is
    // only read.
    const BakedFont* bake = SharedBake(ttf);
    if (bake == nullptr)
        return false;
    *info = bake->info;
    mAtlasPath = png;
    UseAtlas(png, ttf, bake->bitmap);
    return true;
}

void TextRenderable::UseAtlas(const std::string& png, const std::string& ttf, const std::vector<unsigned char>& bitmap)
{
    // The cache is only a copy of what was just baked: a current one is loaded as it is, a stale or
    // foreign one is rewritten, and where none may be written the bitmap itself becomes the texture.
    if (IsAtlasCacheCurrent(png, ttf) && UseCachedAtlas(png, false))
        return;
    // An empty problem means that writing is allowed; otherwise the write is skipped and the
    // reason goes into the log line below.
    std::string problem = AtlasCacheRefusal(png);
    if (problem.empty() && WriteAtlasCache(png, bitmap, kAtlasSize, kAtlasSize, problem) && UseCachedAtlas(png, true))
        return;
    // Still empty here, problem shows that the write succeeded and the load after it failed.
    if (problem.empty())
        problem = "the written file could not be loaded";
    LogGraphicsProblem("Font atlas \"" + png + "\" is not cached: " + problem + "; the atlas is kept in memory");
    UseBitmapTexture(bitmap);
}

bool TextRenderable::UseCachedAtlas(const std::string& png, bool rewritten)
{
    ResourceManager& resources = ResourceManager::GetInstance();
    // A record registered before the file was rewritten is reloaded, so that it takes up the new
    // pixels.
    if (rewritten && resources.IsRegistered(png.c_str()))
        resources.ReloadResource(png.c_str());
    Assets::IResource* record = resources.GetResourceOfKind(png.c_str(), "Texture");
    if (record == nullptr)
        return false;
    // The component is pointed at the new record before the in-memory texture is destroyed, so it
    // never refers to a dead one.
    SetTextureRecord(record);
    mBakedTexture.reset();
    return true;
}

void TextRenderable::UseBitmapTexture(const std::vector<unsigned char>& bitmap)
{
    // The same pixels a decoded one-channel PNG gives: grey in every colour channel, opaque.
    std::vector<unsigned char> rgba(bitmap.size() * 4);
    // A bitmap byte of 200 at index 3 fills bytes 12 to 14 with 200 and byte 15 with 255.
    for (std::size_t i = 0; i < bitmap.size(); ++i) {
        rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = bitmap[i];
        rgba[i * 4 + 3] = 255;
    }
    auto texture = std::make_unique<Texture>(kAtlasSize, kAtlasSize, std::move(rgba));
    // The new texture is set first, because the move below destroys the earlier baked one that may
    // still be in use.
    SetTexture(texture.get());
    mBakedTexture = std::move(texture);
}

void TextRenderable::AddGlyphQuad(const GlyphRecord& g, float penX, float penY)
{
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    // Glyph corners are scaled by size and then shifted by the pen: with size 2, x0 0.1 and penX
    // 3, left is 3.2.
    const float left = size * g.x0 + penX, right = size * g.x1 + penX;
    const float bottom = size * g.y0 + penY, top = size * g.y1 + penY;
    const Assembly::Vertex a({left, top, 0.0f}, {g.s0, g.t1}, white);
    const Assembly::Vertex b({left, bottom, 0.0f}, {g.s0, g.t0}, white);
    const Assembly::Vertex c({right, bottom, 0.0f}, {g.s1, g.t0}, white);
    const Assembly::Vertex d({right, top, 0.0f}, {g.s1, g.t1}, white);
    // Two triangles share the diagonal from top left to bottom right, giving six vertices per
    // glyph and no index sharing.
    for (const Assembly::Vertex* v : {&a, &b, &c, &a, &c, &d})
        mModel->AddVertex(*v);
}

void TextRenderable::ComputeTextMesh()
{
    // Before Construct the model is the shared quad, which must not be overwritten.
    if (!mOwnModel)
        return;
    // Clearing comes before the font test, so a text without a font ends up with an empty mesh.
    mModel->Clear();
    if (mbHasFont) {
        float penX = 0.0f, penY = 0.0f;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // The text is walked byte by byte, so a multi-byte UTF-8 character takes one glyph per
            // byte. The cast keeps bytes above 127 from turning negative where char is signed.
            const auto ch = static_cast<unsigned char>(text[i]);
            if (ch == '\n') {
                penX = 0.0f;
                // Y points up, so lines go downwards: with lineHeight 1.2 and size 10 the second
                // line sits at -12 and the third at -24.
                penY -= font->lineHeight * size;
                continue;
            }
            const GlyphRecord& g = font->GlyphOf(ch);
            AddGlyphQuad(g, penX, penY);
            penX += g.advance * size;
            // Kerning is in baked pixels, whatever the size; a line feed starts the pen afresh anyway.
            if (i + 1 < text.size() && text[i + 1] != '\n')
                penX += font->Kerning(ch, static_cast<unsigned char>(text[i + 1]));
        }
    }
    // An empty mesh is uploaded as well, so the GPU does not keep the previous text.
    mModel->UploadToGPU();
}

void TextRenderable::SetText(const std::string& newText)
{
    text = newText;
    ComputeTextMesh();
}

void TextRenderable::AppendText(const std::string& more)
{
    // Appending nothing skips the rebuild; any other addition lays out the whole string again.
    if (more.empty())
        return;
    text += more;
    ComputeTextMesh();
}

void TextRenderable::SetSize(float newSize)
{
    // Only the quads change: the atlas stays at kBakePixelHeight, so a larger size stretches the
    // same texels.
    size = newSize;
    ComputeTextMesh();
}

// The vertex count matters because a text that is empty or holds only line feeds has a font but no
// quads.
bool TextRenderable::CanDraw() const { return mbHasFont && HasSomethingToDraw() && mModel->GetVertexCount() > 0; }

void TextRenderable::Render()
{
    if (!CanDraw())
        return;
    // The world z goes along as the depth of the draw, and DrawText receives this component back
    // as its argument.
    Pipeline::GetInstance().SubmitDraw(GetParent()->GetWorldPosition().z, mProgram, GetTexture(), this, &DrawText);
}

void TextRenderable::DrawText(Component* component)
{
    auto* self = static_cast<TextRenderable*>(component);
    // Text, font or texture may have changed since Render submitted the draw, so the condition is
    // tested again.
    if (!self->CanDraw())
        return;
    self->mProgram->SetShaderUniform("mtxModel", self->GetParent()->ModelMatrix());
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Glyph vertices already carry final atlas coordinates, so the texture matrix is the identity.
    self->mProgram->SetShaderUniform("mtxTexture", glm::mat4(1.0f));
    // Draw picks 32-bit indices for texts beyond 65,536 vertices.
    self->mModel->Draw();
}

void TextRenderable::SerializeComponent(nlohmann::json& out) const
{
    out["Text"] = text;
    out["Font"] = fontPath;
    out["LSize"] = FiniteOrZero(size);
    out["Spacing"] = FiniteOrZero(spacing);
}

void TextRenderable::FetchComponent(const nlohmann::json& in)
{
    // One record per component for its whole life: reading a level again must not take another.
    if (font == nullptr)
        font = AcquireFontInfo();
    // An absent key leaves its field as it was, while a value of the wrong type makes the JSON
    // library throw.
    if (const auto value = in.find("Spacing"); value != in.end())
        spacing = value->get<float>();
    if (const auto value = in.find("Font"); value != in.end()) {
        fontPath = value->get<std::string>();
        // Without this flag ChooseFont would replace the path just read with the engine font.
        mbFontFromFile = true;
    }
    if (const auto value = in.find("Text"); value != in.end())
        text = value->get<std::string>();
    if (const auto value = in.find("LSize"); value != in.end())
        size = value->get<float>();
}

void TextRenderable::DrawProperties()
{
    if (ImGui::InputText("Texture", &text, ImGuiInputTextFlags_EnterReturnsTrue))
        ComputeTextMesh();
    if (ImGui::InputFloat("Size", &size, 0.0f, 0.0f, "%.3f", ImGuiInputTextFlags_CharsScientific))
        ComputeTextMesh();
    // The font is reloaded on Enter, not at each keystroke, so half-typed paths are not looked up
    // or baked.
    if (ImGui::InputText("Font", &fontPath, ImGuiInputTextFlags_EnterReturnsTrue))
        SetFont(fontPath.c_str());
}

}  // namespace Orvax::Graphics
