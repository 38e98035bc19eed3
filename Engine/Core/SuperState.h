#pragma once
// A state holding a whole machine of its own: entering it restarts the inner machine, whose initial
// state is then entered at the super state's first update.
#include "Core/State.h"
#include "Core/StateMachine.h"

namespace Orvax {

struct SuperState : public State {
    SuperState(const char* name, GameObject* ownerObject);

    void InternalEnter() override;
    void InternalUpdate() override;

    StateMachine mInternalMachine;
};

}  // namespace Orvax
