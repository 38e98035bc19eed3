/*
 * Plays the game from a text script by standing in for the keyboard and pad.
 * InstallFromEnvironment parses the script once and hands the input layer two sources that read
 * the shared gScript; Step lets taps run out and then carries out commands that change those keys
 * and pad values. A command that is not done keeps its place and is tried again in the next Step,
 * so the frame counts hold only if Step runs once a frame. A capture is only noted during Step and
 * written by AfterFrame, which has to follow in the same frame for the picture to match.
 */
#include "ScriptedPlayer.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Flow.h"
#include "FrameCapture.h"
#include "GameInput.h"
#include "Orvax.h"
#include "Session.h"

namespace Game::ScriptedPlayer {

namespace {

namespace Keys = Orvax::Keys;
using Orvax::KeyNumber;

namespace Pad = Orvax::Platform::PadButton;

// The word after the verb is kept both as text and as a number, NAN when it is not one, and each
// verb reads the form it needs.
struct Command {
    std::string verb;
    std::string text;
    float number = 0.0f;
    int line = 0;
};

// Counted down at the start of each later Step: a key tapped in frame 10 is down in frames 10, 11
// and 12 and up in 13.
constexpr int kTapFrames = 3;
constexpr int kTimeoutFrames = 60 * 40;  // a wait that lasts longer is logged and given up

struct Script {
    std::vector<Command> commands;
    std::size_t next = 0;
    int frames = 0;  ///< Frames spent on the current command.
    std::array<bool, 256> keys{};
    std::map<unsigned char, int> releases;  ///< Tapped keys and the frames they stay down.
    Orvax::Platform::PadState pad;
    int padRelease = 0;
    std::string capture;
    float direction = 1.0f;  ///< Of the walk under way.
    std::string walkLevel;   ///< The level it began in.
    bool active = false;
};

Script gScript;

bool KeySource(unsigned char key) { return gScript.keys[key]; }

bool PadSource(Orvax::Platform::PadState& state)
{
    state = gScript.pad;
    return true;
}

int KeyCode(const std::string& name)
{
    static const std::map<std::string, int> named{
        {"Return", KeyNumber(Keys::Return)}, {"Escape", KeyNumber(Keys::Escape)}, {"Space", KeyNumber(Keys::Space)},
        {"Left", KeyNumber(Keys::Left)},     {"Right", KeyNumber(Keys::Right)},   {"Up", KeyNumber(Keys::Up)},
        {"Down", KeyNumber(Keys::Down)},     {"F1", KeyNumber(Keys::F1)},         {"F3", KeyNumber(Keys::F3)}};
    if (const auto found = named.find(name); found != named.end())
        return found->second;
    // The casts matter because the ctype functions are undefined for negative chars. Upper-casing
    // makes "a" and "A" the same key.
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return std::toupper(static_cast<unsigned char>(name[0]));
    return -1;
}

int PadButtonCode(const std::string& name)
{
    static const std::map<std::string, int> named{
        {"A", Pad::A}, {"B", Pad::B}, {"X", Pad::X}, {"Y", Pad::Y}, {"Start", Pad::Start}};
    const auto found = named.find(name);
    return found != named.end() ? found->second : -1;
}

// Sorts the verbs by the argument they take and refuses a command whose argument does not fit. Run
// and SetKey rely on this: they cast KeyCode's answer without a check, and an unknown name's -1
// would become key 255.
bool Valid(const Command& c)
{
    static const std::map<std::string, int> kinds{{"wait-state", 1}, {"wait-level", 1}, {"wait", 2},    {"tap", 3},
                                                  {"hold", 3},       {"release", 3},    {"walk-to", 2}, {"stick-to", 2},
                                                  {"pad-tap", 4},    {"capture", 1},    {"quit", 0}};
    const auto kind = kinds.find(c.verb);
    if (kind == kinds.end())
        return false;
    switch (kind->second) {
        case 1:
            return !c.text.empty();
        case 2:
            return std::isfinite(c.number);
        case 3:
            return KeyCode(c.text) >= 0;
        case 4:
            return PadButtonCode(c.text) >= 0;
        default:
            return true;
    }
}

std::vector<Command> Parse(std::istream& in)
{
    std::vector<Command> commands;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        Command c;
        c.line = number;
        if (!(words >> c.verb))
            continue;
        words >> c.text;
        char* end = nullptr;
        c.number = std::strtof(c.text.c_str(), &end);
        // The whole word must be used up: "12" gives 12, while "12ab" or no word at all gives NAN.
        if (end == c.text.c_str() || *end != '\0')
            c.number = NAN;  // not a number: only the verbs that want one refuse it
        if (Valid(c))
            commands.push_back(c);
        else
            Log("script line %d not understood: \"%s\"", number, line.c_str());
    }
    return commands;
}

// Answers NAN when there is no pawn, which Reach tests for so that a missing pawn does not count
// as arrived.
float PawnX()
{
    const Orvax::GameObject* pawn =
        Session::Get().player != nullptr ? Orvax::GameMode::GetInstance().GetPawn() : nullptr;
    return pawn != nullptr ? pawn->GetPosition().x : NAN;
}

void SetKey(const std::string& name, bool down) { gScript.keys[static_cast<unsigned char>(KeyCode(name))] = down; }

void HoldDirection(float direction, bool withStick)
{
    // Both keys are written each time, so turning, stopping with 0 or changing to the stick also
    // lets go of the direction held before.
    gScript.keys[KeyNumber(Keys::Right)] = !withStick && direction > 0.0f;
    gScript.keys[KeyNumber(Keys::Left)] = !withStick && direction < 0.0f;
    // A full push of the raw stick: the input's dead zones scale it to 10.
    gScript.pad.pad.thumbLX = withStick ? static_cast<std::int16_t>(direction * 32767.0f) : 0;
    ++gScript.pad.packetNumber;
}

/// Holds the direction towards x; answers true once the pawn is there or its level has ended (a goal on
/// the way ends the level, and the walk with it).
bool Reach(float x, bool withStick)
{
    const std::string& level = Orvax::LevelManager::GetInstance().GetCurrentLevel();
    const float at = PawnX();
    // Direction and level are fixed in the command's first frame. Walking from 700 to 500 sets -1
    // and ends at any x of 500 or less, so a step past the target counts as arrival; without a
    // pawn the walk starts to the right.
    if (gScript.frames == 1) {
        gScript.walkLevel = level;
        gScript.direction = !std::isnan(at) && x < at ? -1.0f : 1.0f;
    }
    const float direction = gScript.direction;
    const bool there = level != gScript.walkLevel || (!std::isnan(at) && (direction > 0.0f ? at >= x : at <= x));
    HoldDirection(there ? 0.0f : direction, withStick);
    return there;
}

/// Runs the current command for one frame; answers whether it is done.
bool Run(const Command& c)
{
    if (c.verb == "wait-state")
        return CurrentFlowState() == c.text;
    if (c.verb == "wait-level")
        return CurrentFlowState() == "Playing" &&
               Orvax::LevelManager::GetInstance().GetCurrentLevel().find(c.text) != std::string::npos;
    // The frame count is already 1 in the first call, so "wait 0.5" ends in its 30th frame. A wait
    // of more than 2400 frames runs into kTimeoutFrames first.
    if (c.verb == "wait")
        return gScript.frames >= int(std::lround(c.number * 60.0f));
    if (c.verb == "tap") {
        SetKey(c.text, true);
        // A second tap of a key that is still down starts its count again.
        gScript.releases[static_cast<unsigned char>(KeyCode(c.text))] = kTapFrames;
        return true;
    }
    if (c.verb == "hold" || c.verb == "release") {
        SetKey(c.text, c.verb == "hold");
        return true;
    }
    if (c.verb == "walk-to" || c.verb == "stick-to")
        return Reach(c.number, c.verb == "stick-to");
    if (c.verb == "pad-tap") {
        // Or-ing keeps a button tapped just before pressed as well. The one padRelease counter
        // serves them all, so the latest tap decides when they go up together.
        gScript.pad.pad.buttons |= static_cast<std::uint16_t>(PadButtonCode(c.text));
        ++gScript.pad.packetNumber;
        gScript.padRelease = kTapFrames;
        return true;
    }
    if (c.verb == "capture") {
        gScript.capture = c.text;
        return true;
    }
    Log("script done: quit");
    Orvax::Platform::Window::Window::GetInstance().Close();
    return true;
}

void ReleaseTaps()
{
    // Only the branch that keeps an entry advances the iterator, since erase already answers the
    // next one.
    for (auto it = gScript.releases.begin(); it != gScript.releases.end();) {
        if (--it->second > 0) {
            ++it;
            continue;
        }
        gScript.keys[it->first] = false;
        it = gScript.releases.erase(it);
    }
    if (gScript.padRelease > 0 && --gScript.padRelease == 0) {
        gScript.pad.pad.buttons = 0;
        ++gScript.pad.packetNumber;
    }
}

}  // namespace

