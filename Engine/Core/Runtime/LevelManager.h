#pragma once
// Changes levels through the loading screen. A change is requested by name; the next Update clears
// the world, reads the new level once so that its assets are imported (textures are queued on the
// background loader), and shows "LoadingScreen.olevel" while they decode; when the loader has served
// its last request the following Update loads the new level for real. A change that asks for no texture
// at all queues the marker request alone, so its loading screen shows for one frame. Main thread only.
#include <cstdint>
#include <string>

namespace Orvax {

class LevelManager {
public:
    enum EState : std::uint8_t { WaitingForLoader = 0, ThroughLoadingScreen = 1, Direct = 2 };

    static LevelManager& GetInstance();

    /// Requests a change through the loading screen (World::LoadScene does the same).
    void TransitionToLevel(const std::string& path);
    /// Stored, but every pending change shows "LoadingScreen.olevel".
    void SetLoadingScreenLevel(const std::string& path);
    /// The next Update loads the requested level directly.
    void TerminateLoadingScreen();
    /// Called by the background loader when its last request is served: ends the loading screen
    /// (a change requested meanwhile is left to go through the loading screen itself).
    void OnLoadingFinished();
    /// One step of a pending change; nothing when the requested level is the current one.
    void Update();

    const std::string& GetCurrentLevel() const { return mCurrentLevel; }
    const std::string& GetRequestedLevel() const { return mRequestedLevel; }
    const std::string& GetLoadingScreenLevel() const { return mLoadingScreenLevel; }
    EState GetState() const { return mState; }

private:
    LevelManager();
    void ShowLoadingScreen();
    void LoadRequestedLevel();

    std::string mCurrentLevel;
    std::string mRequestedLevel;
    std::string mLoadingScreenLevel;
    // The level the loading screen's walk read (and whose problems it told), until it loads for real.
    std::string mWalkedLevel;
    EState mState = ThroughLoadingScreen;
};

}  // namespace Orvax
