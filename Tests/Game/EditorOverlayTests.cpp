// The sample module's editor overlay on the engine's own window and GL context: picking and dragging in the
// game view, the transform fields, adding and removing components through a saved level, saving into the
// project's sources through the build's links, Play and Edit, and the GUI keeping keys and clicks from the
// game. GUI frames are real ImGui frames; where clicking through a panel would be brittle, the overlay's
// functions are driven directly.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <imgui.h>
#include <imgui_stdlib.h>
#include <nlohmann/json.hpp>

#include "Core/Runtime/EngineComponents.h"
#include "Editor/ContentBrowser.h"
#include "Editor/EditorOverlay.h"
#include "Editor/FrameGraph.h"
#include "Editor/Hotkeys.h"
#include "Editor/LevelFiles.h"
#include "Editor/LogPanel.h"
#include "Editor/ObjectInspector.h"
#include "Editor/Picking.h"
#include "Editor/SceneEdits.h"
#include "GameInput.h"
#include "Orvax.h"
#include "Support/HeadlessGui.h"
#include "Support/LogWatch.h"
#include "Support/PipelineFixture.h"
#include "Support/PngImage.h"
#include "Support/Recorder.h"
#include "Support/TempFolder.h"
#include "Support/TestGLContext.h"

using namespace Orvax;
namespace fs = std::filesystem;
namespace Editor = Game::Editor;
namespace Input = Orvax::Platform::Input;

namespace {

// The keyboard as the tests set it, indexed by key number; an unsigned char cannot index past its
// 256 entries. It lives outside the fixture because HeldKey is a plain function, and so SetUp has
// to clear it for each test.
std::array<bool, 256> gHeld{};
bool HeldKey(unsigned char key) { return gHeld[key]; }

// Reads the bytes unchanged. A file that cannot be opened gives an empty text, which ReadJson then
// turns into a parse exception, so a file that was not written fails the test.
std::string ReadText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

nlohmann::json ReadJson(const fs::path& path) { return nlohmann::json::parse(ReadText(path)); }

// Keeps the order of the saved array, which the tests compare. The object must have "Components":
// a const document may not be asked for a missing key with operator[].
std::vector<std::string> ComponentNames(const nlohmann::json& object)
{
    std::vector<std::string> names;
    for (const nlohmann::json& component : object["Components"])
        names.push_back(component["Name"].get<std::string>());
    return names;
}

// One unit of the world to one window pixel, the world origin at the window's centre.
class EditorOverlayTest : public OrvaxTest::PipelineTest {
protected:
    // The base fixture goes first, because the camera below is added to its mSpace. The content
    // folder has to exist before it becomes the project path; from then on the tests take the
    // current directory to be that folder. The camera's object comes first in the space, so a
    // test's own first object is at index 1 of a saved level.
    void SetUp() override
    {
        PipelineTest::SetUp();
        Factory::RegisterComponents();
        gHeld.fill(false);
        Input::SetKeySource(HeldKey);
        fs::create_directories(mProject.Path() / "Content");
        ResourceManager::GetInstance().SetProjectPath(mProject.File("Content").c_str());
        AddCamera(mSpace)->Update();
    }
    // Key source, capture flags and working directory belong to the process, not to the fixture.
    // The directory is left here because mProject deletes its folder afterwards, when the fixture
    // is destroyed.
    void TearDown() override
    {
        Input::SetKeySource(nullptr);
        Input::SetCaptured(false, false);
        std::filesystem::current_path(ORVAX_BIN_DIR);
    }

