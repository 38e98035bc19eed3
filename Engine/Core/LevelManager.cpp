/*
 * Records level requests as a path and a state, without loading anything itself. A finished load
 * resets only WaitingForLoader, so a transition requested meanwhile survives.
 */
#include "Core/LevelManager.h"

namespace Orvax {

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

void LevelManager::SetLoadingScreenLevel(const std::string& path)
{
    mLoadingScreenLevel = path;
}

void LevelManager::TerminateLoadingScreen()
{
    mState = Direct;
}

void LevelManager::OnLoadingFinished()
{
    if (mState == WaitingForLoader)
        mState = Direct;
}

}  // namespace Orvax
