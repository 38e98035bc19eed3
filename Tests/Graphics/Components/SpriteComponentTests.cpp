// Sprites, sprite sheets and flip books: persisted keys, animation steps and what they draw.
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>

#include "Core/Factory.h"
#include "Core/GameMode.h"
#include "Core/GameObject.h"
#include "Core/Runtime/EngineComponents.h"
#include "Core/Space.h"
#include "Core/World.h"
#include "Graphics/Components/Atlas.h"
#include "Graphics/Components/Camera.h"
#include "Graphics/Components/FlipBook.h"
#include "Graphics/Components/RenderComp.h"
#include "Graphics/Texture.h"
#include "Support/HeadlessGui.h"
#include "Support/PipelineFixture.h"
#include "Support/TestGLContext.h"

#include <stb_image_write.h>

using namespace Orvax;
using Graphics::Atlas;
using Graphics::FlipBook;
using Graphics::RenderComp;
using Graphics::Texture;
using OrvaxTest::ExpectColour;

namespace {

// Fixture for tests that write small PNG files, hang components on objects in the inherited
// `mSpace`, and then check either the component's state or the pixels of a rendered frame.
// Expected pixels are given as 0xRRGGBB, while the image helpers take 0xRRGGBBAA, so an opaque red
// file is 0xFF0000FF and its probe is 0xFF0000.
class SpriteComponents : public OrvaxTest::PipelineTest {
protected:
    // Passing the same colour for both halves turns the two-colour writer into a one-colour one.
    // Returns the path of the 4 x 4 file, ready to use as a texture key.
    std::string Solid(const std::string& name, std::uint32_t rgba)
    {
        return OrvaxTest::WriteTwoColourPng(TempFile(name), 4, 4, rgba, rgba);
    }

    /// A 2 x 2 sheet: red, green on the top row; blue, white below.
    std::string FourCellSheet()
    {
        // Cells are listed left to right, top row first, which is the order in which the tests
        // expect atlas frames to be numbered.
        const std::uint32_t cells[4] = {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu, 0xFFFFFFFFu};
        std::vector<std::uint8_t> pixels(16 * 16 * 4);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Each cell is 8 pixels wide and high. Pixel (9, 3) gives 0 * 2 + 1 = 1, green;
                // pixel (3, 9) gives 1 * 2 + 0 = 2, blue.
                const std::uint32_t c = cells[(y / 8) * 2 + x / 8];
                // Unpacks the colour from its top byte down, so the bytes land in memory as R, G,
                // B, A. For 0x00FF00FF the shifts 24, 16, 8 and 0 yield 0, 255, 0, 255.
                for (int k = 0; k < 4; ++k)
                    pixels[static_cast<std::size_t>((y * 16 + x) * 4 + k)] = c >> (24 - 8 * k) & 0xFF;
            }
        const std::string path = TempFile("sheet.png");
        // The last argument is the row stride in bytes, 64 here. stb_image_write takes the first
        // row as the top of the picture, which keeps red and green above.
        stbi_write_png(path.c_str(), 16, 16, 4, pixels.data(), 16 * 4);
        return path;
    }

    // Returns the pointer it was given, with its own type, so a test can create, attach and
    // configure a component in one expression. Position and scale are set first, so the component
    // joins an object that is already placed.
    template <typename T>
    T* Attach(T* component, const glm::vec3& position = {0, 0, 0}, const glm::vec3& size = {100, 100, 1})
    {
        GameObject* object = mSpace->SpawnObject("Object");
        object->SetPosition(position);
        object->SetScale(size);
        object->AddComp(component);
        return component;
    }

    // Ticks the atlas and collects the starting frame plus each change of frame. Ticks without a
    // change add nothing, so the result shows the order of the frames and not how long each one
    // lasted.
    std::vector<std::uint64_t> Frames(Atlas& atlas, int ticks)
    {
        std::vector<std::uint64_t> frames{atlas.GetFrame()};
        // Speed 200 at dt 0.5: 100 progress per tick plus the extra step, so one frame every other tick.
        for (int i = 0; i < ticks; ++i) {
            atlas.Tick(0.5f);
            if (frames.back() != atlas.GetFrame())
                frames.push_back(atlas.GetFrame());
        }
        return frames;
    }
};

}  // namespace

