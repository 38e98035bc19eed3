/*
 * Answers key, mouse and pad queries from one shared InputState. A key is read from its source
 * when it is asked about, and the answer is stored in the current table, which Update copies to
 * the previous one; a press is fresh when the key is down now but was up there. A key nobody asks
 * about keeps its last stored state. The pad is read in Initialize and Update, and the getters
 * return that processed copy. Cursor mapping uses a separately stored viewport rectangle.
 */
#include "Platform/Input.h"

#include <cmath>

#include <array>
#include <cstdint>

#include <SDL.h>
#include <imgui.h>

#include "Platform/GamePad.h"
#include "Platform/VirtualKeys.h"
#include "Platform/Window.h"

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
    bool keyboardCaptured = false;
    bool mouseCaptured = false;
};

// Built on first use, so the state is ready even for a call made during static initialisation.
InputState& State()
{
    static InputState state;
    return state;
}

bool IsMouseButton(unsigned char code)
{
    return code == KeyNumber(Keys::MouseLeft) || code == KeyNumber(Keys::MouseRight) ||
           code == KeyNumber(Keys::MouseMiddle) || code == KeyNumber(Keys::MouseX1) || code == KeyNumber(Keys::MouseX2);
}

bool HiddenByCapture(unsigned char code)
{
    const InputState& s = State();
    return IsMouseButton(code) ? s.mouseCaptured : s.keyboardCaptured;
}

bool QueryKey(char key)
{
    InputState& s = State();
    // Numbers above 0x7F, such as 0xBA, can arrive as negative chars; the cast brings them back to
    // 0..255 so they can index the tables.
    const auto code = static_cast<unsigned char>(key);
    const bool down = s.keys(code);
    // Stored before the capture is applied, so the table holds the device's state and not the
    // answer given.
    s.current[code] = down ? 1 : 0;
    return down && !HiddenByCapture(code);
}

void CheckConnection(float seconds)
{
    InputState& s = State();
    s.pollTimer += seconds;
    if (s.pollTimer >= kPadCheckSeconds) {
        // Subtracting keeps the overshoot: a timer at 2.5 s goes on from 0.5 s.
        s.pollTimer -= kPadCheckSeconds;
        PadState probe;
        // Read into a separate probe, so raw is replaced only when the read succeeds.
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
    // A lost pad is noticed on the next read, but a new one only at the next timed check.
    if (s.connected && !s.pads(s.raw)) {
        s.connected = false;
        s.raw = PadState{};
    }
    // Dead zones are applied to a copy, so raw keeps the values as they were read.
    s.processed = s.raw;
    if (s.connected)
        ApplyDeadZones(s.processed);
}

glm::vec4& Viewport()
{
    static glm::vec4 viewport{0.0f, 0.0f, 1920.0f, 1080.0f};
    return viewport;
}

}  // namespace

void Initialize(float frameTime)
{
    State().raw = PadState{};
    ReadPad(frameTime);
}

void Update(float frameTime)
{
    ReadPad(frameTime);
    InputState& s = State();
    // Queries after this compare with what was stored before it. Calling it twice in a frame would
    // make a fresh press look held.
    s.previous = s.current;
}

void Shutdown() {}

bool IsKeyPressed(char key) { return QueryKey(key); }

bool IsKeyTriggered(char key)
{
    const bool down = QueryKey(key);
    // Only Update changes the previous table, so repeated queries within a frame agree.
    return down && State().previous[static_cast<unsigned char>(key)] == 0;
}

bool IsKeyPressed(Key key) { return IsKeyPressed(static_cast<char>(KeyNumber(key))); }

bool IsKeyTriggered(Key key) { return IsKeyTriggered(static_cast<char>(KeyNumber(key))); }

void SetCaptured(bool keyboard, bool mouse)
{
    State().keyboardCaptured = keyboard;
    State().mouseCaptured = mouse;
}

bool IsKeyboardCaptured() { return State().keyboardCaptured; }

bool IsMouseCaptured() { return State().mouseCaptured; }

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
    const glm::vec4 viewport = Viewport();
    return viewport.x < mouse.x && mouse.x < viewport.x + viewport.z && viewport.y < mouse.y &&
           mouse.y < viewport.y + viewport.w;
}

void SetViewport(const glm::vec4& viewport) { Viewport() = viewport; }

glm::vec4 GetViewport() { return Viewport(); }

bool MapCursor(const glm::vec2& cursor, const CameraView& camera)
{
    const glm::vec4 viewport = Viewport();
    mousePositionScreen = cursor;
    const float width = viewport.z;
    const float height = viewport.w;
    const float dx = cursor.x - (viewport.x + width / 2.0f);
    // Window y grows downwards and world y upwards, hence the sign.
    const float dy = -(cursor.y - (viewport.y + height / 2.0f));
    mousePosition = {dx, dy};
    // Half the size is the distance from the centre to an edge, and a cursor exactly on the edge
    // still counts as inside.
    if (std::abs(dx / width) > 0.5f || std::abs(dy / height) > 0.5f)
        return false;
    // In a 1920 x 1080 viewport at the origin, cursor (1440, 270) is offset by (480, 270), a
    // quarter of each side; a 16 x 9 view centred on 0 gives (4, 2.25).
    mousePosition = {dx / width * camera.size.x + camera.centre.x, dy / height * camera.size.y + camera.centre.y};
    return true;
}

glm::vec2 CursorInWindow()
{
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    int left = 0;
    int top = 0;
    // Without a window the origin stays 0, and the result is in desktop coordinates.
    if (SDL_Window* window = Window::Window::GetInstance().GetHandle())
        SDL_GetWindowPosition(window, &left, &top);
    return {static_cast<float>(x - left), static_cast<float>(y - top)};
}

PadState GetState() { return State().processed; }

bool GetStatus() { return State().connected; }

// With several bits in the argument, one pressed button among them is enough.
bool IsButtonPressed(int button) { return (State().processed.pad.buttons & button) != 0; }

void SetKeySource(KeySource source) { State().keys = source != nullptr ? source : IsVirtualKeyDown; }

void SetPadSource(PadSource source) { State().pads = source != nullptr ? source : ReadGamepad; }

KeySource GetKeySource() { return State().keys; }

PadSource GetPadSource() { return State().pads; }

}  // namespace Orvax::Platform::Input
