// The content scan behind the asset picker, and the picker itself driven by simulated mouse input.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include "Assets/ContentScan.h"
#include "Assets/ResourceManager.h"
#include "Core/Runtime/EngineImporters.h"
#include "Graphics/ContentCombo.h"
#include "Support/LogWatch.h"
#include "Support/TempFolder.h"
#include "Support/TestGLContext.h"

using namespace Orvax::Assets;

namespace {

// Lays out a small project in a temporary folder, with content of several kinds and some files
// that the scan must leave out, then makes it the current directory. The tests need a GL context
// because image entries carry a preview texture.
class ContentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so nothing
        // below runs without a context.
        ASSERT_TRUE(context.Ok()) << "no GL 3.3 context (run under xvfb-run)";
        Importers::RegisterEngineImporters(Orvax::ResourceManager::GetInstance());
        OrvaxTest::WriteTwoColourPng(dir.File("Textures/Hero.png"), 2, 2, 0xFF0000FF, 0x0000FFFF);
        OrvaxTest::WriteTwoColourPng(dir.File("Textures/Tree.png"), 2, 2, 0x00FF00FF, 0x0000FFFF);
        dir.Write("Textures/Hero.png.meta", R"({"name":"Hero","path":"Textures\\Hero.png"})");
        // The name in a meta file differs from the file's own here, so the scan must take it from
        // the JSON. ImGui treats "##" in a label as the start of a hidden id, which makes this
        // name a harder case for the picker.
        dir.Write("Textures/Tree.png.meta", R"({"name":"Tree##2","path":"Textures\\Tree.png"})");
        dir.Write("Levels/Intro.olevel.meta", R"({"name":"Intro","path":"Levels\\Intro.olevel"})");
        dir.Write("Jump.mp3.meta", R"({"name":"Jump","path":"Jump.mp3"})");
        dir.Write("Room.ospace.meta", R"({"name":"Room","path":"Room.ospace"})");
        dir.Write("Hero.atlas.meta", R"({"name":"Rig","path":"Hero.atlas"})");
        dir.Write("notes.json.meta", R"({"name":"Notes","path":"notes.json"})");
        dir.Write("readme.meta", R"({"name":"Readme","path":"README"})");  // no extension: left out
        dir.Write("broken.meta", "{ nope");                                // logged, left out
        dir.Write("Code/Player.cpp", "");
        dir.Write("Code/Player.h", "");
        dir.Write("readme.txt", "");
        std::filesystem::create_directories(dir.File("Empty"));
        // The paths inside the meta files are relative, so they lead to the PNGs only while the
        // project folder is the current directory.
        std::filesystem::current_path(dir.Path());
    }

    OrvaxTest::GLContext context;
    OrvaxTest::TempFolder dir;
};

}  // namespace

TEST_F(ContentTest, ScanFindsFoldersMetaAssetsAndCode)
{
    OrvaxTest::LogWatch watch;
    ScanContent(dir.Path());
    EXPECT_NE(watch.Take().find("broken.meta"), std::string::npos);
    const auto& entries = GetContentEntries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().name, "..");
    // Keyed by name because the order of folder entries is up to the file system. Two entries of
    // one name would fold into one here, so this comparison does not detect duplicates.
    std::map<std::string, EContentKind> kinds;
    for (const ContentEntry& entry : entries)
        kinds[entry.name] = entry.kind;
    const std::map<std::string, EContentKind> expected = {
        {"..", EContentKind::folder},       {"Textures", EContentKind::folder}, {"Levels", EContentKind::folder},
        {"Code", EContentKind::folder},     {"Empty", EContentKind::folder},    {"Hero", EContentKind::image},
        {"Tree##2", EContentKind::image},   {"Intro", EContentKind::level},     {"Jump", EContentKind::audio},
        {"Room", EContentKind::space},      {"Rig", EContentKind::atlas},       {"Notes", EContentKind::other},
        {"Player.cpp", EContentKind::code}, {"Player.h", EContentKind::code},
    };
    // Comparing whole maps also proves what is absent: Readme, the broken meta file, readme.txt
    // and the bare PNG files must not appear as entries.
    EXPECT_EQ(kinds, expected);
    for (const ContentEntry& entry : entries) {
        if (entry.kind == EContentKind::image) {
            EXPECT_NE(entry.preview, nullptr) << entry.name;
        }
    }

    // Scanning a folder that does not exist must empty the list, not leave the previous scan's
    // entries in it.
    ScanContent(dir.File("nowhere"));
    EXPECT_TRUE(GetContentEntries().empty());
}

TEST_F(ContentTest, PickerListsOnlyTheExtensionAndReturnsTheClickedPath)
{
    // ImGui runs without a window or renderer here, so the test supplies what a backend would:
    // display size, frame time and a built font atlas. NewFrame asserts if the atlas has not been
    // built.
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(800, 600);
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* fontPixels = nullptr;
    int fontWidth = 0, fontHeight = 0;
    io.Fonts->GetTexDataAsRGBA32(&fontPixels, &fontWidth, &fontHeight);

    std::string selected = "none";
    bool chosen = false;
    ImRect comboRect;
    ImGuiWindow* popup = nullptr;
    // Runs one complete ImGui frame with the given mouse state. The combo reports a choice only in
    // the frame it happens, so chosen is latched with "||". The combo must stay on the left, or a
    // true value would short-circuit the call and stop drawing it. The rectangle is read straight
    // after the combo because it belongs to the last item submitted.
    auto frame = [&](ImVec2 mouse, bool down) {
        io.MousePos = mouse;
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 300));
        ImGui::Begin("Inspector");
        chosen = ContentCombo(selected, "png", "Texture") || chosen;
        comboRect = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
        ImGuiContext& g = *ImGui::GetCurrentContext();
        popup = g.OpenPopupStack.empty() ? nullptr : g.OpenPopupStack.back().Window;
        ImGui::End();
        ImGui::Render();
    };
    // The first frame keeps the mouse outside and only lays the window out, which gives comboRect
    // a position to click.
    frame(ImVec2(-1, -1), false);
    EXPECT_FALSE(chosen);
    frame(comboRect.GetCenter(), true);  // click the combo open
    frame(comboRect.GetCenter(), false);
    frame(ImVec2(-1, -1), false);
    ASSERT_NE(popup, nullptr) << "the combo did not open";
    // Two png tiles, each 52 high with ImGui's item spacing between.
    const ImVec2 start = popup->DC.CursorStartPos;
    // Aims at the middle of the second tile: one tile of 52, the spacing, then half a tile of 26.
    // With ImGui's default vertical spacing of 4 that is 82 below the first tile's top.
    const ImVec2 secondTile(start.x + 20.0f, start.y + 52.0f + ImGui::GetStyle().ItemSpacing.y + 26.0f);
    // The mouse hovers for a frame before the press, then releases on the same spot, since ImGui
    // works out hovering from frame to frame and a click needs both edges.
    frame(secondTile, false);
    frame(secondTile, true);
    frame(secondTile, false);
    // The tiles follow the scan's order, which is the file system's.
    std::vector<std::string> pngs;
    for (const ContentEntry& entry : GetContentEntries())
        if (entry.kind == EContentKind::image)
            pngs.push_back(DescribedAssetPath(entry));
    // Exactly two images are needed for index 1 to be the tile that was clicked.
    ASSERT_EQ(pngs.size(), 2u);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(selected, pngs[1]);
    ImGui::DestroyContext();
}
