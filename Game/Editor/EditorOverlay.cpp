#include "EditorOverlay.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "Hotkeys.h"
#include "Picking.h"
#include "ScenePanel.h"

namespace Game {

namespace Input = Orvax::Platform::Input;

void ShareInputWithGui()
{
    if (ImGui::GetCurrentContext() == nullptr) {
        Input::SetCaptured(false, false);
        return;
    }
    const ImGuiIO& io = ImGui::GetIO();
    Input::SetCaptured(io.WantCaptureKeyboard, io.WantCaptureMouse);
}

EditorOverlay::~EditorOverlay() { ShutDownGui(); }

void EditorOverlay::BeginPlay()
{
    mTools.overlayObject = GetParent();
    mTools.contentWatch.Start(std::filesystem::current_path());  // the engine runs in the content folder
    if (ImGui::GetCurrentContext() != nullptr)
        return;  // someone else runs the GUI; draw into theirs
    SDL_Window* window = Orvax::Platform::Window::Window::GetInstance().GetHandle();
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (window == nullptr || context == nullptr)
        return;
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini beside the game
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, context);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    mOwnsGui = true;
}

void EditorOverlay::HandleHotkeys()
{
    using namespace Editor::HotkeyKeys;
    if (Input::IsKeyTriggered(PlayEdit)) {
        mTools.mode.Toggle(GetParent());
        mShown = mShown || mTools.mode.IsEditing();  // editing wants the panels
    }
    if (Input::IsKeyTriggered(HideOverlay))
        mShown = !mShown;
    if (Input::IsKeyTriggered(Reload))
        Editor::ReloadChangedContent();
    if (Input::IsKeyTriggered(ReloadModule))
        Editor::ReloadGameModule();
    if (Input::IsKeyTriggered(FullScreen))
        Editor::ToggleFullScreen();
    if (Input::IsKeyTriggered(Screenshot))
        mScreenshotWanted = true;
}

void EditorOverlay::LateTick()
{
    mTools.frames.Record(Orvax::Graphics::Frames::FrameController::GetInstance().GetFrameTime());
    HandleHotkeys();
    mTools.contentWatch.Poll();
    mTools.mode.EditFrame();
    if (mOwnsGui && mShown) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        ShareInputWithGui();
        DrawPanels();
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    } else if (mOwnsGui) {
        Input::SetCaptured(false, false);
    }
    if (mScreenshotWanted) {
        mScreenshotWanted = false;
        Editor::TakeScreenshot();  // after the panels: the picture as the window shows it
    }
}

void EditorOverlay::DrawPanels()
{
    // The scene panel last: a window that appears takes the focus, and the scene is where work starts.
    mTools.content.Draw();
    mTools.log.Draw();
    Editor::DrawScenePanel(mTools);
    if (mTools.mode.IsEditing())
        ViewMouse();
}

void EditorOverlay::ViewMouse()
{
    const ImGuiIO& io = ImGui::GetIO();
    // Over a panel the click is the panel's; with Control held it is the path editor's (adding, dragging
    // and deleting points).
    if (io.WantCaptureMouse || io.KeyCtrl)
        return;
    glm::vec2 world;
    const glm::vec2 window = Orvax::Platform::Window::Window::GetInstance().GetDimensions();
    if (!Editor::CursorToWorld({io.MousePos.x, io.MousePos.y}, window, world))
        return;
    mTools.selection.Drag(world, ImGui::IsMouseClicked(ImGuiMouseButton_Left),
                          ImGui::IsMouseDown(ImGuiMouseButton_Left));
}

void EditorOverlay::Destroy()
{
    mTools.mode.Play();  // removed while editing: the game must not stay frozen without its editor
    ShutDownGui();
}

void EditorOverlay::SerializeComponent(nlohmann::json& out) const { out["Shown"] = mShown; }

void EditorOverlay::FetchComponent(const nlohmann::json& in)
{
    if (in.contains("Shown"))
        mShown = in.at("Shown").get<bool>();
}

void EditorOverlay::ShutDownGui()
{
    // The game gets its keys and clicks back whatever happens to the GUI.
    Input::SetCaptured(false, false);
    if (!mOwnsGui)
        return;
    mOwnsGui = false;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

}  // namespace Game