    GameObject* AddObject(const char* name, const glm::vec3& position, const glm::vec3& scale)
    {
        GameObject* object = mSpace->SpawnObject(name);
        object->SetPosition(position);
        object->SetScale(scale);
        return object;
    }
    // The sprite is the object's first component, so tests reach it as GetComponent(0).
    GameObject* AddSpriteObject(const char* name, const glm::vec3& position, const glm::vec3& scale)
    {
        GameObject* object = AddObject(name, position, scale);
        object->AddComp(new Graphics::RenderComp());
        return object;
    }
    // The begin-play pass runs here, so the overlay has begun play before a test draws its panels
    // or runs a frame.
    Game::EditorOverlay* AddOverlay()
    {
        auto* overlay = new Game::EditorOverlay();
        overlay->SetName("Editor Overlay");
        mSpace->SpawnObject("Editor")->AddComp(overlay);
        RunBeginPlayPass();
        return overlay;
    }
    OrvaxTest::TempFolder mProject{"overlay"};

    /// The window pixel that shows world point (x, y).
    static glm::vec2 CursorAt(float x, float y) { return {kWidth / 2.0f + x, kHeight / 2.0f - y}; }
};

}  // namespace

TEST_F(EditorOverlayTest, AClickInTheViewSelectsTheTopmostSpriteOrColliderAndADragMovesIt)
{
    // Taken as boxes of their scale around their positions, Back spans x 200 to 400 and Front x
    // 290 to 350. Front lies inside Back with a higher z, so 320 tests the order of the two and
    // 230 hits Back alone.
    GameObject* back = AddSpriteObject("Back", {300.0f, 0.0f, 0.0f}, {200.0f, 200.0f, 1.0f});
    GameObject* front = AddSpriteObject("Front", {320.0f, 0.0f, 1.0f}, {60.0f, 60.0f, 1.0f});
    GameObject* trigger = AddObject("Trigger", {300.0f, 80.0f, 2.0f}, {20.0f, 20.0f, 1.0f});
    auto* circle = new Physics::Collider();
    // The trigger has no sprite, so only its collider can be picked. The point (305, 85) is about
    // 7.1 from its centre, inside a circle 20 wide.
    circle->Shape = Physics::Circle;
    trigger->AddComp(circle);
    GameObject* hidden = AddSpriteObject("Hidden", {300.0f, -80.0f, 3.0f}, {20.0f, 20.0f, 1.0f});
    // Hidden has the highest z of all, yet a click on it must fall through to Back, since what is
    // not drawn cannot be picked.
    static_cast<Graphics::RenderComp*>(hidden->GetComponent(0))->SetRender(false);

    struct Case {
        glm::vec2 world;
        GameObject* picked;
    };
    for (const Case& c : {Case{{320.0f, 0.0f}, front}, Case{{230.0f, 0.0f}, back}, Case{{305.0f, 85.0f}, trigger},
                          Case{{300.0f, -80.0f}, back}, Case{{-300.0f, 0.0f}, nullptr}}) {
        SCOPED_TRACE(testing::Message() << "at " << c.world.x << ", " << c.world.y);
        EXPECT_EQ(Editor::PickTopmost(c.world), c.picked);
        glm::vec2 world;
        // CursorAt turns the world point into a pixel and CursorToWorld has to lead back to it.
        // Pixel y grows downwards and world y upwards, so a missed flip would show at the points
        // with y 85 and -80.
        ASSERT_TRUE(Editor::CursorToWorld(CursorAt(c.world.x, c.world.y), {kWidth, kHeight}, world));
        EXPECT_NEAR(world.x, c.world.x, 0.01f);
        EXPECT_NEAR(world.y, c.world.y, 0.01f);
    }

    // Through the overlay in a real GUI frame: pressed over the front sprite, then dragged by (40, -30).
    OrvaxTest::HeadlessGui gui;
    Game::EditorOverlay* overlay = AddOverlay();
    // The click below is meant for the editor, so the overlay is put into Edit mode first; its own
    // object is handed over with the call.
    overlay->Tools().mode.Edit(overlay->GetParent());
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(kWidth, kHeight);
    // ImGui evaluates the mouse in NewFrame, so position and button are set before it, and the
    // panels are drawn between NewFrame and Render.
    const auto frame = [&](glm::vec2 cursor, bool down) {
        io.MousePos = ImVec2(cursor.x, cursor.y);
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        overlay->DrawPanels();
        ImGui::Render();
    };
    // A frame with the button up comes first, so that the next one counts as a click. The press is
    // 10 right of and 10 above Front's centre, and that offset must hold through the drag: Front
    // ends at (320 + 40, 0 - 30) = (360, -30). Snapping its centre to the cursor would give (370,
    // -20).
    frame(CursorAt(330.0f, 10.0f), false);
    frame(CursorAt(330.0f, 10.0f), true);
    EXPECT_EQ(overlay->Tools().selection.Get(), front);
    frame(CursorAt(370.0f, -20.0f), true);
    frame(CursorAt(370.0f, -20.0f), false);
    EXPECT_NEAR(front->GetWorldPosition().x, 360.0f, 0.01f);
    EXPECT_NEAR(front->GetWorldPosition().y, -30.0f, 0.01f);
    EXPECT_FLOAT_EQ(back->GetWorldPosition().x, 300.0f) << "only the selected object moves";
}

