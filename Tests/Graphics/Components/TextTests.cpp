// Text: layout of the baked glyphs, the atlas cache beside the font, bad fonts, keys, and what is drawn.
#include <filesystem>
#include <fstream>
#include <vector>

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include "Assets/ResourceManager.h"
#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Core/Runtime/EngineComponents.h"
#include "Core/Space.h"
#include "Core/World.h"
#include "Graphics/Components/TextRenderable.h"
#include "Graphics/FontAtlas.h"
#include "Graphics/Texture.h"
#include "Platform/MessageBox.h"
#include "Support/HeadlessGui.h"
#include "Support/PipelineFixture.h"

#include <stb_image.h>
#include <stb_truetype.h>
#include <unistd.h>

#include <functional>
#include <optional>

using namespace Orvax;
using Graphics::GlyphRecord;
using Graphics::TextRenderable;
namespace fs = std::filesystem;

namespace {

// The tests read, copy and damage this installed font, so it has to exist on the machine that runs
// them.
const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Fixture for tests that lay out text and inspect the resulting mesh, the atlas file or the drawn
// frame. A glyph takes six vertices, so glyph n of a text, line feeds not counted, starts at
// vertex 6 * n.
class TextComponent : public OrvaxTest::PipelineTest {
protected:
    // Reads the keys first and sets the text afterwards, so a non-empty `text` wins over a "Text"
    // key. Pass a "Font" key to have the font in place before the component joins its object.
    TextRenderable* Attach(const std::string& text, const glm::vec3& position = {0, 0, 0},
                           const nlohmann::json& keys = nlohmann::json::object())
    {
        GameObject* object = mSpace->SpawnObject("Text");
        object->SetPosition(position);
        auto* component = new TextRenderable();
        component->FetchComponent(keys);
        component->SetText(text);  // before Construct: laid out there
        object->AddComp(component);
        return component;
    }

    // Returns the position as laid out, relative to the text's own origin. The object's position
    // is not included, so tests that look for pixels add it themselves.
    glm::vec3 VertexAt(const TextRenderable* text, std::size_t i) const
    {
        return text->GetModel()->GetVertex(i)->mPosition;
    }

    /// A copy of the engine font in a content folder of the test's own (the project's content).
    std::string ProjectFont(const std::string& name)
    {
        // Makes the temporary folder count as project content. Without this the font copied below
        // would lie outside the content folders, and no atlas file would be written beside it.
        ResourceManager::GetInstance().SetProjectPath(TempFile("").c_str());
        const std::string path = TempFile(name);
        fs::copy_file(kDejaVuSans, path, fs::copy_options::overwrite_existing);
        return path;
    }
};

// Compares two meshes vertex by vertex, positions and texture coordinates both, with exact
// equality: equal input is expected to give identical floats.
void ExpectSameMesh(const TextRenderable& a, const TextRenderable& b, const char* what)
{
    // An assertion, not an expectation: it leaves the function on unequal counts, so the loop
    // cannot index past the end of the shorter mesh.
    ASSERT_EQ(a.GetModel()->GetVertexCount(), b.GetModel()->GetVertexCount()) << what;
    for (std::size_t i = 0; i < a.GetModel()->GetVertexCount(); ++i) {
        EXPECT_EQ(a.GetModel()->GetVertex(i)->mPosition, b.GetModel()->GetVertex(i)->mPosition) << what << " " << i;
        EXPECT_EQ(a.GetModel()->GetVertex(i)->mUV, b.GetModel()->GetVertex(i)->mUV) << what << " " << i;
    }
}

}  // namespace

