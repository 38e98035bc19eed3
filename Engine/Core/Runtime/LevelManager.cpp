#include "Core/Runtime/LevelManager.h"

#include <exception>
#include <string>

#include "Assets/ResourceManager.h"
#include "Core/Foundation/ConsoleD.h"
#include "Core/Internal/PendingBeginPlay.h"
#include "Core/LevelFile.h"
#include "Core/SceneProblems.h"
#include "Core/Space.h"
#include "Core/World.h"
#include "Graphics/BackgroundTextureLoader.h"
#include "Platform/MessageBox.h"

namespace Orvax {

namespace {

constexpr const char* kLoadingScreenLevel = "LoadingScreen.olevel";

// Reads one space object into `space`; a space the file describes wrongly is logged, not fatal.
void FetchSpaceOf(Space* space, std::size_t index, nlohmann::json& description)
{
    try {
        World::GetInstance().FetchSpace(space, description);
    } catch (const std::exception& error) {
        ReportSceneProblem("space " + std::to_string(index), DescribeReadError(error));
    }
}

// Appends a space to the world for every space object, in file order.
void SpawnSpaces(nlohmann::json& spaces)
{
    for (std::size_t i = 0; i < spaces.size(); ++i)
        FetchSpaceOf(World::GetInstance().SpawnSpace("No Name"), i, spaces[i]);
}

// One box for a read that met problems: the log holds each of them.
void ShowLevelProblems(const SceneReadScope& read)
{
    if (read.GetProblemCount() == 0)
        return;
    std::string text = read.GetFirstProblem();
    if (read.GetProblemCount() > 1)
        text += "\n(and " + std::to_string(read.GetProblemCount() - 1) + " more problems: see the log)";
    Platform::ShowMessageBox(text.c_str(), "The level was read with problems", Platform::MessageBoxIcon::Warning);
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

    // Reading the level once imports everything it names; its textures queue on the loader. What is
    // wrong in it is told now; the real load after the loading screen reads the same file quietly.
    {
        SceneReadScope read(mRequestedLevel);
        nlohmann::json target = ReadLevelSpaces(mRequestedLevel);
        for (std::size_t i = 0; i < target.size(); ++i) {
            Space scratch;
            FetchSpaceOf(&scratch, i, target[i]);
        }
        ShowLevelProblems(read);
    }
    mWalkedLevel = mRequestedLevel;
    world.ClearLevel(true);
    ClearPendingBeginPlay();

    SceneReadScope read(mLoadingScreenLevel);
    nlohmann::json screen = ReadLevelSpaces(mLoadingScreenLevel);
    SpawnSpaces(screen);
    ShowLevelProblems(read);
    mState = WaitingForLoader;
    // With no texture asked for, nothing would ever end the batch: the marker alone ends it after a frame.
    BackgroundTextureLoader& loader = BackgroundTextureLoader::GetInstance();
    if (loader.GetQueueSize() == 0)
        loader.PushRequest(nullptr, std::string());
}

void LevelManager::LoadRequestedLevel()
{
    const bool told = mWalkedLevel == mRequestedLevel;
    mWalkedLevel.clear();
    SceneReadScope read(mRequestedLevel, told);
    // Read before clearing, as the loading screen stays until the new level's file is in hand.
    nlohmann::json spaces = ReadLevelSpaces(mRequestedLevel, told);
    World::GetInstance().ClearLevel(true);
    SpawnSpaces(spaces);
    if (!told)
        ShowLevelProblems(read);
    mCurrentLevel = mRequestedLevel;
}

}  // namespace Orvax
