#pragma once
// What the player asks for this frame, read from the keyboard and the first gamepad alike. Keys are the
// engine's named keys; the pad arrives with the engine's dead zones applied (sticks -10..10).
namespace Game::Controls {

/// -1 (left) .. 1 (right): arrows, A/D, the left stick past its dead zone or the pad's d-pad.
float Horizontal();
/// Space or the pad's A went down this frame.
bool JumpPressed();
/// Down, S or the pad's X is held: wash ink away.
bool WashHeld();
/// Enter or the pad's A / Start went down this frame.
bool ConfirmPressed();
/// Escape or the pad's Start went down this frame.
bool PausePressed();
/// Menu steps: Up/Down, W/S, the d-pad or the stick, each once per press.
bool MenuUpPressed();
bool MenuDownPressed();
/// F3: the frame-rate readout.
bool StatsTogglePressed();

/// Called once per frame before any query: remembers the pad's buttons of the last frame for edges.
void BeginFrame();

}  // namespace Game::Controls