TEST_F(TextComponent, LayoutPlacesGlyphsByPenLineFeedAndSize)
{
    // Setting an empty text leaves the component's default, "Text", in place.
    TextRenderable* empty = Attach("");
    EXPECT_EQ(empty->GetText(), "Text");
    ASSERT_TRUE(empty->HasFont());
    const Graphics::FontInfo& font = *empty->GetFontInfo();
    EXPECT_GT(font.lineHeight, 100.0f);

    // B after a line feed: pen x back to 0, one line height lower (vertex 0 of a quad is its top left).
    TextRenderable* lines = Attach("A\nB");
    // Two glyphs of six vertices make 12; the line feed moves the pen but adds no quad. Vertex 6
    // is therefore the first one of B.
    ASSERT_EQ(lines->GetModel()->GetVertexCount(), 12u);
    const GlyphRecord& b = font.GlyphOf('B');
    EXPECT_FLOAT_EQ(VertexAt(lines, 6).x, b.x0);
    EXPECT_FLOAT_EQ(VertexAt(lines, 6).y, b.y1 - font.lineHeight);
    lines->SetSize(3.0f);
    // The size multiplies the line step as well as the glyph's own offset, so the second line
    // moves down three times as far.
    EXPECT_FLOAT_EQ(VertexAt(lines, 6).y, 3.0f * (b.y1 - font.lineHeight));

    // Size scales offsets and advances; kerning stays in baked pixels.
    const float kern = font.Kerning('A', 'V');
    // With a kerning of zero the sums below would come out right even if the layout ignored
    // kerning.
    ASSERT_NE(kern, 0.0f) << "the pair needs kerning for this check";
    const GlyphRecord& a = font.GlyphOf('A');
    const GlyphRecord& v = font.GlyphOf('V');
    TextRenderable* pair = Attach("AV");
    for (float size : {1.0f, 2.0f}) {
        pair->SetSize(size);
        EXPECT_FLOAT_EQ(VertexAt(pair, 0).x, size * a.x0) << "size " << size;
        // At size 2 the V starts at 2 * x0 + 2 * advance + kern. Doubling the kerning too would
        // miss this value, which is why one size is not enough.
        EXPECT_FLOAT_EQ(VertexAt(pair, 6).x, size * v.x0 + size * a.advance + kern) << "size " << size;
    }
}

TEST_F(TextComponent, BytesWithoutAGlyphAreLaidOutAsTheStandIn)
{
    // Nine characters, one fewer than the text under test, to show below that the last control
    // byte also takes up a quad.
    TextRenderable* reference = Attach("a?b?c?d?e");
    // The pieces are joined at run time because a hex escape swallows the hex digits after it:
    // "\xC3d" in one literal would be a single escape. The result is ten bytes, five of them
    // without a glyph.
    TextRenderable* odd = Attach(std::string("a\tb\rc") + "\xC3" + "d" + "\x7F" + "e" + "\x01");
    odd->AppendText("");  // nothing to append: the mesh stays
    TextRenderable* expected = Attach("a?b?c?d?e?");
    ExpectSameMesh(*odd, *expected, "control and UTF-8 bytes");
    // The closing 0x01 byte must add exactly one more quad, six vertices, over the nine-character
    // reference.
    EXPECT_EQ(reference->GetModel()->GetVertexCount() + 6, odd->GetModel()->GetVertexCount());
}

