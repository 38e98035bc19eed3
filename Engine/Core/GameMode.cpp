/*
 * SetPawn ignores null, so the pawn is cleared only through ForgetPawn, which compares addresses
 * and never dereferences them.
 */
#include "Core/GameMode.h"

namespace Orvax {

GameMode& GameMode::GetInstance()
{
    static GameMode instance;
    return instance;
}

void GameMode::SetPawn(GameObject* pawn)
{
    if (pawn != nullptr)
        mPawn = pawn;
}

void GameMode::ForgetPawn(const GameObject* deleted)
{
    if (mPawn == deleted)
        mPawn = nullptr;
}

}  // namespace Orvax
