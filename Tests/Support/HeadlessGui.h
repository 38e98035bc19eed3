#pragma once
// A GUI context with its font atlas built and no window behind it, for drawing inspector panels in tests.
#include <imgui.h>

namespace OrvaxTest {

class HeadlessGui {
public:
    HeadlessGui()
    {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(800, 600);
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    ~HeadlessGui() { ImGui::DestroyContext(); }
    HeadlessGui(const HeadlessGui&) = delete;
    HeadlessGui& operator=(const HeadlessGui&) = delete;

    /// Draws `panel` in an "Inspector" window for two frames (windows show from their second) and returns
    /// how many vertices the last frame drew.
    template <typename Panel>
    int DrawInspector(Panel&& panel)
    {
        for (int frame = 0; frame < 2; ++frame) {
            ImGui::NewFrame();
            ImGui::Begin("Inspector");
            panel();
            ImGui::End();
            ImGui::Render();
        }
        return ImGui::GetDrawData()->TotalVtxCount;
    }
};

}  // namespace OrvaxTest