TEST_F(SpriteComponents, SpriteKeysRoundTripAndAMissingTextureKeyKeepsTheDefault)
{
    RenderComp plain;
    nlohmann::json saved;
    plain.SerializeComponent(saved);
    // The whole object is compared, so an extra key fails here as surely as a missing one.
    EXPECT_EQ(saved, (nlohmann::json{{"Renderbool", true}, {"texture", "Textures\\Default.png"}}));
    Texture* builtIn = plain.GetTexture();
    ASSERT_NE(builtIn, nullptr);
    EXPECT_TRUE(builtIn->HasImage());

    RenderComp reread;
    reread.FetchComponent(saved);  // the default's name reads back as the same built-in texture
    EXPECT_EQ(reread.GetTexture(), builtIn);
    // With the texture key absent, the texture loaded before must stay while the render flag still
    // changes.
    reread.FetchComponent({{"Renderbool", false}});
    EXPECT_EQ(reread.GetTexture(), builtIn);
    EXPECT_FALSE(reread.GetRender());

    const std::string red = Solid("red.png", 0xFF0000FFu);
    reread.FetchComponent({{"texture", red}});
    // Compares characters; an equality check on two C strings would compare their addresses.
    EXPECT_STREQ(reread.GetTextureName(), red.c_str());
    EXPECT_NE(reread.GetTexture(), builtIn);
    // A number under a string key must raise the JSON library's type error instead of being
    // converted.
    EXPECT_THROW(reread.FetchComponent({{"texture", 5}}), nlohmann::json::type_error);
}

TEST_F(SpriteComponents, RenderOffKeepsTheSpriteRegisteredButDrawsNothing)
{
    AddCamera(mSpace);
    RenderComp* sprite = AddSprite(mSpace, Solid("r.png", 0xFF0000FFu), {0, 0, 0}, {100, 100, 1});
    sprite->SetRender(false);
    RenderFrame();
    ExpectColour(PixelAtWorld(0, 0), 0x000000, "render off");
    // Switching the same sprite back on shows that the black pixel came from the flag and not from
    // a badly placed sprite or camera.
    sprite->SetRender(true);
    RenderFrame();
    ExpectColour(PixelAtWorld(0, 0), 0xFF0000, "render on");
}