TEST_F(TextComponent, AtlasCacheIsWrittenBesideTheFontOnlyWhenStaleAndOnlyInsideContent)
{
    const std::string ttf = ProjectFont("X.ttf");
    const std::string png = TempFile("X.png");
    TextRenderable* first = Attach("Hi");
    first->SetFont(ttf.c_str());
    // SetFont switches the font in use but not the name that is reported; reading a "Font" key, as
    // the second component does, changes the name too.
    EXPECT_EQ(first->GetFont(), TextRenderable::kEngineFont);
    ASSERT_TRUE(fs::exists(png));
    int w = 0, h = 0, channels = 0;
    // Reads just the image header, which is enough to check the size and the single channel of the
    // baked atlas.
    ASSERT_TRUE(stbi_info(png.c_str(), &w, &h, &channels));
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 1024);
    EXPECT_EQ(channels, 1);

    // A current cache is loaded as it is, while the metrics come from the font again.
    const auto written = fs::last_write_time(png);
    TextRenderable* second = Attach("Hi", {0, 0, 0}, {{"Font", ttf}});
    EXPECT_EQ(second->GetFont(), ttf);
    // An unchanged write time shows that the existing file was used and not baked and written
    // again.
    EXPECT_EQ(fs::last_write_time(png), written);
    EXPECT_EQ(second->GetFontInfo()->lineHeight, first->GetFontInfo()->lineHeight);
    // Each component holds its own metrics record, even when the font and the values in it are the
    // same.
    EXPECT_NE(second->GetFontInfo(), first->GetFontInfo());
    ExpectSameMesh(*first, *second, "same font, same text");

    // Not the baked image, or older than the font: rebaked and rewritten.
    struct Case {
        const char* what;
        // A plain function pointer is enough, since lambdas without captures convert to one. Each
        // function damages the cache in its own way before a new component asks for it.
        void (*spoil)(const std::string& png, const std::string& ttf);
    };
    // The foreign image is written after the font was copied, so its age alone would not give it
    // away; its content has to be checked. The second case keeps a good image and makes just its
    // date wrong.
    const Case cases[] = {
        {"a foreign image",
         [](const std::string& png, const std::string&) { std::ofstream(png, std::ios::trunc) << "not a png"; }},
        {"older than the font",
         [](const std::string& png, const std::string& ttf) {
             fs::last_write_time(png, fs::last_write_time(ttf) - std::chrono::hours(1));
         }},
    };
    for (const Case& c : cases) {
        // The damage must come before the new component is attached, because reading the "Font"
        // key is what looks at the cache.
        c.spoil(png, ttf);
        TextRenderable* again = Attach("Hi", {0, 0, 0}, {{"Font", ttf}});
        ASSERT_TRUE(stbi_info(png.c_str(), &w, &h, &channels)) << c.what;
        EXPECT_EQ(channels, 1) << c.what;
        // The file must now pass the check it was made to fail, so the next use of the font can
        // take it as it is.
        EXPECT_TRUE(Graphics::IsAtlasCacheCurrent(png, ttf)) << c.what;
        EXPECT_TRUE(again->HasFont()) << c.what;
    }

    // Any other extension gets ".png" appended.
    const std::string plain = TempFile("fontfile");
    fs::copy_file(kDejaVuSans, plain);
    first->SetFont(plain.c_str());
    EXPECT_TRUE(fs::exists(plain + ".png"));
    EXPECT_EQ(first->GetAtlasPath(), plain + ".png");
}

TEST_F(TextComponent, AFontOutsideTheContentFoldersKeepsItsAtlasInMemory)
{
    // The process ID in the folder name keeps test runs at the same time from sharing, or
    // deleting, each other's files.
    const fs::path outside = fs::temp_directory_path() / ("orvax_text_outside_" + std::to_string(::getpid()));
    fs::create_directories(outside);
    const std::string ttf = (outside / "Out.ttf").string();
    fs::copy_file(kDejaVuSans, ttf, fs::copy_options::overwrite_existing);
    TextRenderable* text = Attach("Hi");
    text->SetFont(ttf.c_str());
    EXPECT_FALSE(fs::exists(outside / "Out.png"));
    EXPECT_TRUE(LogMentions("outside the engine's and the project's content folders"));
    ASSERT_NE(text->GetTexture(), nullptr);
    // The full-size texture exists although no file was written, so it was filled from the baked
    // image in memory.
    EXPECT_EQ(text->GetTexture()->GetWidth(), 1024u);
    EXPECT_TRUE(text->HasFont());
    fs::remove_all(outside);
}