TEST_F(EditorOverlayTest, TheTransformFieldsMoveTheObjectAndItsChildren)
{
    GameObject* parent = AddSpriteObject("Parent", {10.0f, 20.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    auto* child = new GameObject();
    child->SetName("Child");
    child->SetPosition({5.0f, 0.0f, 0.0f});
    parent->AddChild(child);

    Editor::TransformFields fields = Editor::ReadTransform(*parent);
    EXPECT_EQ(fields.position, glm::vec3(10.0f, 20.0f, 0.0f));
    OrvaxTest::HeadlessGui gui;
    gui.DrawInspector([&] { EXPECT_FALSE(Editor::DrawTransformFields(fields)) << "untouched fields change nothing"; });
    // Stands in for a user's typing: the fields are a copy, and the object changes only when
    // ApplyTransform writes them back.
    fields.position = {-100.0f, 50.0f, 2.0f};
    fields.rotation = 0.5f;
    fields.scale = {3.0f, 4.0f, 1.0f};
    Editor::ApplyTransform(*parent, fields);

    EXPECT_EQ(parent->GetWorldPosition(), glm::vec3(-100.0f, 50.0f, 2.0f));
    EXPECT_FLOAT_EQ(parent->GetWorldRotation(), 0.5f);
    EXPECT_EQ(parent->GetWorldScale(), glm::vec3(3.0f, 4.0f, 1.0f));
    // The child keeps its plain offset: -100 + 5 = -95. The parent's new rotation and its scale of
    // 3 are not expected to turn or stretch that offset.
    EXPECT_EQ(child->GetWorldPosition(), glm::vec3(-95.0f, 50.0f, 2.0f));
    EXPECT_EQ(Editor::PickTopmost({-100.0f, 50.0f}), parent) << "picked where it now stands";
}

TEST_F(EditorOverlayTest, ComponentsAddedAndRemovedByNameRoundTripThroughTheSavedLevel)
{
    const OrvaxTest::TempFolder& project = mProject;
    GameObject* object = AddObject("Wheel", {0.0f, 0.0f, 0.0f}, {10.0f, 10.0f, 1.0f});

    Component* spinner = Editor::AddComponent(*object, "Spinner");    // the module's
    Component* collider = Editor::AddComponent(*object, "Collider");  // the engine's
    // The watch starts after the two successful additions, so what it takes comes from the refused
    // name alone. A refusal answers null, logs both names and leaves the object with its two
    // components.
    OrvaxTest::LogWatch watch;
    EXPECT_EQ(Editor::AddComponent(*object, "Nobody's"), nullptr);
    EXPECT_NE(watch.Take().find("Cannot add the component \"Nobody's\" to \"Wheel\""), std::string::npos);
    ASSERT_NE(spinner, nullptr);
    ASSERT_NE(collider, nullptr);
    const std::vector<std::string> names = Factory::RegisteredNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "Spinner"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Particle Emitter"), names.end());

    const fs::path file = project.Path() / "Content/Levels/Edited.olevel";
    // Level keys use backslashes, while the file is looked for with forward slashes: SaveLevel
    // translates the key and writes below the current content folder.
    Editor::SaveLevel("Levels\\Edited.olevel");
    const nlohmann::json saved = ReadJson(file);
    // Index 0 is the camera's object from SetUp.
    const nlohmann::json& wheel = saved["Spaces"][0]["GameObjects"][1];
    EXPECT_EQ(wheel["Name"], "Wheel");
    EXPECT_EQ(ComponentNames(wheel), (std::vector<std::string>{"Spinner", "Collider"}));

    // Read back, the level gives the object both again; removed, the next save leaves the spinner out.
    World::GetInstance().ClearLevel(true);
    // The level is loaded from a copy, so saved, and the reference wheel into it, stay as they
    // were read.
    nlohmann::json level = saved;
    World::GetInstance().LoadSceneJ(level);
    // Clearing the level ended the life of the old object, so the pointers from before it may not
    // be used; the object made by the load is found by its name.
    GameObject* read = World::GetInstance().GetObjectByName("Wheel");
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetComponentCount(), 2u);
    EXPECT_NE(dynamic_cast<Physics::Collider*>(read->GetComponent(1)), nullptr);
    // Component 0 is the spinner, as the saved order shows. Removal is deferred: the component is
    // gone only after DestroyPendingRemovals, which therefore has to run before the save that
    // should leave it out.
    Editor::RemoveComponent(*read, *read->GetComponent(0));
    World::GetInstance().DestroyPendingRemovals();
    Editor::SaveLevel("Levels\\Edited.olevel");
    EXPECT_EQ(ComponentNames(ReadJson(file)["Spaces"][0]["GameObjects"][1]), (std::vector<std::string>{"Collider"}));

    Editor::RemoveObject(*read);
    World::GetInstance().DestroyPendingRemovals();
    EXPECT_EQ(World::GetInstance().GetObjectByName("Wheel"), nullptr);
}

// The build's layout: the running content folder is real, its hand-written folders and files are links.
TEST_F(EditorOverlayTest, SaveWritesTheSourceFileThroughTheBuildsLinks)
{
    OrvaxTest::TempFolder tree("overlay-links");
    const fs::path source = tree.Path() / "source/Content";
    // Two kinds of link are set up from these files: Meadow sits in a folder that is linked as a
    // whole, LoadingScreen is linked as a single file in a real folder. SourceContentFolder has to
    // find the way back to the sources from this mixture.
    tree.Write("source/Content/Levels/Meadow.olevel", "{}");
    tree.Write("source/Content/LoadingScreen.olevel", "{}");
    const fs::path running = tree.Path() / "build/Content";
    fs::create_directories(running / "Textures");
    fs::create_directory_symlink(source / "Levels", running / "Levels");
    fs::create_symlink(source / "LoadingScreen.olevel", running / "LoadingScreen.olevel");
    ResourceManager::GetInstance().SetProjectPath(running.string().c_str());
    mSpace->SetName("Saved Space");
    EXPECT_EQ(fs::canonical(Editor::SourceContentFolder(fs::current_path())), fs::canonical(source));

    // The three keys are an existing file in a linked folder, a new file in that folder, and a
    // file that is itself a link. Each save has to arrive in the source tree and still be visible
    // from the running one.
    for (const std::string key : {"Levels\\Meadow.olevel", "Levels\\New.olevel", "LoadingScreen.olevel"}) {
        SCOPED_TRACE(key);
        const std::string said = Editor::SaveLevel(key);
        const fs::path written = Editor::FileOfKey(source, key);
        EXPECT_NE(said.find(fs::canonical(written).string()), std::string::npos) << said;
        EXPECT_NE(ReadText(written).find("Saved Space"), std::string::npos);
        // The .meta file beside the level holds the bare file name and the key exactly as given,
        // backslashes included: "New" and "Levels\\New.olevel" for the second key.
        EXPECT_EQ(ReadJson(written.string() + ".meta"),
                  (nlohmann::json{{"name", written.stem().string()}, {"path", key}}));
        EXPECT_TRUE(fs::exists(running / Editor::FileOfKey("", key))) << "seen from the build as well";
    }
    // Renaming a finished file over the link would replace the link with a plain file and cut the
    // build off from its source. The next line checks that no ".saving" file stays behind either.
    EXPECT_TRUE(fs::is_symlink(running / "LoadingScreen.olevel")) << "the link stays a link";
    EXPECT_FALSE(fs::exists(running / "Levels/New.olevel.saving"));

    // The build itself is laid out so: the sample project's hand-written folders lead to the sources, the
    // ones the tools draw into are the build's own.
    const fs::path built = fs::path(ORVAX_BIN_DIR) / "Projects/Demo/Content";
    EXPECT_EQ(fs::canonical(Editor::SourceContentFolder(built)),
              fs::canonical(fs::path(ORVAX_SOURCE_DIR) / "Projects/Demo/Content"));
    EXPECT_TRUE(fs::is_symlink(built / "Levels"));
    EXPECT_TRUE(fs::is_symlink(fs::path(ORVAX_BIN_DIR) / "Config/launch.ini"));
    EXPECT_FALSE(fs::is_symlink(built / "Textures"));
    // symlink_status does not follow links, so a link to a regular file would fail here; the plain
    // status call would accept it.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(built / "Textures/Sky.png")))
        << "drawn by the build, kept out of the sources";
    EXPECT_TRUE(fs::is_symlink(built / "Textures/Sky.png.meta"));

    struct Typed {
        const char* text;
        std::optional<std::string> key;
    };
    // The extension is added only when it is missing, and the separators stay as typed. Keys that
    // could lead out of the content folder are refused: "Levels/../../x" enters one folder and
    // climbs two, ending one level above it.
    for (const Typed& t :
         {Typed{"Levels\\Mine", "Levels\\Mine.olevel"}, Typed{"Levels/Mine.olevel", "Levels/Mine.olevel"},
          Typed{"../Elsewhere.olevel", std::nullopt}, Typed{"Levels/../../x", std::nullopt},
          Typed{"/tmp/Absolute.olevel", std::nullopt}, Typed{"", std::nullopt}})
        EXPECT_EQ(Editor::LevelKeyFromInput(t.text), t.key) << t.text;
}

TEST_F(EditorOverlayTest, EditStopsTheGameAndRunsEditorTickPlayHandsItBack)
{
    OrvaxTest::Journal journal;
    GameObject* walker = AddSpriteObject("Walker", {0.0f, 0.0f, 0.0f}, {10.0f, 10.0f, 1.0f});
    walker->AddComp(new OrvaxTest::RecordingComponent(journal, "Legs"));
    auto* collider = new Physics::Collider();
    walker->AddComp(collider);
    OrvaxTest::HeadlessGui gui;
    Game::EditorOverlay* overlay = AddOverlay();
    // A reference to the live list, so the later checks see it as it is then and not as it was
    // here.
    const auto& bodies = Physics::CollisionSystem::GetInstance().dynamicColliders;
    ASSERT_EQ(std::count(bodies.begin(), bodies.end(), collider), 1);
    // Update runs before the key changes, so the step from up to down falls between it and the
    // frame that looks for F1. One call with true is thus one fresh press, and a call with false
    // has to come before the next.
    const auto frame = [&](bool f1) {
        Input::Update(1.0f / 60.0f);
        gHeld[KeyNumber(Keys::F1)] = f1;
        OrvaxTest::RunFrame();
    };

    frame(false);
    EXPECT_EQ(OrvaxTest::CountOf(journal, "Legs.Tick"), 1u);
    frame(true);  // F1: Edit, from the LateTick pass on
    EXPECT_TRUE(overlay->Tools().mode.IsEditing());
    EXPECT_TRUE(overlay->mShown) << "editing shows the panels";
    EXPECT_TRUE(bodies.empty()) << "SetIsPlaying(false) stopped the collisions";
    // The F1 frame had already run Legs.Tick when the mode changed in its LateTick pass, so
    // counting starts again here.
    journal.clear();
    frame(false);
    frame(false);
    EXPECT_EQ(OrvaxTest::CountOf(journal, "Legs.Tick"), 0u);
    EXPECT_EQ(OrvaxTest::CountOf(journal, "Legs.LateTick"), 0u);
    EXPECT_EQ(OrvaxTest::CountOf(journal, "Legs.EditorTick"), 2u);
    // Stopping the game must not take its objects out of the picture: the sprite is still listed
    // in the space's layer, and once only.
    const Graphics::LayerRecord* layer = Graphics::Pipeline::GetInstance().FindLayer(mSpace);
    ASSERT_NE(layer, nullptr) << "the stopped game is still drawn";
    EXPECT_EQ(std::count(layer->renderables.begin(), layer->renderables.end(), walker->GetComponent(0)), 1);

    frame(true);  // F1 again: Play
    EXPECT_FALSE(overlay->Tools().mode.IsEditing());
    // An exact count of 1 catches both a collider that was not put back and one that was entered
    // twice.
    EXPECT_EQ(std::count(bodies.begin(), bodies.end(), collider), 1) << "collides again, once";
    journal.clear();
    frame(false);
    EXPECT_EQ(OrvaxTest::CountOf(journal, "Legs.Tick"), 1u);
    EXPECT_EQ(OrvaxTest::CountOf(journal, "Legs.EditorTick"), 0u);
    EXPECT_TRUE(walker->IsTicking());
}

TEST_F(EditorOverlayTest, KeysTypedIntoAFieldAndClicksOnAPanelDoNotReachTheGame)
{
    OrvaxTest::HeadlessGui gui;
    ImGuiIO& io = ImGui::GetIO();
    std::string text;
    // The cursor rests at (700, 500), well outside the panel, which spans x 10 to 210 and y 10 to
    // 110, so only the keyboard can be captured. ShareInputWithGui follows NewFrame because ImGui
    // settles its capture wishes there.
    const auto frame = [&](bool field) {
        io.MousePos = ImVec2(700.0f, 500.0f);
        ImGui::NewFrame();
        Game::ShareInputWithGui();
        ImGui::SetNextWindowPos(ImVec2(10.0f, 10.0f));
        ImGui::SetNextWindowSize(ImVec2(200.0f, 100.0f));
        ImGui::Begin("Panel");
        if (field) {
            // Focus is requested only until the field is active; asking again on each frame would
            // keep restarting it.
            if (!ImGui::IsAnyItemActive())
                ImGui::SetKeyboardFocusHere();
            ImGui::InputText("Name", &text);
        }
        ImGui::End();
        ImGui::Render();
    };
    gHeld[KeyNumber(Keys::A)] = true;
    gHeld[KeyNumber(Keys::MouseLeft)] = true;
    Input::Update(1.0f / 60.0f);
    // Several frames are needed: the focus request takes effect after the frame that makes it, and
    // WantCaptureKeyboard follows in a later NewFrame.
    for (int i = 0; i < 3; ++i)
        frame(true);
    ASSERT_TRUE(io.WantCaptureKeyboard) << "the field is being typed into";
    EXPECT_TRUE(Input::IsKeyboardCaptured());
    EXPECT_FALSE(Input::IsKeyPressed(Keys::A));
    EXPECT_EQ(Game::Controls::Horizontal(), 0.0f) << "A walks left when the game sees it";
    EXPECT_TRUE(Input::IsKeyPressed(Keys::MouseLeft)) << "the cursor is not over a panel";

    // With the field no longer submitted, ImGui drops the active item and releases the keyboard
    // over the next frames. A stays held all the while and Input::Update is not called again, so
    // the -1 below shows that only the capture was hiding the key.
    for (int i = 0; i < 3; ++i)
        frame(false);
    ASSERT_FALSE(io.WantCaptureKeyboard);
    EXPECT_EQ(Game::Controls::Horizontal(), -1.0f);

    io.MousePos = ImVec2(50.0f, 50.0f);
    // ImGui finds the hovered window among those of earlier frames, so the panel is drawn twice
    // before its capture wish is read. The lambda above is no use here, since it moves the cursor
    // back to (700, 500).
    for (int i = 0; i < 2; ++i) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(10.0f, 10.0f));
        ImGui::SetNextWindowSize(ImVec2(200.0f, 100.0f));
        ImGui::Begin("Panel");
        ImGui::End();
        ImGui::Render();
    }
    // This frame exists only to refresh the capture wish and pass it on; EndFrame closes it
    // without drawing.
    ImGui::NewFrame();
    Game::ShareInputWithGui();
    ImGui::EndFrame();
    ASSERT_TRUE(io.WantCaptureMouse) << "the cursor is over the panel";
    EXPECT_FALSE(Input::IsKeyPressed(Keys::MouseLeft));
    EXPECT_TRUE(Input::IsKeyPressed(Keys::A));
}

