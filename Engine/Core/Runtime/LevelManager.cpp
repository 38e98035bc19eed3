#include "Core/Runtime/LevelManager.h"

#include <exception>

#include "Assets/ResourceManager.h"
#include "Core/Foundation/ConsoleD.h"
#include "Core/Internal/PendingBeginPlay.h"
#include "Core/LevelFile.h"
#include "Core/Space.h"
#include "Core/World.h"
#include "Graphics/BackgroundTextureLoader.h"

namespace Orvax {

namespace {

constexpr const char* kLoadingScreenLevel = "LoadingScreen.olevel";

// Reads one space object into `space`; a space the file describes wrongly is logged, not fatal.
void FetchSpaceOf(const std::string& level, Space* space, nlohmann::json& description)
{
    try {
        World::GetInstance().FetchSpace(space, description);
    } catch (const std::exception& error) {
        Console::ConsoleD::GetInstance().Log("Cannot read a space of the level \"%s\": %s", level.c_str(),
                                             error.what());
    }
}

// Appends a space to the world for every space object, in file order.
void SpawnSpaces(const std::string& level, nlohmann::json& spaces)
{
    for (nlohmann::json& description : spaces)
        FetchSpaceOf(level, World::GetInstance().SpawnSpace("No Name"), description);
}

}  // namespace

LevelManager::LevelManager()
{
    World::SetLevelRequestHandler([this](const std::string& path) { TransitionToLevel(path); });
    BackgroundTextureLoader::GetInstance().SetOnBatchServed([this] { OnLoadingFinished(); });
}

LevelManager& LevelManager::GetInstance()
{
    static LevelManager instance;
    return instance;
}

void LevelManager::TransitionToLevel(const std::string& path)
{
    mRequestedLevel = path;
    mState = ThroughLoadingScreen;
}

void LevelManager::SetLoadingScreenLevel(const std::string& path) { mLoadingScreenLevel = path; }

void LevelManager::TerminateLoadingScreen() { mState = Direct; }

void LevelManager::OnLoadingFinished()
{
    if (mState == WaitingForLoader)
        mState = Direct;
}

void LevelManager::Update()
{
    if (mCurrentLevel == mRequestedLevel)
        return;
    mLoadingScreenLevel = kLoadingScreenLevel;
    switch (mState) {
        case ThroughLoadingScreen:
            ShowLoadingScreen();
            break;
        case Direct:
            LoadRequestedLevel();
            break;
        case WaitingForLoader:
            break;
    }
}

void LevelManager::ShowLoadingScreen()
{
    ResourceManager& resources = ResourceManager::GetInstance();
    resources.ResetManagerUsageFlag();
    resources.CollectGarbage();
    World& world = World::GetInstance();
    world.ClearLevel(true);

    // Reading the level once imports everything it names; its textures queue on the loader.
    nlohmann::json target = ReadLevelSpaces(mRequestedLevel);
    for (nlohmann::json& description : target) {
        Space scratch;
        FetchSpaceOf(mRequestedLevel, &scratch, description);
    }
    world.ClearLevel(true);
    ClearPendingBeginPlay();

    nlohmann::json screen = ReadLevelSpaces(mLoadingScreenLevel);
    SpawnSpaces(mLoadingScreenLevel, screen);
    mState = WaitingForLoader;
    // With no texture asked for, nothing would ever end the batch: the marker alone ends it after a frame.
    BackgroundTextureLoader& loader = BackgroundTextureLoader::GetInstance();
    if (loader.GetQueueSize() == 0)
        loader.PushRequest(nullptr, std::string());
}

void LevelManager::LoadRequestedLevel()
{
    // Read before clearing, as the loading screen stays until the new level's file is in hand.
    nlohmann::json spaces = ReadLevelSpaces(mRequestedLevel);
    World::GetInstance().ClearLevel(true);
    SpawnSpaces(mRequestedLevel, spaces);
    mCurrentLevel = mRequestedLevel;
}

}  // namespace Orvax