TEST_F(TextComponent, BadFontFilesAreLoggedAndDrawNothing)
{
    AddCamera(mSpace);
    const std::string text = TempFile("text.ttf");
    std::ofstream(text) << "hello, not a font at all";
    const std::string truncated = TempFile("truncated.ttf");
    {
        std::ifstream source(kDejaVuSans, std::ios::binary);
        // The first 2000 bytes keep the start of the font file but cut off most of its data, so
        // the file opens like a font and fails further in.
        std::vector<char> head(2000);
        source.read(head.data(), static_cast<std::streamsize>(head.size()));
        std::ofstream(truncated, std::ios::binary).write(head.data(), static_cast<std::streamsize>(head.size()));
    }
    const std::string empty = TempFile("empty.ttf");
    // Braces are needed to create the empty file. With parentheses this line would declare a new
    // stream variable called `empty`.
    std::ofstream{empty};
    for (const std::string& bad : {TempFile("missing.ttf"), text, truncated, empty}) {
        // The component starts with the working default font, so the checks below also show that a
        // failed change removes the old glyphs and does not leave them on screen.
        TextRenderable* component = Attach("Hello");
        component->SetFont(bad.c_str());
        EXPECT_FALSE(component->HasFont()) << bad;
        EXPECT_EQ(component->GetModel()->GetVertexCount(), 0u) << bad;
        EXPECT_TRUE(LogMentions(bad)) << bad;
        // Drawing is switched on explicitly, so the black pixel is down to the empty mesh and not
        // to a disabled component.
        component->SetRender(true);
        RenderFrame();
        OrvaxTest::ExpectColour(PixelAtWorld(40, 40), 0x000000, bad.c_str());
        component->GetParent()->SetPosition({5000, 0, 0});  // out of the way of the next case
    }
}

TEST_F(TextComponent, KeysRoundTripThroughALevelFileAndAMissingFontFallsBack)
{
    Factory::RegisterComponents();
    auto object = [](const char* name, nlohmann::json component) {
        return nlohmann::json{
            {"Name", name},     {"Positionx", 0.0}, {"Positiony", 0.0},
            {"Positionz", 0.0}, {"Rotation", 0.0},  {"Scalex", 1.0},
            {"Scaley", 1.0},    {"Scalez", 1.0},    {"Components", nlohmann::json::array({component})}};
    };
    // Gives each key a value of its own, so that comparing the whole object after saving finds
    // lost, altered and added keys alike.
    const nlohmann::json kept = {{"Name", "Text"},
                                 {"Text", "Line one\nline two"},
                                 {"Font", "Fonts\\Calamity-Regular.ttf"},
                                 {"LSize", 0.5},
                                 {"Spacing", 2.0}};
    nlohmann::json level = {
        {"Spaces",
         {{{"Name", "Main Space"},
           {"GameObjects",
            {object("Kept", kept), object("Missing", {{"Name", "Text"}, {"Font", "Fonts\\Nowhere.ttf"}}),
             object("Plain", {{"Name", "Text"}})}}}}}};
    World& world = World::GetInstance();
    world.ClearLevel(true);
    world.LoadSceneJ(level);
    const std::string file = TempFile("text.olevel");
    world.SaveScene(file.c_str());
    // Clearing the world in between makes sure the second load builds its objects from the saved
    // file alone.
    world.ClearLevel(true);
    nlohmann::json reread = nlohmann::json::parse(std::ifstream(file));
    world.LoadSceneJ(reread);

    // Looks up an object's one component by its position in the saved list, in the order given
    // above: 0 is Kept, 1 is Missing, 2 is Plain.
    auto component = [&](int index) { return reread["Spaces"][0]["GameObjects"][index]["Components"][0]; };
    EXPECT_EQ(component(0), kept);
    EXPECT_EQ(component(1)["Font"], TextRenderable::kEngineFont);
    EXPECT_EQ(component(2)["Font"], TextRenderable::kEngineFont);  // never where this machine keeps it
    EXPECT_EQ(component(2)["Text"], "Text");
    EXPECT_TRUE(LogMentions("Fonts\\Nowhere.ttf"));

    // Reading keys again keeps the component's one font record.
    TextRenderable text;
    text.FetchComponent(kept);
    const Graphics::FontInfo* record = text.GetFontInfo();
    text.FetchComponent(kept);
    // Same address after a second read: the record is filled again in place, so pointers to it
    // stay valid.
    EXPECT_EQ(text.GetFontInfo(), record);
    // NaN has no form in JSON; the library would write it as null. The component must turn it into
    // 0 so that the saved level keeps a number.
    text.FetchComponent({{"LSize", std::nan("")}});
    nlohmann::json saved;
    text.SerializeComponent(saved);
    EXPECT_EQ(saved["LSize"], 0.0);
    EXPECT_THROW(text.FetchComponent({{"Text", 5}}), nlohmann::json::type_error);
}

