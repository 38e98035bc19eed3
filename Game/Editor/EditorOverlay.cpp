#include "EditorOverlay.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <imgui_stdlib.h>

#include "GameInput.h"
#include "Orvax.h"

namespace Game {

EditorOverlay::~EditorOverlay() { ShutDownGui(); }

void EditorOverlay::BeginPlay()
{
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

void EditorOverlay::LateTick()
{
    if (Game::Controls::EditorTogglePressed())
        mShown = !mShown;
    if (!mOwnsGui || !mShown)
        return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    DrawScenePanel();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void EditorOverlay::Destroy() { ShutDownGui(); }

void EditorOverlay::SerializeComponent(nlohmann::json& out) const { out["Shown"] = mShown; }

void EditorOverlay::FetchComponent(const nlohmann::json& in)
{
    if (in.contains("Shown"))
        mShown = in.at("Shown").get<bool>();
}

void EditorOverlay::DrawScenePanel()
{
    const Orvax::World& world = Orvax::World::GetInstance();
    ImGui::SetNextWindowPos(ImVec2(16.0f, 16.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(360.0f, 420.0f), ImGuiCond_FirstUseEver);
    ImGui::Begin("Scene");
    ImGui::InputText("Level", &mLevelPath);
    if (ImGui::Button("Save level"))
        world.SaveScene(mLevelPath.c_str());
    for (Orvax::Space* space : world.GetSpaces()) {
        ImGui::PushID(space);
        if (ImGui::TreeNode(space->GetName())) {
            if (ImGui::SmallButton("Save space"))
                world.SaveSpace(space);
            for (std::size_t i = 0; i < space->GetObjectCount(); ++i) {
                Orvax::GameObject* object = space->GetObjectById(i);
                ImGui::PushID(object);
                if (ImGui::TreeNode(object->GetName())) {
                    for (std::size_t c = 0; c < object->GetComponentCount(); ++c) {
                        Orvax::Component* component = object->GetComponent(c);
                        ImGui::PushID(component);
                        if (ImGui::CollapsingHeader(component->GetName()))
                            component->DrawProperties();
                        ImGui::PopID();
                    }
                    ImGui::TreePop();
                }
                ImGui::PopID();
            }
            ImGui::TreePop();
        }
        ImGui::PopID();
    }
    ImGui::End();
}

void EditorOverlay::ShutDownGui()
{
    if (!mOwnsGui)
        return;
    mOwnsGui = false;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

}  // namespace Game