TEST_F(EditorOverlayTest, TheContentBrowserScansOnceUntilContentIsReloadedAndListsTheLevels)
{
    OrvaxTest::TempFolder project("overlay-content");
    OrvaxTest::WriteTwoColourPng(project.File("Content/Textures/Flag.png"), 8, 8, 0xFF0000FF, 0x0000FFFF);
    project.Write("Content/Textures/Flag.png.meta", R"({"name": "Flag", "path": "Textures\\Flag.png"})");
    project.Write("Content/Levels/First.olevel", R"({"Spaces": null})");
    project.Write("Content/Levels/First.olevel.meta", R"({"name": "First", "path": "Levels\\First.olevel"})");
    ResourceManager::GetInstance().SetProjectPath(project.File("Content").c_str());

    Editor::ContentBrowser browser;
    OrvaxTest::HeadlessGui gui;
    // Five draws with one scan show that the list is kept between frames; reading the folder each
    // time would give 5.
    for (int i = 0; i < 5; ++i)
        gui.DrawInspector([&] { browser.Draw(); });
    EXPECT_EQ(browser.GetScanCount(), 1) << "no rescan while the panel stays open";
    ASSERT_EQ(browser.Levels().size(), 1u);
    EXPECT_EQ(browser.Levels()[0]->key, "Levels\\First.olevel");
    const auto flag = std::find_if(browser.Entries().begin(), browser.Entries().end(),
                                   [](const Editor::BrowserEntry& e) { return e.name == "Flag"; });
    ASSERT_NE(flag, browser.Entries().end());
    EXPECT_NE(flag->preview, nullptr) << "images come with their preview";

    // Nothing on disk has changed, yet the reload alone makes the next draw scan again, bringing
    // the count from 1 to 2.
    Editor::ReloadChangedContent();
    gui.DrawInspector([&] { browser.Draw(); });
    EXPECT_EQ(browser.GetScanCount(), 2);
}

