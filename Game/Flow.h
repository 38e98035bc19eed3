#pragma once
// The game's flow as a state machine: "Title", then "Level" (a super state running "Playing" and
// "Paused"), then "Won". Levels tell the flow where it stands when they begin; the states read the
// controls and ask the session for level changes.
#include <memory>

#include "Orvax.h"

namespace Game {

std::unique_ptr<Orvax::StateMachine> MakeFlow();

/// Puts the flow in the named top state; inside "Level" the player starts out playing, not paused.
void EnterFlowState(const char* name);
/// The name of the innermost state now running ("Title", "Playing", "Paused", "Won"), or "".
std::string CurrentFlowState();

}  // namespace Game
