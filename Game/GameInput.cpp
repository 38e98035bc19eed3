/*
 * Answers what the player wants by merging keyboard and pad into one result per action. The engine
 * supplies key edges itself, while pad edges come from comparing this frame's buttons and stick
 * with the last frame's, kept here in file-level variables. BeginFrame shifts them and must run
 * just once a frame: a second call would make old and new alike and lose the presses.
 */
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

using Orvax::Key;
namespace Keys = Orvax::Keys;

bool KeyHeld(Key key) { return Input::IsKeyPressed(key); }
bool KeyEdge(Key key) { return Input::IsKeyTriggered(key); }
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
    // Left and right held together cancel out to 0.
    if (KeyHeld(Keys::Left) || KeyHeld(Keys::A) || PadHeld(Pad::DpadLeft))
        x -= 1.0f;
    if (KeyHeld(Keys::Right) || KeyHeld(Keys::D) || PadHeld(Pad::DpadRight))
        x += 1.0f;
    // The stick is already past the dead zone and scaled to -10..10.
    const float stick = Input::GetState().pad.thumbLX / 10.0f;
    // A moved stick replaces the answer of the keys and the d-pad instead of adding to it.
    if (stick != 0.0f)
        x = stick;
    return x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x);
}

bool JumpPressed() { return KeyEdge(Keys::Space) || PadEdge(Pad::A); }
bool WashHeld() { return KeyHeld(Keys::Down) || KeyHeld(Keys::S) || PadHeld(Pad::X); }
bool ConfirmPressed() { return KeyEdge(Keys::Return) || PadEdge(Pad::A) || PadEdge(Pad::Start); }
bool PausePressed() { return KeyEdge(Keys::Escape) || PadEdge(Pad::Start); }

bool MenuUpPressed()
{
    // The stick counts once as it crosses 5: going from 3 to 6 is a step, from 6 to 8 is not.
    return KeyEdge(Keys::Up) || KeyEdge(Keys::W) || PadEdge(Pad::DpadUp) || (gStickY >= 5 && gPreviousStickY < 5);
}

bool MenuDownPressed()
{
    return KeyEdge(Keys::Down) || KeyEdge(Keys::S) || PadEdge(Pad::DpadDown) || (gStickY <= -5 && gPreviousStickY > -5);
}

bool StatsTogglePressed() { return KeyEdge(Keys::F3); }

}  // namespace Game::Controls
