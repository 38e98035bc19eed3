#pragma once
// A named game state: the machine holding it calls the Internal hooks, game states override the Logic ones.
#include <string>

namespace Orvax {

class GameObject;
struct StateMachine;

struct State {
    /// A null name gives "unnamed".
    explicit State(const char* name = nullptr);
    virtual ~State() = default;
    State(const State&) = default;
    State& operator=(const State&) = default;

    virtual void LogicEnter() {}
    virtual void LogicExit() {}
    virtual void LogicUpdate() {}
    /// Time in state back to 0, then LogicEnter.
    virtual void InternalEnter();
    virtual void InternalExit();
    /// Adds the dilated frame time to the time in state, then LogicUpdate.
    virtual void InternalUpdate();

    void SetName(const std::string& name);
    std::string GetName() { return mName; }
    float GetTimeInState() { return mTimeInState; }
    /// The machine that holds this state.
    StateMachine* GetOwner() { return mMachine; }
    GameObject* GetOwnerObject() { return mOwnerObject; }

    GameObject* mOwnerObject = nullptr;
    StateMachine* mMachine = nullptr;
    float mTimeInState = 0.0f;  ///< Seconds since entry, advanced by each update.
    std::string mName;          ///< Unique within one machine.

protected:
    void AdvanceTimeInState();
};

}  // namespace Orvax
