#pragma once
// Keyboard, mouse and gamepad state for game code. Keys are Windows virtual-key numbers ('A' = 0x41,
// Space 0x20, left mouse button 0x01, ...). Key state is read from the system at the moment of the
// query and remembered per key, so a key that went down this frame can be told from a held one.
// The pad (controller 0) is polled once per frame. Main thread only.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "Platform/Keys.h"
#include "Platform/PadState.h"

namespace Orvax::Platform::Input {

/// Cursor in world units of the main camera; written by the render pipeline every frame.
extern glm::vec2 mousePosition;
/// Cursor in screen pixels; written by the render pipeline every frame.
extern glm::vec2 mousePositionScreen;

/// Clears the pad state, checks for a pad and reads it once. Called at start-up.
void Initialize(float frameTime);
/// Once per frame, before the window's message pump: pad connection check and read, dead zones,
/// and the key table becomes the previous frame's. frameTime is the last frame's dilated length.
void Update(float frameTime);
void Shutdown();

/// Whether the key is down now.
bool IsKeyPressed(char key);
/// True in every query of the frame in which the key is first seen down; false while it is held.
bool IsKeyTriggered(char key);
/// The same, by name: IsKeyPressed(Keys::Left).
bool IsKeyPressed(Key key);
bool IsKeyTriggered(Key key);
/// While the editor's GUI wants the keyboard or the mouse, the game must not see those keys or clicks:
/// IsKeyPressed and IsKeyTriggered then answer up for keys, or for the mouse buttons. The GUI's owner sets
/// this every frame; the key table still follows the devices, so a key held across the end of a capture
/// is not taken for a fresh press.
void SetCaptured(bool keyboard, bool mouse);
bool IsKeyboardCaptured();
bool IsMouseCaptured();
/// Whether the GUI's mouse position (the cursor in the window when no GUI runs) lies strictly inside
/// the viewport rectangle the pipeline last handed over.
bool IsMouseInsideViewport();
/// The viewport (x, y, width, height in window pixels) the cursor is measured against.
void SetViewport(const glm::vec4& viewport);
glm::vec4 GetViewport();

/// What the main camera shows: the world centre of the view and its size in world units.
struct CameraView {
    glm::vec2 centre{0.0f, 0.0f};
    glm::vec2 size{0.0f, 0.0f};
};
/// Writes mousePositionScreen and mousePosition from a cursor in window pixels. Returns false, leaving
/// mousePosition as the offset from the viewport centre in pixels (y up), when the cursor lies outside.
bool MapCursor(const glm::vec2& cursor, const CameraView& camera);
/// The cursor in pixels from the window's top-left corner, asked of the display itself rather than the
/// last mouse event, which goes stale while another window lies over ours.
glm::vec2 CursorInWindow();

/// The processed pad state (all zero while no pad is connected).
PadState GetState();
/// Whether the last connection check found the pad.
bool GetStatus();
/// Answers from the processed pad's button mask (a PadButton bit).
bool IsButtonPressed(int button);

/// Where key and pad states come from. Tests install their own; null restores the system's.
using KeySource = bool (*)(unsigned char key);
using PadSource = bool (*)(PadState& state);
void SetKeySource(KeySource source);
void SetPadSource(PadSource source);
/// The sources in use (the system's unless one was installed).
KeySource GetKeySource();
PadSource GetPadSource();

}  // namespace Orvax::Platform::Input
