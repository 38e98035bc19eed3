#pragma once
// What outlives a level: the score, the play time, the run of levels and the flow's state machine. Levels
// come and go with their components; this stays for the whole process.
#include <memory>
#include <string>
#include <vector>

#include "Orvax.h"

namespace Game {

class Director;
class Player;

struct Session {
    static Session& Get();

    /// The levels of one game, in order; the title and win screens around them.
    static constexpr const char* kTitleLevel = "Levels\\Demo.olevel";  ///< The project's first level.
    static constexpr const char* kWinLevel = "Levels\\Win.olevel";
    static constexpr const char* kRelayLevel = "Levels\\Restart.olevel";
    static const std::vector<std::string>& PlayLevels();

    /// The flow (Title, Level with Playing and Paused inside, Won), built on first use.
    Orvax::StateMachine& Flow();

    void StartNewGame();
    /// The play level after the current one, or the win screen after the last.
    void AdvanceLevel();
    void RestartLevel();
    void ToTitle();
    void ChangeLevel(const std::string& path);

    Director* director = nullptr;  ///< The current level's director, none between levels.
    Player* player = nullptr;      ///< The current level's player, if it has one.
    int score = 0;
    int coinsTotal = 0;
    int coinsTaken = 0;
    float playSeconds = 0.0f;
    std::size_t levelIndex = 0;
    int levelChanges = 0;
    std::string restartLevel;  ///< The level the relay level sends the player back to.

private:
    std::unique_ptr<Orvax::StateMachine> mFlow;
};

/// A line in the engine's log under the game's name, which the scripted run's checks read.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace Game