TEST_F(EditorOverlayTest, AScreenshotIsAnOpaquePngBesideTheProject)
{
    const OrvaxTest::TempFolder& project = mProject;
    // The current directory is the Content folder, and the picture belongs one level up, beside
    // it. The rfind with position 0 below tests for a prefix: it can match only at the start of
    // the name.
    const fs::path expected = Editor::ScreenshotPath(fs::current_path());
    EXPECT_EQ(fs::canonical(expected.parent_path()), fs::canonical(project.Path()));
    EXPECT_EQ(expected.filename().string().rfind("Screenshot-", 0), 0u);
    EXPECT_EQ(expected.extension(), ".png");

    AddSpriteObject("Square", {0.0f, 0.0f, 0.0f}, {300.0f, 300.0f, 1.0f});
    // Clearing with alpha 0 leaves the area around the square transparent in the frame buffer, so
    // the picture is opaque only if the screenshot sets alpha itself.
    Graphics::CoreGraphics::GetInstance().SetClearColor({0.0f, 0.0f, 0.0f, 0.0f});
    Graphics::Pipeline::GetInstance().Render(0);
    const std::string written = Editor::TakeScreenshot();
    ASSERT_FALSE(written.empty());
    const OrvaxTest::PngImage image = OrvaxTest::LoadPng(written);
    ASSERT_EQ(image.width, kWidth);
    // Pixels are four bytes, red, green, blue, alpha, so starting at 3 and stepping by 4 visits
    // the alpha bytes alone.
    for (std::size_t alpha = 3; alpha < image.rgba.size(); alpha += 4)
        ASSERT_EQ(image.rgba[alpha], 255) << "pixel " << alpha / 4;
}

