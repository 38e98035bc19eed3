/*
 * Keeps one SDL controller open between calls and turns its buttons and axes into a PadState. Each
 * read first makes sure a controller is attached, then builds a fresh pad, compares it with the
 * previous one and copies it out. The open controller, the last pad and the packet number are
 * shared by all callers.
 */
#include "Platform/GamePad.h"

#include <SDL.h>

namespace Orvax::Platform {

namespace {

SDL_GameController* gController = nullptr;
// Goes up only when a read differs from the one before, so an unchanged number means that nothing
// on the pad moved.
std::uint32_t gPacket = 0;
Gamepad gLastPad;

// Opens controller 0 the first time one is there, and again after it was unplugged.
SDL_GameController* Controller()
{
    if (gController != nullptr && SDL_GameControllerGetAttached(gController))
        return gController;
    // The handle of an unplugged controller stays dead, so it is closed before another one is
    // looked for.
    if (gController != nullptr) {
        SDL_GameControllerClose(gController);
        gController = nullptr;
    }
    // The subsystem is started on first need. If that fails, the caller gets null and the next
    // call tries again.
    if ((SDL_WasInit(SDL_INIT_GAMECONTROLLER) & SDL_INIT_GAMECONTROLLER) == 0 &&
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return nullptr;
    // Reached only while no controller is open; later values of an open one are refreshed by SDL's
    // event pumping.
    SDL_GameControllerUpdate();
    if (SDL_NumJoysticks() > 0 && SDL_IsGameController(0))
        gController = SDL_GameControllerOpen(0);
    return gController;
}

std::int16_t UpAxis(Sint16 sdlDown)
{
    // SDL's y grows downwards; the pad's grows upwards (and -(-32768) does not fit).
    return sdlDown == -32768 ? 32767 : static_cast<std::int16_t>(-sdlDown);
}

// Scales 0..32767 to 0..255, rounding down: 16384 gives 127 and 32767 gives 255. Negative values
// become 0.
std::uint8_t Trigger(Sint16 value) { return static_cast<std::uint8_t>(value <= 0 ? 0 : value * 255 / 32767); }

}  // namespace

bool ReadGamepad(PadState& state)
{
    SDL_GameController* controller = Controller();
    if (controller == nullptr)
        return false;
    struct ButtonBit {
        SDL_GameControllerButton button;
        std::uint16_t bit;
    };
    static const ButtonBit bits[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DpadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpadRight},
        {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
        {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadButton::LeftThumb},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadButton::RightThumb},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
        {SDL_CONTROLLER_BUTTON_A, PadButton::A},
        {SDL_CONTROLLER_BUTTON_B, PadButton::B},
        {SDL_CONTROLLER_BUTTON_X, PadButton::X},
        {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
    };
    Gamepad pad;
    // Buttons are translated one by one because SDL numbers them differently from the bits of the
    // pad mask.
    for (const ButtonBit& b : bits)
        if (SDL_GameControllerGetButton(controller, b.button))
            pad.buttons |= b.bit;
    pad.leftTrigger = Trigger(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    pad.rightTrigger = Trigger(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    pad.thumbLX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    pad.thumbLY = UpAxis(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
    pad.thumbRX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX);
    pad.thumbRY = UpAxis(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTY));
    // The comparison is made on unfiltered values, so even slight stick jitter counts as a change.
    const bool changed = pad.buttons != gLastPad.buttons || pad.leftTrigger != gLastPad.leftTrigger ||
                         pad.rightTrigger != gLastPad.rightTrigger || pad.thumbLX != gLastPad.thumbLX ||
                         pad.thumbLY != gLastPad.thumbLY || pad.thumbRX != gLastPad.thumbRX ||
                         pad.thumbRY != gLastPad.thumbRY;
    if (changed)
        ++gPacket;
    // Stored after the comparison; the other way round, no change would ever be found.
    gLastPad = pad;
    state.packetNumber = gPacket;
    state.pad = pad;
    return true;
}

}  // namespace Orvax::Platform