TEST_F(TextComponent, GlyphPixelsAppearWhereTheLayoutPutsThemAndNowhereElse)
{
    AddCamera(mSpace);
    const glm::vec3 origin{-100, -40, 0};
    TextRenderable* text = Attach("I", origin);
    // Starts with the corners swapped, so the first vertex replaces both and the loop ends with
    // the bounding box of the glyph.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (std::size_t i = 0; i < text->GetModel()->GetVertexCount(); ++i) {
        lo = glm::min(lo, glm::vec2(VertexAt(text, i)) + glm::vec2(origin));
        hi = glm::max(hi, glm::vec2(VertexAt(text, i)) + glm::vec2(origin));
    }
    RenderFrame();
    const auto frame = ReadFrame();
    int inked = 0, stray = 0;
    for (int row = 0; row < kHeight; ++row)
        for (int column = 0; column < kWidth; ++column) {
            // Looks at the first byte of each four-byte pixel. Values under 40 count as
            // background, which leaves out the faintest edge pixels.
            if (frame[(static_cast<std::size_t>(row) * kWidth + column) * 4] < 40)
                continue;
            // Turns a pixel into world coordinates through its centre, with one pixel per unit and
            // the origin in the middle. Column kWidth / 2 maps to x = 0.5, and y grows with the
            // row number.
            const float x = column + 0.5f - kWidth / 2.0f, y = row + 0.5f - kHeight / 2.0f;
            // One unit of slack on each side allows for edge pixels that the box cuts through.
            const bool inside = x >= lo.x - 1 && x <= hi.x + 1 && y >= lo.y - 1 && y <= hi.y + 1;
            ++(inside ? inked : stray);
        }
    // Without a minimum of lit pixels, an empty frame would pass the stray check below.
    EXPECT_GT(inked, 500);
    EXPECT_EQ(stray, 0);
    const glm::vec2 centre = (lo + hi) / 2.0f;
    OrvaxTest::ExpectColour(PixelAtWorld(centre.x, centre.y), 0xFFFFFF, "the stem of the I");
}

TEST_F(TextComponent, TextsBeyondSixteenBitIndicesAreDrawnWhole)
{
    AddCamera(mSpace);
    // 11,000 spaces push the glyph on the next line past vertex 65,536.
    TextRenderable* text = Attach(std::string(11000, ' ') + "\nI", {-100, 300, 0});
    ASSERT_EQ(text->GetModel()->GetVertexCount(), 11001u * 6u);
    const std::size_t last = text->GetModel()->GetVertexCount() - 6;
    // Vertices 0 and 2 of a quad are opposite corners, so their average is its centre.
    const glm::vec2 centre = (glm::vec2(VertexAt(text, last)) + glm::vec2(VertexAt(text, last + 2))) / 2.0f;
    RenderFrame();
    // The object's position, (-100, 300), is added because the vertices are relative to the text.
    OrvaxTest::ExpectColour(PixelAtWorld(centre.x - 100, centre.y + 300), 0xFFFFFF, "glyph past 16-bit indices");
}

TEST_F(TextComponent, InspectorDrawsItsPanel)
{
    OrvaxTest::HeadlessGui gui;
    TextRenderable* text = Attach("Panel");
    EXPECT_GT(gui.DrawInspector([&] { text->DrawProperties(); }), 0);
}

TEST_F(TextComponent, APackingFailureIsLoggedAndShownWithoutBlocking)
{
    std::vector<Platform::MessageBoxCall> boxes;
    // Collects the message boxes in a local list instead of opening them, so the test does not
    // wait for someone to press a button.
    Platform::SetMessageBoxSink([&](const Platform::MessageBoxCall& call) { boxes.push_back(call); });
    Graphics::FontInfo* info = Graphics::AcquireFontInfo();
    std::vector<unsigned char> bitmap;
    // 156-pixel glyphs cannot all fit a 64 x 64 atlas; those that do are kept.
    EXPECT_TRUE(Graphics::BakeFontAtlas(kDejaVuSans, 32, 127, 64, 64, 156.0f, *info, bitmap));
    // Several glyphs do not fit, yet one bake must raise just one box. The assertion also guards
    // the two index accesses below.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "problem when packing font");
    EXPECT_EQ(boxes[0].caption, "");
    EXPECT_TRUE(LogMentions(kDejaVuSans));
    EXPECT_GT(info->lineHeight, 0.0f);
    // Each acquired record is handed back once the test has read its last value from it.
    Graphics::ReleaseFontInfo(info);
    // The sink refers to the local list, so it has to be removed before that list goes out of
    // scope.
    Platform::SetMessageBoxSink({});
}

