/*
 * Runs one named state at a time and defers switches: ChangeState only records the next state, and
 * Tick carries the switch out after the current state's update. AddState links a state back to
 * this machine, which later deletes it. SetInitState starts nothing until Reset makes that state
 * the next one.
 */
#include "Core/StateMachine.h"

namespace Orvax {

StateMachine::StateMachine(GameObject* ownerObject) : mOwnerObject(ownerObject) {}

StateMachine::~StateMachine() { Clear(); }

void StateMachine::AddState(State* s)
{
    if (s == nullptr || GetState(s->mName.c_str()) != nullptr)
        return;
    mStates.push_back(s);
    s->mOwnerObject = mOwnerObject;
    s->mMachine = this;
}

void StateMachine::RemoveState(State* s)
{
    if (s != nullptr && mStates.remove(s))
        delete s;
}

void StateMachine::Clear()
{
    for (State* s : mStates)
        delete s;
    mStates.clear();
    mCurrentState = mNextState = mInitialState = nullptr;
}

State* StateMachine::GetState(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (State* s : mStates)
        if (s->mName == name)
            return s;
    return nullptr;
}

void StateMachine::SetInitState(State* s)
{
    if (Holds(s))
        mInitialState = s;
}

void StateMachine::SetInitState(const char* name) { SetInitState(GetState(name)); }

void StateMachine::ChangeState(State* s)
{
    // The last request before the switch wins, and asking for the current state cancels a pending
    // one.
    if (Holds(s))
        mNextState = s;
}

void StateMachine::ChangeState(const char* name) { ChangeState(GetState(name)); }

void StateMachine::Tick(float)
{
    if (mCurrentState != nullptr)
        mCurrentState->InternalUpdate();
    // If A asks for B in its update, A exits and B enters within this tick; B's first update comes
    // next tick.
    if (mNextState == mCurrentState)
        return;
    if (mCurrentState != nullptr)
        mCurrentState->InternalExit();
    mCurrentState = mNextState;
    if (mCurrentState != nullptr)
        mCurrentState->InternalEnter();
}

void StateMachine::Reset()
{
    if (mCurrentState != nullptr)
        mCurrentState->InternalExit();
    mNextState = mInitialState;
    // With no current state, the next tick enters the initial state even if it was the one just
    // exited.
    mCurrentState = nullptr;
}

void StateMachine::SetOwnerObject(GameObject* ownerObject)
{
    mOwnerObject = ownerObject;
    for (State* s : mStates)
        s->mOwnerObject = ownerObject;
}

bool StateMachine::Holds(State* s) const { return s != nullptr && mStates.contains(s); }

}  // namespace Orvax