TEST_F(SpriteComponents, AtlasCellTransformAndSteppingOrders)
{
    Atlas atlas;
    atlas.SetGrid(2, 2);
    // Frame 3 of a 2 x 2 grid is column 3 % 2 = 1 and row 3 / 2 = 1, so both offsets are 1/2. glm
    // stores columns first: m[3] is the translation and the diagonal holds the scale of one cell.
    atlas.SetAnimationFrame(3);
    const glm::mat4& m = atlas.GetTextureTransform();
    EXPECT_FLOAT_EQ(m[3][0], 0.5f);
    EXPECT_FLOAT_EQ(m[3][1], 0.5f);
    EXPECT_FLOAT_EQ(m[0][0], 0.5f);
    EXPECT_FLOAT_EQ(m[1][1], 0.5f);

    struct Case {
        bool loop, pingPong;
        std::vector<std::uint64_t> frames;
    };
    // Ping-pong turns round at 3 and at 0 without showing an end frame twice, a plain loop jumps
    // from 3 to 0, and with both off the sequence ends at 3.
    const Case cases[] = {
        {true, true, {0, 1, 2, 3, 2, 1, 0, 1, 2}},
        {true, false, {0, 1, 2, 3, 0, 1, 2, 3, 0}},
        {false, false, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        Atlas sheet;
        sheet.SetGrid(4, 1);
        sheet.SetAnimationSpeed(200.0f);
        sheet.SetLoop(c.loop);
        // The setter is called just for the ping-pong case; the other two rely on the mode being
        // off by default.
        if (c.pingPong)
            sheet.SetPingPong(true);
        // One change every other tick makes about 20 changes in 40 ticks, well over the nine
        // entries of the longest expected list.
        auto frames = Frames(sheet, 40);
        // Cuts a long recording down to the expected length. Taking the smaller size matters: a
        // short recording would otherwise be padded with zeros, which are valid frame numbers.
        frames.resize(std::min(frames.size(), c.frames.size()));
        EXPECT_EQ(frames, c.frames) << "loop " << c.loop << " ping-pong " << c.pingPong;
    }

    Atlas single;
    single.SetGrid(1, 1);
    single.SetPingPong(true);
    single.SetAnimationSpeed(200.0f);
    EXPECT_EQ(Frames(single, 10), std::vector<std::uint64_t>{0});  // a one-cell sheet stays on its cell
}

TEST_F(SpriteComponents, AtlasKeysKeepTextureLoopAndPingPong)
{
    const std::string sheet = FourCellSheet();
    Atlas atlas;
    atlas.ChangeTexture(sheet.c_str());
    atlas.SetGrid(2, 2);
    atlas.SetPingPong(true);
    atlas.SetLoop(false);
    nlohmann::json saved;
    atlas.SerializeComponent(saved);
    EXPECT_EQ(saved.at("texture"), sheet);
    EXPECT_EQ(saved.at("Loop"), false);
    EXPECT_EQ(saved.at("PingPong"), true);

    Atlas reread;
    reread.FetchComponent(saved);
    EXPECT_STREQ(reread.GetTextureName(), sheet.c_str());
    // Both components name the same path and must end up with the same texture object, not two
    // copies of the image.
    EXPECT_EQ(reread.GetTexture(), atlas.GetTexture());
    EXPECT_FALSE(reread.GetLoop());
    EXPECT_TRUE(reread.GetPingPong());
    // The count is not stored under a checked key; it follows from the grid, 2 columns times 2
    // rows.
    EXPECT_EQ(reread.GetFrameCount(), 4u);

    saved.erase("PingPong");
    saved.erase("texture");
    // A negative column count cannot describe a grid; reading it must give 1, so the cell width
    // stays usable.
    saved["Columns"] = -3;
    Atlas older;
    older.FetchComponent(saved);  // files written before these keys existed still read
    EXPECT_FALSE(older.GetPingPong());
    EXPECT_EQ(older.GetColumns(), 1);
    // Unlike the ping-pong and texture keys, the row count is required, and reading without it
    // throws.
    saved.erase("Rows");
    EXPECT_THROW(older.FetchComponent(saved), nlohmann::json::exception);
}

TEST_F(SpriteComponents, AtlasDrawsItsCellCountingRowsFromTheTopOnItsFirstFrame)
{
    AddCamera(mSpace);
    const std::string sheet = FourCellSheet();
    struct Case {
        std::uint64_t frame;
        std::uint32_t rgb;
    };
    const Case cases[] = {{0, 0xFF0000}, {1, 0x00FF00}, {2, 0x0000FF}, {3, 0xFFFFFF}};
    // Objects 100 units wide stand 300 apart, at -600, -300, 0 and 300, so no sheet reaches into
    // its neighbour's probe.
    float x = -600.0f;
    for (const Case& c : cases) {
        Atlas* atlas = Attach(new Atlas(), {x, 0, 0});
        atlas->ChangeTexture(sheet.c_str());
        atlas->SetGrid(2, 2);
        atlas->SetAnimationFrame(c.frame);
        x += 300.0f;
    }
    RenderFrame();  // the very first frame: nothing set the camera matrix before
    // Starts again from the same place with the same step, so each probe hits the middle of the
    // atlas made for that case.
    x = -600.0f;
    for (const Case& c : cases) {
        ExpectColour(PixelAtWorld(x, 0), c.rgb, ("frame " + std::to_string(c.frame)).c_str());
        x += 300.0f;
    }
}

TEST_F(SpriteComponents, FlipBookKeysAndPlayback)
{
    const std::string a = Solid("a.png", 0xFF0000FFu);
    const std::string b = Solid("b.png", 0x00FF00FFu);
    FlipBook book;
    book.mAnimSpeed = 3.0f;
    book.mbAnimLoop = false;
    book.AddFrame(a);
    book.AddFrame(b);
    nlohmann::json saved;
    book.SerializeComponent(saved);
    // The array must hold the paths in the order they were added, since that order is the playback
    // order.
    EXPECT_EQ(saved.at("Textures"), (nlohmann::json{a, b}));

    FlipBook reread;
    reread.FetchComponent(saved);
    ASSERT_EQ(reread.mFrames.size(), 2u);
    EXPECT_EQ(reread.mAnimSpeed, 3.0f);
    EXPECT_FALSE(reread.mbAnimLoop);
    EXPECT_TRUE(reread.mbAnimPlaying);
    Texture* first = reread.GetTexture();
    // The first frame has to be on show straight after reading, before any tick has run.
    EXPECT_EQ(first, reread.mFrames[0].texture->Get());

    // Loop off: each frame once (0.1 s apiece), then playing stops on the last frame.
    reread.Tick(0.05f);
    EXPECT_EQ(reread.mIndex, 0u);
    // Time adds up across ticks: 0.05 + 0.06 = 0.11 s, just past the 0.1 s of the first frame.
    reread.Tick(0.06f);
    EXPECT_EQ(reread.mIndex, 1u);
    EXPECT_EQ(reread.GetTexture(), reread.mFrames[1].texture->Get());
    // Another 0.11 s uses up the second frame. With no loop the index must stay at 1, still a
    // valid position in the two-entry list.
    reread.Tick(0.11f);
    EXPECT_FALSE(reread.mbAnimPlaying);
    EXPECT_EQ(reread.mIndex, 1u);

    FlipBook empty;
    empty.FetchComponent({{"mAnimSpeed", 1.0}, {"mbAnimLoop", true}, {"mbAnimPlaying", true}});
    nlohmann::json emptySaved;
    empty.SerializeComponent(emptySaved);
    // A book without frames leaves the key out altogether, and the read above shows that its
    // absence is accepted.
    EXPECT_FALSE(emptySaved.contains("Textures"));
    // With no frames, a tick longer than 0.1 s must still finish, and it counts as one completed
    // loop.
    empty.Tick(0.2f);
    EXPECT_TRUE(empty.mbLooped);
    EXPECT_NE(empty.GetTexture(), nullptr);  // keeps the sprite's own texture
    // One bad entry is enough: the valid path before the number does not save the list from the
    // type error.
    EXPECT_THROW(empty.FetchComponent(
                     {{"mAnimSpeed", 1.0}, {"mbAnimLoop", true}, {"mbAnimPlaying", true}, {"Textures", {a, 3}}}),
                 nlohmann::json::type_error);
}

TEST_F(SpriteComponents, LevelFilesBuildGraphicsComponentsByName)
{
    // The level refers to its components by name, so the names have to be registered before the
    // scene is loaded.
    Factory::RegisterComponents();
    const std::string sheet = FourCellSheet();
    // Builds the JSON of one object carrying one component. The explicit array call keeps that
    // single component wrapped in a list, which a brace initialiser alone does not make clear.
    auto object = [](const char* name, float x, nlohmann::json component) {
        return nlohmann::json{{"Name", name},     {"Movility", 0},
                              {"Positionx", x},   {"Positiony", 0.0},
                              {"Positionz", 0.0}, {"Rotation", 0.0},
                              {"Scalex", 100.0},  {"Scaley", 100.0},
                              {"Scalez", 1.0},    {"Components", nlohmann::json::array({component})}};
    };
    nlohmann::json level = {{"Spaces",
                             {{{"Name", "Main Space"},
                               {"GameObjects",
                                {object("Eye", 0,
                                        {{"Name", "Camera"},
                                         {"WorldCamera", true},
                                         {"CameraZoom", 112.0},
                                         {"AspectX", 16.0},
                                         {"AspectY", 9.0}}),
                                 object("Plain", -300, {{"Name", "Renderable"}, {"Renderbool", true}}),
                                 object("Sheet", 0,
                                        {{"Name", "Texture Atlas"},
                                         {"texture", sheet},
                                         {"AnimationSpeed", 0.0},
                                         {"PlayonLaunch", false},
                                         {"Columns", 2},
                                         {"Rows", 2},
                                         {"Loop", true}}),
                                 object("Book", 300,
                                        {{"Name", "FlipBook"},
                                         {"mAnimSpeed", 1.0},
                                         {"mbAnimLoop", true},
                                         {"mbAnimPlaying", true},
                                         {"Textures", {Solid("g.png", 0x00FF00FFu)}}})}}}}}};
    World::GetInstance().ClearLevel(true);
    World::GetInstance().LoadSceneJ(level);
    // Stops the test if the level's camera did not become the active one, because the pixel checks
    // below depend on it.
    ASSERT_NE(GameMode::GetInstance().GetCamera(), nullptr);
    RenderFrame();
    // The three probes sit at the Positionx values given to the objects in the level.
    ExpectColour(PixelAtWorld(-300, 0), 0xFFFFFF, "sprite without a texture key: the built-in default");
    ExpectColour(PixelAtWorld(0, 0), 0xFF0000, "sheet cell 0");
    ExpectColour(PixelAtWorld(300, 0), 0x00FF00, "flip book's first frame");
}

TEST_F(SpriteComponents, InspectorsDrawTheirPanels)
{
    OrvaxTest::HeadlessGui gui;
    Graphics::Camera* camera = AddCamera(mSpace);
    RenderComp* sprite = AddSprite(mSpace, Solid("i.png", 0xFF0000FFu), {0, 0, 0}, {10, 10, 1});
    Atlas* atlas = Attach(new Atlas());
    FlipBook* book = Attach(new FlipBook());
    book->AddFrame(Solid("f.png", 0x00FF00FFu));
    EXPECT_GT(gui.DrawInspector([&] {
        for (Component* component : std::initializer_list<Component*>{camera, sprite, atlas, book}) {
            // The panels share one window and may use equal labels. Pushing the component's
            // address gives each its own ID scope, so ImGui does not confuse their widgets.
            ImGui::PushID(component);
            component->DrawProperties();
            ImGui::PopID();
        }
    }),
              0);
}

TEST_F(SpriteComponents, EmptyPartsOfASheetShowWhatIsDrawnBehindThem)
{
    AddCamera(mSpace);
    // A sheet whose top half is fully transparent, nearer the viewer than a green sprite behind it.
    const std::string sheet = OrvaxTest::WriteTwoColourPng(TempFile("half-empty.png"), 8, 8, 0x00000000u, 0xFF0000FFu);
    AddSprite(mSpace, Solid("green.png", 0x00FF00FFu), {0, 0, 0}, {200, 200, 1});
    Atlas* atlas = Attach(new Atlas(), {0, 0, 1}, {200, 200, 1});
    atlas->ChangeTexture(sheet.c_str());
    // A single cell makes the atlas show the whole picture, transparent and red halves together.
    atlas->SetGrid(1, 1);
    atlas->SetAnimationFrame(0);
    RenderFrame();
    // Both objects span y from -100 to 100, so 50 and -50 are the middles of the sheet's upper and
    // lower halves.
    ExpectColour(PixelAtWorld(0, 50), 0x00FF00, "behind the sheet's empty half");
    ExpectColour(PixelAtWorld(0, -50), 0xFF0000, "the sheet's own half");
}
