#include "Core/SuperState.h"

namespace Orvax {

SuperState::SuperState(const char* name, GameObject* ownerObject) : State(name), mInternalMachine(ownerObject)
{
    mOwnerObject = ownerObject;
}

void SuperState::InternalEnter()
{
    mInternalMachine.SetOwnerObject(mOwnerObject);
    // The inner current state left when this super state was last exited is exited only now.
    mInternalMachine.Reset();
    mTimeInState = 0.0f;
    LogicEnter();
}

void SuperState::InternalUpdate()
{
    mInternalMachine.Tick(0.0f);
    AdvanceTimeInState();
    LogicUpdate();
}

}  // namespace Orvax
