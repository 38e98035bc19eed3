#pragma once
// A component that owns named states, runs the current one every tick and switches only after the
// update, so a state never changes in the middle of its own update.
#include "Core/Foundation/Array.h"

#include "Core/Component.h"
#include "Core/State.h"

namespace Orvax {

struct StateMachine : public Component {
    StateMachine() = default;
    explicit StateMachine(GameObject* ownerObject);
    ~StateMachine() override;
    // The machine owns its states: a copy would delete them twice.
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    /// Takes s unless it is none or a held state already has its name (then s stays the caller's).
    void AddState(State* s);
    /// Deletes s if held. Not for the current, next or initial state.
    void RemoveState(State* s);
    /// Deletes every state and forgets current, next and initial state.
    void Clear();

    State* GetState(const char* name);
    State* GetCurrentState() { return mCurrentState; }
    State* GetNextState() { return mNextState; }
    State* GetInitState() { return mInitialState; }

    /// Both do nothing for a state the machine does not hold.
    void SetInitState(State* s);
    void SetInitState(const char* name);
    void ChangeState(State* s);
    void ChangeState(const char* name);

    /// Updates the current state, then switches to the next one if it differs. dt is not used: states
    /// read the frame controller's dilated frame time.
    void Tick(float dt) override;
    /// Exits the current state; the next tick enters the initial state.
    void Reset();

    /// Gives every held state the owner object (a super state's inner machine follows its state).
    void SetOwnerObject(GameObject* ownerObject);
    std::size_t GetStateCount() const { return mStates.size(); }

private:
    bool Holds(State* s) const;

    Array<State*> mStates;
    State* mCurrentState = nullptr;
    State* mNextState = nullptr;
    State* mInitialState = nullptr;
    GameObject* mOwnerObject = nullptr;
};

}  // namespace Orvax