namespace {

// Reads `count` bytes, at most four, with the highest byte first, as TrueType files store numbers.
// Bytes 0x12 0x34 give 0x1234. The cast to unsigned char keeps a byte such as 0xFF from being
// sign-extended over the bits already read.
std::uint32_t ReadBig(const std::string& bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The reverse of ReadBig: fills from the last byte to the first, taking the lowest eight bits each
// time. It overwrites in place and never grows the string, so the range must already exist and the
// other tables keep their offsets.
void WriteBig(std::string& bytes, std::size_t at, std::uint32_t value, int count)
{
    for (int i = count - 1; i >= 0; --i, value >>= 8)
        bytes[at + i] = static_cast<char>(value & 0xFF);
}

// Offset of a table of a single-font file.
std::size_t TableOffset(const std::string& font, const char* tag)
{
    // The number of tables is at byte 4, and their 16-byte records start at byte 12. A record
    // holds the tag, a checksum, the offset and the length, four bytes each, hence the + 8.
    for (std::uint32_t t = 0; t < ReadBig(font, 4, 2); ++t)
        if (font.compare(12 + 16 * t, 4, tag) == 0)
            return ReadBig(font, 12 + 16 * t + 8, 4);
    // Zero stands for a tag that was not found; no table can start there because the file header
    // does.
    return 0;
}

// DejaVu Sans with the loca entry of a glyph (long offsets; by default the glyph of 'A') rewritten by `damage`.
std::string DamagedDejaVu(const std::function<void(std::string& font, std::size_t glyf, std::size_t entry)>& damage,
                          std::optional<int> glyph = std::nullopt)
{
    std::ifstream in(kDejaVuSans, std::ios::binary);
    std::string font{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    stbtt_fontinfo info;
    // stb_truetype keeps a pointer to these bytes and does not copy them. The record is used for
    // the glyph lookup alone, before the bytes are changed.
    EXPECT_TRUE(stbtt_InitFont(&info, reinterpret_cast<const unsigned char*>(font.data()), 0));
    // This field of the head table is 1 when loca entries are four bytes long. The factor 4 below
    // depends on it.
    EXPECT_EQ(ReadBig(font, TableOffset(font, "head") + 50, 2), 1u) << "long loca offsets";
    const std::size_t entry =
        TableOffset(font, "loca") + 4 * std::size_t(glyph.value_or(stbtt_FindGlyphIndex(&info, 'A')));
    // The callback gets the whole font, the start of the glyph table and the place of the loca
    // entry. The entry's value counts from the start of the glyph table, so the two must be added
    // to reach an outline.
    damage(font, TableOffset(font, "glyf"), entry);
    return font;
}

}  // namespace

// stb_truetype follows a font's offsets and composite glyphs unchecked; damaged fonts must cost a log line,
// never the process.
TEST_F(TextComponent, DamagedFontsNeverCrashTheBake)
{
    // Looked up once in the undamaged font, because the composite has to name its own number as
    // its part.
    const int glyphA = [] {
        std::ifstream in(kDejaVuSans, std::ios::binary);
        std::string font{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        stbtt_fontinfo info;
        stbtt_InitFont(&info, reinterpret_cast<const unsigned char*>(font.data()), 0);
        return stbtt_FindGlyphIndex(&info, 'A');
    }();
    // A composite glyph whose only part is itself: drawing it recursed until the stack ran out. With its part
    // placed by matching points instead of an offset, stb_truetype stopped the process on an assertion.
    auto composite = [&](std::uint32_t flags, int glyph) {
        return DamagedDejaVu(
            [&](std::string& font, std::size_t glyf, std::size_t entry) {
                const std::size_t outline = glyf + ReadBig(font, entry, 4);
                WriteBig(font, outline, 0xFFFF, 2);  // numberOfContours -1: composite
                // The glyph header is 10 bytes: the contour count and four 2-byte bounds. The
                // first part follows with its flags at 10 and its glyph number at 12.
                WriteBig(font, outline + 10, flags, 2);
                WriteBig(font, outline + 12, std::uint32_t(glyph), 2);
            },
            glyph);
    };
    const std::string selfNesting = composite(0x0002, glyphA);   // byte offsets, no more parts
    const std::string pointMatched = composite(0x0000, glyphA);  // byte point numbers
    // Without a glyph count (no "maxp" table) stb_truetype takes every glyph number as valid.
    std::string noGlyphCount = selfNesting;
    // Renames the tag in the table directory and leaves the rest of the file alone, so the table's
    // data is still there but a search for it finds nothing.
    WriteBig(
        noGlyphCount,
        12 + 16 *
                 [&] {
                     // The search has no upper limit and ends because the copied font does contain
                     // this table.
                     for (std::uint32_t t = 0;; ++t)
                         if (noGlyphCount.compare(12 + 16 * t, 4, "maxp") == 0)
                             return t;
                 }(),
        0x78617870u, 4);  // "xaxp"
    // The glyph's outline placed 1.5 GB past the glyph table: read from memory that is not there.
    const std::string farAway = DamagedDejaVu([](std::string& font, std::size_t, std::size_t entry) {
        WriteBig(font, entry, 0x60000000u, 4);
        // The next entry marks the end of the glyph. Moving it along keeps a length of 0x100 = 256
        // bytes; two equal entries would mean an empty glyph, and the outline would not be read at
        // all.
        WriteBig(font, entry + 4, 0x60000100u, 4);
    });
    // A character map of format 2, which stb_truetype asserted on.
    std::string format2 = DamagedDejaVu([](std::string&, std::size_t, std::size_t) {});
    {
        stbtt_fontinfo info;
        stbtt_InitFont(&info, reinterpret_cast<const unsigned char*>(format2.data()), 0);
        // index_map is where the chosen character map starts, and its first two bytes are the
        // format number.
        WriteBig(format2, std::size_t(info.index_map), 2, 2);
    }
    // The font fuzzing found: glyph boxes turned inside out, and composites that stb_truetype cannot draw.
    std::ifstream found(ORVAX_FIXTURES_DIR "/Fonts/fuzz-inverted-glyph-box.ttf", std::ios::binary);
    const std::string fuzzed{std::istreambuf_iterator<char>(found), std::istreambuf_iterator<char>()};
    struct Case {
        const char* name;
        // A reference, so the font strings above must live until the loop has ended.
        const std::string& bytes;
        bool bakes;
    };
    // Just the far-away outline is expected to bake; the other five fonts must be refused as a
    // whole.
    for (const Case& c : {Case{"self-nesting.ttf", selfNesting, false}, Case{"point-matched.ttf", pointMatched, false},
                          Case{"cmap-format-2.ttf", format2, false}, Case{"no-glyph-count.ttf", noGlyphCount, false},
                          Case{"far-away.ttf", farAway, true}, Case{"fuzzed.ttf", fuzzed, false}}) {
        SCOPED_TRACE(c.name);
        const std::string path = (fs::temp_directory_path() / (std::to_string(getpid()) + c.name)).string();
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before the bake opens it.
        std::ofstream(path, std::ios::binary) << c.bytes;
        Graphics::FontInfo* info = Graphics::AcquireFontInfo();
        std::vector<unsigned char> bitmap;
        EXPECT_EQ(Graphics::BakeFontAtlas(path, 32, 127, 256, 256, 32.0f, *info, bitmap), c.bakes);
        if (!c.bakes) {
            EXPECT_TRUE(LogMentions(path)) << "the refusal names the file";
        }
        // Released for refused fonts as well, since the record was acquired before the outcome was
        // known.
        Graphics::ReleaseFontInfo(info);
        fs::remove(path);
    }
}