TEST(EditorLog, LinesAreFilteredBySubsystemAndLevel)
{
    struct Line {
        const char* text;
        Editor::LogLevel level;
    };
    // The level is worked out from the wording alone, as lines carry no level of their own: here
    // "Could not" and "Cannot" make errors, a skipped removal and silent audio make warnings, and
    // a report of success is information.
    for (const Line& l :
         {Line{"Could not load the sound \"x.mp3\": no such file.", Editor::LogLevel::Error},
          Line{"Cannot load the level \"Levels\\A.olevel\"", Editor::LogLevel::Error},
          Line{"Removal of object \"A\" skipped: the space does not hold it", Editor::LogLevel::Warning},
          Line{"Audio is off: no device. The game runs without sound.", Editor::LogLevel::Warning},
          Line{"Saved the level \"Levels\\A.olevel\" to /x", Editor::LogLevel::Info}})
        EXPECT_EQ(Editor::LevelOfLine(l.text), l.level) << l.text;

    Console::ConsoleD& console = Console::ConsoleD::GetInstance();
    Editor::LogPanel panel;
    console.LogFrom("Audio", "Could not load the sound \"%s\".", "Jump.mp3");
    console.LogFrom("Editor", "Saved the level");
    // Logged without a subsystem, this line is filed under "General", as the set at the end shows.
    console.Log("Removal of child \"%s\" skipped", "Leg");
    panel.SetFilter("Audio", Editor::LogLevel::Info);
    ASSERT_EQ(panel.GetShown().size(), 1u);
    // GetShown holds positions in the console's log, not texts, so the line is looked up there.
    EXPECT_EQ(console.GetLog()[panel.GetShown()[0]], "Could not load the sound \"Jump.mp3\".");
    // Without a subsystem the filter lets them all through, and the level is a minimum: the sound
    // error and the removal warning pass, the saved line does not, which makes 2.
    panel.SetFilter({}, Editor::LogLevel::Warning);
    EXPECT_EQ(panel.GetShown().size(), 2u);
    console.LogFrom("Graphics", "Shader refused: not valid");
    // Catch reads the lines logged since the last look and applies the filter already set, so the
    // count goes from 2 to 3.
    panel.Catch();
    EXPECT_EQ(panel.GetShown().size(), 3u) << "new lines are read as they come";
    EXPECT_EQ(panel.GetSubsystems(), (std::set<std::string>{"Audio", "Editor", "General", "Graphics"}));
}

TEST(EditorFrameGraph, KeepsTheLast240FrameTimes)
{
    Editor::FrameGraph graph;
    // If even one of these 60 were kept, the slowest time would be 100 ms instead of 50.
    for (int i = 0; i < 60; ++i)
        graph.Record(0.1f);  // pushed out by the 240 after them
    for (int i = 0; i < 240; ++i)
        graph.Record(i == 100 ? 0.05f : 0.01f);
    EXPECT_EQ(graph.GetCount(), 240u);
    EXPECT_FLOAT_EQ(graph.GetSlowest(), 50.0f);
    // Times go in as seconds and come out as milliseconds: 239 frames of 10 ms and one of 50 ms
    // make 2440 / 240, about 10.17.
    EXPECT_NEAR(graph.GetMean(), (239 * 10.0f + 50.0f) / 240.0f, 1e-3f);
}
