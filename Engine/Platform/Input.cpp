#include "Platform/Input.h"

#include <array>
#include <cstdint>

#include <SDL.h>
#include <imgui.h>

#include "Core/FrameController.h"
#include "Graphics/Pipeline.h"
#include "Platform/GamePad.h"
#include "Platform/VirtualKeys.h"

namespace Orvax::Platform::Input {

glm::vec2 mousePosition{0.0f, 0.0f};
glm::vec2 mousePositionScreen{0.0f, 0.0f};

namespace {

constexpr float kPadCheckSeconds = 2.0f;

struct InputState {
    std::array<std::uint8_t, 256> current{};
    std::array<std::uint8_t, 256> previous{};
    PadState raw;
    PadState processed;
    bool connected = false;
    float pollTimer = kPadCheckSeconds;  // the first check happens at once
    KeySource keys = IsVirtualKeyDown;
    PadSource pads = ReadGamepad;
};

InputState& State()
{
    static InputState state;
    return state;
}

bool QueryKey(char key)
{
    InputState& s = State();
    const auto code = static_cast<unsigned char>(key);
    const bool down = s.keys(code);
    s.current[code] = down ? 1 : 0;
    return down;
}

void CheckConnection(float seconds)
{
    InputState& s = State();
    s.pollTimer += seconds;
    if (s.pollTimer >= kPadCheckSeconds) {
        s.pollTimer -= kPadCheckSeconds;
        PadState probe;
        s.connected = s.pads(probe);
        if (s.connected)
            s.raw = probe;
    }
    if (!s.connected)
        s.raw = PadState{};
}

void ReadPad(float seconds)
{
    InputState& s = State();
    CheckConnection(seconds);
    if (s.connected && !s.pads(s.raw)) {
        s.connected = false;
        s.raw = PadState{};
    }
    s.processed = s.raw;
    if (s.connected)
        ApplyDeadZones(s.processed);
}

float DilatedFrameTime()
{
    return Graphics::Frames::FrameController::GetInstance().GetFrameTime();
}

}  // namespace

void Initialize()
{
    State().raw = PadState{};
    ReadPad(DilatedFrameTime());
}

void Update()
{
    ReadPad(DilatedFrameTime());
    InputState& s = State();
    s.previous = s.current;
}

void Shutdown() {}

bool IsKeyPressed(char key)
{
    return QueryKey(key);
}

bool IsKeyTriggered(char key)
{
    const bool down = QueryKey(key);
    return down && State().previous[static_cast<unsigned char>(key)] == 0;
}

bool IsMouseInsideViewport()
{
    glm::vec2 mouse;
    if (ImGui::GetCurrentContext() != nullptr) {
        mouse = {ImGui::GetIO().MousePos.x, ImGui::GetIO().MousePos.y};
    } else {
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        mouse = {float(x), float(y)};
    }
    const glm::vec4 viewport = Graphics::Pipeline::GetInstance().GetViewport();
    return viewport.x < mouse.x && mouse.x < viewport.x + viewport.z && viewport.y < mouse.y &&
           mouse.y < viewport.y + viewport.w;
}

PadState GetState()
{
    return State().processed;
}

bool GetStatus()
{
    return State().connected;
}

bool IsButtonPressed(int button)
{
    return (State().processed.pad.buttons & button) != 0;
}

void SetKeySource(KeySource source)
{
    State().keys = source != nullptr ? source : IsVirtualKeyDown;
}

void SetPadSource(PadSource source)
{
    State().pads = source != nullptr ? source : ReadGamepad;
}

}  // namespace Orvax::Platform::Input
