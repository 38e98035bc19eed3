// The sample game played from the title to the win screen by its scripted player, in the real engine under
// the virtual display: what the log, the captured frames and the audio device say happened.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Support/PngImage.h"
#include "Support/RunProgram.h"
#include "Support/TempFolder.h"

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

int Count(const std::string& text, const std::regex& re)
{
    return int(std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

int Count(const std::string& text, const std::string& pattern) { return Count(text, std::regex(pattern)); }

using Image = OrvaxTest::PngImage;
using OrvaxTest::LoadPng;

// Stretches of sound apart from each other by silence, with how often the wave crosses zero in each: the
// pickup's square notes (near 1 and 1.3 kHz) cross far more often than the jump's low sweep.
struct Burst {
    double seconds = 0.0;
    double crossingsPerSecond = 0.0;
};

std::vector<Burst> Bursts(const std::string& path)
{
    constexpr int kRate = 44100;
    constexpr int kWindow = kRate / 100;  // 10 ms
    const std::string bytes = ReadText(path);
    const std::size_t data = bytes.find("data");
    std::vector<int> samples;
    for (std::size_t i = (data == std::string::npos ? bytes.size() : data + 8); i + 1 < bytes.size(); i += 4)
        samples.push_back(static_cast<std::int16_t>(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8));
    std::vector<Burst> bursts;
    int loudRun = 0;
    int crossings = 0;
    for (std::size_t w = 0; w + kWindow <= samples.size(); w += kWindow) {
        int peak = 0;
        int windowCrossings = 0;
        for (std::size_t i = w; i < w + kWindow; ++i) {
            peak = std::max(peak, std::abs(samples[i]));
            windowCrossings += i > w && (samples[i] < 0) != (samples[i - 1] < 0) ? 1 : 0;
        }
        if (peak > 1500) {
            ++loudRun;
            crossings += windowCrossings;
        } else if (loudRun > 0) {
            bursts.push_back({loudRun / 100.0, crossings / (loudRun / 100.0)});
            loudRun = 0;
            crossings = 0;
        }
    }
    return bursts;
}

// One run of the whole game (half a minute), read by every check below.
struct GameRun {
    OrvaxTest::TempFolder folder{"playthrough"};
    int exit = -1;
    std::string log;

    GameRun()
    {
        const std::string config = folder.File("alsoft.conf");
        std::ofstream(config) << "[general]\nchannels=stereo\nsample-type=int16\nfrequency=44100\n[wave]\nfile="
                              << folder.File("played.wav") << "\n";
        // Set here rather than passed on: the suite's own environment names the silent back-end first.
        setenv("ALSOFT_DRIVERS", "wave", 1);
        setenv("ALSOFT_CONF", config.c_str(), 1);
        const std::string bin = ORVAX_BIN_DIR;
        exit = OrvaxTest::RunProgram(
            bin + "/Engine", bin,
            {"ORVAX_HEADLESS=1", "ORVAX_GAME_SCRIPT=" + bin + "/Projects/Demo/Scripts/Playthrough.script",
             "ORVAX_GAME_CAPTURES=" + folder.Path().string(), "ORVAX_GAME_MUSIC_VOLUME=0",
             "ORVAX_EXIT_AFTER_FRAMES=3600", "ORVAX_LOG=" + folder.File("engine.log")});
        log = ReadText(folder.File("engine.log"));
    }
};

void ExpectTitleToWinScreen(const std::string& log, int exit)
{
    EXPECT_EQ(exit, 0);
    EXPECT_EQ(Count(log, R"(script line \d+ .* timed out)"), 0) << log;
    EXPECT_EQ(Count(log, "No such component|Cannot Load Level"), 0) << log;
    const std::size_t title = log.find("title screen");
    const std::size_t canyon = log.find("level change 2 to Levels\\Canyon.olevel");
    const std::size_t won = log.find("level begins: Levels\\Win.olevel (Won)");
    ASSERT_NE(title, std::string::npos) << log;
    ASSERT_NE(canyon, std::string::npos) << log;
    ASSERT_NE(won, std::string::npos) << log;
    EXPECT_LT(title, canyon);
    EXPECT_LT(canyon, won);
    // Nothing after the win screen but its own lines: the run ended there.
    EXPECT_EQ(log.find("level begins", won + 1), std::string::npos) << log.substr(won);
    EXPECT_NE(log.find("win screen score 10 time"), std::string::npos) << log;
}

void ExpectWalkingJumpingAndLanding(const std::string& log)
{
    EXPECT_GE(Count(log, R"(walked \d+ on the terrain)"), 10) << log;
    // Every jump came down again on a floor: each "jump" line is followed by a "landed" line.
    const std::regex jumpThenLand(R"(jump from \([^)]*\)\n(?:(?!jump from)[^\n]*\n)*?[^\n]*landed \(\d+\) at)");
    EXPECT_EQ(Count(log, jumpThenLand), Count(log, "jump from")) << log;
    EXPECT_GE(Count(log, "jump from"), 3) << log;
    // The path collider lands the falls; on a loaded machine a long frame can still carry the body just past
    // a floor once, where the game's own catch stops it (never out of the level).
    EXPECT_LE(Count(log, "caught by the floor below"), 1) << "the path collider should land the falls";
    EXPECT_EQ(Count(log, "fell out of the level"), 0) << log;
    EXPECT_GE(Count(log, "bumped a ceiling"), 1) << log;
}

void ExpectCoinsAndInk(const std::string& log)
{
    EXPECT_EQ(Count(log, "level has 5 coins"), 3) << "both levels, the second twice for the restart";
    EXPECT_EQ(Count(log, "coin 5 of 5"), 2) << log;
    EXPECT_EQ(Count(log, "goal reached with every coin"), 2) << log;
    EXPECT_GE(Count(log, "painted ink at"), 5) << log;
    EXPECT_GE(Count(log, "washed ink at"), 1) << log;
    EXPECT_EQ(Count(log, "restart level Levels\\\\Canyon.olevel"), 1) << log;
    EXPECT_EQ(Count(log, "skin red"), 1) << log;
}

void ExpectCapturedFrames(const OrvaxTest::TempFolder& folder)
{
    const Image title = LoadPng(folder.File("title.png"));
    const Image meadow = LoadPng(folder.File("meadow.png"));
    const Image paused = LoadPng(folder.File("paused.png"));
    const Image win = LoadPng(folder.File("win.png"));
    for (const Image* image : {&title, &meadow, &paused, &win}) {
        EXPECT_EQ(image->width, 1792);
        EXPECT_EQ(image->height, 1008);
    }
    const auto white = [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; };
    // Kind-0 ink, half see-through teal over the tan edge band: green well above red, blue not far below.
    const auto ink = [](int r, int g, int b) { return g > r + 25 && b > 110 && g > b + 15; };
    EXPECT_GT(title.CountPixels(white), 20000) << "the game's name and the prompt";
    EXPECT_GT(meadow.CountPixels(ink), 5000) << "the path painted where the player walked";
    EXPECT_GT(paused.CountPixels(white), meadow.CountPixels(white) + 5000) << "the pause menu's lines";
    EXPECT_GT(win.CountPixels(white), 15000) << "\"You win\" and the summary";
}

void ExpectPickupsHeard(const OrvaxTest::TempFolder& folder)
{
    const std::vector<Burst> bursts = Bursts(folder.File("played.wav"));
    int pickups = 0;
    for (const Burst& b : bursts)
        pickups += b.crossingsPerSecond > 1700.0 ? 1 : 0;
    // Fifteen coins and a gem were taken; pickups that come close together run into one burst.
    EXPECT_GE(pickups, 8) << bursts.size() << " bursts";
    EXPECT_LT(bursts.size(), 60u) << "with the music off only the effects should sound";
}

}  // namespace

TEST(Playthrough, TheScriptedPlayerPlaysTheWholeGame)
{
    const GameRun run;
    {
        SCOPED_TRACE("from the title through both levels to the win screen");
        ExpectTitleToWinScreen(run.log, run.exit);
    }
    {
        SCOPED_TRACE("walking, jumping, landing, a ceiling");
        ExpectWalkingJumpingAndLanding(run.log);
    }
    {
        SCOPED_TRACE("every coin, ink painted, washed and cleared");
        ExpectCoinsAndInk(run.log);
    }
    {
        SCOPED_TRACE("captured frames");
        ExpectCapturedFrames(run.folder);
    }
    {
        SCOPED_TRACE("the pickups on the audio device");
        ExpectPickupsHeard(run.folder);
    }
}
