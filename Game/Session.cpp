#include "Session.h"

#include <cstdarg>

#include "Flow.h"

namespace Game {

Session& Session::Get()
{
    static Session session;
    return session;
}

const std::vector<std::string>& Session::PlayLevels()
{
    static const std::vector<std::string> levels{"Levels\\Meadow.olevel", "Levels\\Canyon.olevel"};
    return levels;
}

Orvax::StateMachine& Session::Flow()
{
    if (!mFlow)
        mFlow = MakeFlow();
    return *mFlow;
}

void Session::StartNewGame()
{
    score = 0;
    playSeconds = 0.0f;
    levelIndex = 0;
    Log("new game");
    ChangeLevel(PlayLevels().front());
}

void Session::AdvanceLevel()
{
    ++levelIndex;
    if (levelIndex < PlayLevels().size())
        ChangeLevel(PlayLevels()[levelIndex]);
    else
        ChangeLevel(kWinLevel);
}

void Session::RestartLevel()
{
    // Every path drops its ink; the reload then starts the level afresh.
    Orvax::Engine::Events::EventDispatcher::get_instance().trigger_event(Orvax::Eventlist::CleanAll(), nullptr);
    score -= coinsTaken;
    // A request for the level that is current does nothing, so the reload passes through the relay level,
    // whose director asks for this one again.
    restartLevel = Orvax::LevelManager::GetInstance().GetCurrentLevel();
    Log("restart level %s", restartLevel.c_str());
    ChangeLevel(kRelayLevel);
}

void Session::ToTitle() { ChangeLevel(kTitleLevel); }

void Session::ChangeLevel(const std::string& path)
{
    ++levelChanges;
    Log("level change %d to %s", levelChanges, path.c_str());
    Orvax::LevelManager::GetInstance().TransitionToLevel(path);
}

void Log(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    Orvax::Console::ConsoleD::GetInstance().LogFromList("Game", format, arguments);
    va_end(arguments);
}

}  // namespace Game
