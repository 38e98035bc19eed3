/*
 * Keeps a state's clock in step with its logic calls: entering zeroes the time before LogicEnter
 * runs.
 */
#include "Core/State.h"

#include "Core/FrameController.h"

namespace Orvax {

State::State(const char* name) : mName(name != nullptr ? name : "unnamed") {}

void State::InternalEnter()
{
    mTimeInState = 0.0f;
    LogicEnter();
}

void State::InternalExit() { LogicExit(); }

void State::InternalUpdate()
{
    // Advanced first, so the first LogicUpdate after entering already sees one frame's time.
    AdvanceTimeInState();
    LogicUpdate();
}

void State::SetName(const std::string& name) { mName = name; }

void State::AdvanceTimeInState() { mTimeInState += Graphics::Frames::FrameController::GetInstance().GetFrameTime(); }

}  // namespace Orvax