// Works once; later calls return at once. The sources are installed only after the script file has
// been opened, so without one the real devices stay in charge.
void InstallFromEnvironment()
{
    static bool tried = false;
    if (tried)
        return;
    tried = true;
    // A quiet run leaves only the effects in the output: what a check of the pickups listens for.
    if (const char* music = std::getenv("ORVAX_GAME_MUSIC_VOLUME"); music != nullptr && *music != '\0') {
        char* end = nullptr;
        const float volume = std::strtof(music, &end);
        if (end != music && std::isfinite(volume))
            Orvax::Audio::SetMusVol(volume);
        else
            Log("ORVAX_GAME_MUSIC_VOLUME \"%s\" is not a number; the music keeps its volume", music);
    }
    const char* path = std::getenv("ORVAX_GAME_SCRIPT");
    if (path == nullptr || *path == '\0')
        return;
    std::ifstream file(path);
    if (!file) {
        Log("script \"%s\" cannot be read; the devices play", path);
        return;
    }
    gScript.commands = Parse(file);
    gScript.active = true;
    Orvax::Platform::Input::SetKeySource(&KeySource);
    Orvax::Platform::Input::SetPadSource(&PadSource);
    Log("script \"%s\": %zu commands", path, gScript.commands.size());
}

void Step(float)
{
    if (!gScript.active)
        return;
    // Runs before any command, so a tap made in this Step keeps its full count.
    ReleaseTaps();
    // Several commands may finish in one frame; a wait ends the frame's run.
    while (gScript.next < gScript.commands.size()) {
        const Command& c = gScript.commands[gScript.next];
        // Counted before Run, because Reach takes 1 as the sign of a new command.
        ++gScript.frames;
        if (!Run(c)) {
            if (gScript.frames < kTimeoutFrames)
                return;
            Log("script line %d (%s %s) timed out", c.line, c.verb.c_str(), c.text.c_str());
        }
        // Reached by finished and timed-out commands alike, so a wait that is given up does not
        // stop the rest of the script.
        gScript.frames = 0;
        ++gScript.next;
        if (c.verb == "tap" || c.verb == "pad-tap" || c.verb == "capture")
            return;  // the next frame sees the key down before anything else happens
    }
}

void AfterFrame()
{
    if (gScript.capture.empty())
        return;
    const std::string name = gScript.capture;
    // Cleared before the attempt, so a failed write or a missing folder drops the request and does
    // not repeat it every frame.
    gScript.capture.clear();
    const char* folder = std::getenv("ORVAX_GAME_CAPTURES");
    if (folder == nullptr || *folder == '\0')
        return;
    const std::string path = std::string(folder) + "/" + name;
    if (!WriteFramePng(path))
        Log("capture \"%s\" could not be written", path.c_str());
    else
        Log("capture \"%s\" written", path.c_str());
}

}  // namespace Game::ScriptedPlayer
