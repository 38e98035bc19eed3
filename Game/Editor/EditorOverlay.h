#pragma once
// The sample module's editor, "Editor Overlay": immediate-mode panels over the running game. It sets up
// the GUI on the engine's window the first time it plays and draws after the frame's ticks. F1 switches
// between Play and Edit, F2 hides and shows the panels; its "Shown" key says whether they start shown (the
// game's levels start them hidden). While the GUI wants the keyboard or the mouse, the game sees neither.
#include <nlohmann/json.hpp>

#include "EditorTools.h"
#include "Orvax.h"

namespace Game {

struct EditorOverlay : Orvax::Component {
    ~EditorOverlay() override;
    void BeginPlay() override;
    void LateTick() override;
    void Destroy() override;
    void SerializeComponent(nlohmann::json& out) const override;
    void FetchComponent(const nlohmann::json& in) override;

    /// The editor's keys of this frame: Play/Edit, hiding, reload, full screen, screenshot.
    void HandleHotkeys();
    /// One GUI frame's worth of panels and game-view mouse, between NewFrame and Render.
    void DrawPanels();

    Editor::EditorTools& Tools() { return mTools; }

    bool mShown = true;

private:
    void ViewMouse();
    void ShutDownGui();

    Editor::EditorTools mTools;
    bool mOwnsGui = false;  ///< This overlay created the GUI context and its back-ends.
    bool mScreenshotWanted = false;
};

/// Hands the GUI's wish for the keyboard and the mouse to the engine's input, so keys typed into a field
/// and clicks on a panel do not reach the game. Called each frame after the GUI's frame began.
void ShareInputWithGui();

}  // namespace Game
