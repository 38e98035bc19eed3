#include "GameInput.h"

#include <cstdint>

#include "Orvax.h"

namespace Game::Controls {

namespace Input = Orvax::Platform::Input;
namespace Pad = Orvax::Platform::PadButton;

namespace {

std::uint16_t gPrevious = 0;
std::uint16_t gCurrent = 0;
int gPreviousStickY = 0;
int gStickY = 0;

bool Key(unsigned char key) { return Input::IsKeyPressed(static_cast<char>(key)); }
bool KeyEdge(unsigned char key) { return Input::IsKeyTriggered(static_cast<char>(key)); }
bool PadHeld(std::uint16_t button) { return (gCurrent & button) != 0; }
bool PadEdge(std::uint16_t button) { return PadHeld(button) && (gPrevious & button) == 0; }

}  // namespace

void BeginFrame()
{
    const Orvax::Platform::PadState state = Input::GetState();
    gPrevious = gCurrent;
    gCurrent = state.pad.buttons;
    gPreviousStickY = gStickY;
    gStickY = state.pad.thumbLY;
}

float Horizontal()
{
    float x = 0.0f;
    if (Key(kLeft) || Key('A') || PadHeld(Pad::DpadLeft))
        x -= 1.0f;
    if (Key(kRight) || Key('D') || PadHeld(Pad::DpadRight))
        x += 1.0f;
    // The stick is already past the dead zone and scaled to -10..10.
    const float stick = Input::GetState().pad.thumbLX / 10.0f;
    if (stick != 0.0f)
        x = stick;
    return x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x);
}

bool JumpPressed() { return KeyEdge(kSpace) || PadEdge(Pad::A); }
bool WashHeld() { return Key(kDown) || Key('S') || PadHeld(Pad::X); }
bool ConfirmPressed() { return KeyEdge(kReturn) || PadEdge(Pad::A) || PadEdge(Pad::Start); }
bool PausePressed() { return KeyEdge(kEscape) || PadEdge(Pad::Start); }

bool MenuUpPressed()
{
    return KeyEdge(kUp) || KeyEdge('W') || PadEdge(Pad::DpadUp) || (gStickY >= 5 && gPreviousStickY < 5);
}

bool MenuDownPressed()
{
    return KeyEdge(kDown) || KeyEdge('S') || PadEdge(Pad::DpadDown) || (gStickY <= -5 && gPreviousStickY > -5);
}

bool StatsTogglePressed() { return KeyEdge(kF3); }
bool EditorTogglePressed() { return KeyEdge(kF1); }

}  // namespace Game::Controls
