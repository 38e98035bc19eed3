/*
 * Checks the order in which a state machine enters, updates and exits its states, and how a super
 * state drives the machine nested inside it. The logging states append to one shared vector, and
 * the tests drain it after a step, so an expectation covers only what happened since the last
 * drain. A state change is requested first and carried out by a later Tick. Time in state comes
 * from the FrameController singleton, not from Tick's argument, which is 0 throughout.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Core/FrameController.h"
#include "Core/GameObject.h"
#include "Core/StateMachine.h"
#include "Core/SuperState.h"

using namespace Orvax;
using Orvax::Graphics::Frames::FrameController;

namespace {

// Writes "<name>:enter", ":update", ":exit" to a shared log, so one sequence shows the machine's order.
struct LoggingState : State {
    // The log is borrowed, so it must outlive the state. The tests declare it before the machine,
    // and locals are destroyed in reverse order.
    LoggingState(const char* name, std::vector<std::string>* log_) : State(name), log(log_) {}
    void LogicEnter() override { log->push_back(mName + ":enter"); }
    void LogicExit() override { log->push_back(mName + ":exit"); }
    void LogicUpdate() override { log->push_back(mName + ":update"); }
    std::vector<std::string>* log;
};

// The overrides log without calling the base hooks, and the inner states still run in the tests
// below. The inner machine is therefore driven from outside these three hooks.
struct LoggingSuperState : SuperState {
    LoggingSuperState(const char* name, GameObject* owner, std::vector<std::string>* log_)
        : SuperState(name, owner), log(log_)
    {}
    void LogicEnter() override { log->push_back(mName + ":enter"); }
    void LogicExit() override { log->push_back(mName + ":exit"); }
    void LogicUpdate() override { log->push_back(mName + ":update"); }
    std::vector<std::string>* log;
};

// Gives the frame controller a real, non-zero frame time.
void RunOneFrame()
{
    FrameController& frames = FrameController::GetInstance();
    frames.Update();
    // sleep_for blocks for at least 2 ms, so the second Update has measurable time since the
    // first.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    frames.Update();
}

// Swapping with an empty vector hands over the entries and leaves the log empty, so consecutive
// expectations never overlap.
std::vector<std::string> Take(std::vector<std::string>& log)
{
    std::vector<std::string> taken;
    taken.swap(log);
    return taken;
}

}  // namespace

TEST(StateMachine, EntersOnResetUpdatesNextTickAndSwitchesAfterTheUpdate)
{
    std::vector<std::string> log;
    GameObject owner;
    StateMachine machine(&owner);
    auto* idle = new LoggingState("Idle", &log);
    auto* run = new LoggingState("Run", &log);
    machine.AddState(idle);
    machine.AddState(run);
    machine.SetInitState("Idle");

    machine.Tick(0.0f);
    EXPECT_TRUE(Take(log).empty()) << "an initial state alone does not start the machine";

    // Reset makes the initial state pending; the next Tick only enters it, and the first update
    // comes one Tick later.
    machine.Reset();
    machine.Tick(0.0f);
    EXPECT_EQ(Take(log), (std::vector<std::string>{"Idle:enter"}));
    machine.Tick(0.0f);
    EXPECT_EQ(Take(log), (std::vector<std::string>{"Idle:update"}));

    machine.ChangeState(idle);  // to the current state: nothing happens
    // An unknown name is ignored too, so the next Tick is a plain update of Idle.
    machine.ChangeState("Nowhere");
    machine.Tick(0.0f);
    EXPECT_EQ(Take(log), (std::vector<std::string>{"Idle:update"}));

    // The Tick that carries out the change still updates the old state first. Run gets its own
    // first update only on the Tick after this one.
    machine.ChangeState("Run");
    machine.Tick(0.0f);
    EXPECT_EQ(Take(log), (std::vector<std::string>{"Idle:update", "Idle:exit", "Run:enter"}));
    EXPECT_EQ(machine.GetCurrentState(), run);
    EXPECT_EQ(run->GetOwnerObject(), &owner);
    EXPECT_EQ(run->GetOwner(), &machine);

    // Unlike a change of state, Reset exits the current state at once, without waiting for a Tick.
    machine.Reset();
    EXPECT_EQ(Take(log), (std::vector<std::string>{"Run:exit"}));
    EXPECT_EQ(machine.GetCurrentState(), nullptr);
}

TEST(StateMachine, NamesAreUniquePerMachine)
{
    StateMachine machine;
    auto* first = new State("Jump");
    State second("Jump");  // stays ours: the machine must not take or delete it
    machine.AddState(first);
    machine.AddState(&second);
    machine.AddState(nullptr);

    EXPECT_EQ(machine.GetStateCount(), 1u);
    EXPECT_EQ(machine.GetState("Jump"), first);
    // A null owner shows that the refused duplicate was left untouched.
    EXPECT_EQ(second.GetOwner(), nullptr);
    EXPECT_EQ(machine.GetState(nullptr), nullptr);
    EXPECT_EQ(State().GetName(), "unnamed");

    // The check goes by pointer: second shares the name "Jump" with a held state and is refused
    // all the same.
    machine.SetInitState(&second);  // not held: ignored
    EXPECT_EQ(machine.GetInitState(), nullptr);
}

TEST(StateMachine, TimeInStateStartsAtZeroAndAdvancesByTheDilatedFrameTime)
{
    RunOneFrame();
    FrameController& frames = FrameController::GetInstance();
    ASSERT_GT(frames.GetFrameTime(), 0.0f);

    StateMachine machine;
    auto* state = new State("Wait");
    machine.AddState(state);
    // A change of state starts the machine without a Reset or an initial state.
    machine.ChangeState(state);
    machine.Tick(0.0f);
    EXPECT_EQ(state->GetTimeInState(), 0.0f) << "entered, not yet updated";
    machine.Tick(0.0f);
    EXPECT_FLOAT_EQ(state->GetTimeInState(), frames.GetFrameTime());

    // The new dilation counts at the very next Tick, with no FrameController Update in between.
    frames.SetGlobalDilation(0.0f);
    const float before = state->GetTimeInState();
    machine.Tick(0.0f);
    EXPECT_EQ(state->GetTimeInState(), before) << "updates go on while game time stands still";
}

TEST(SuperState, EntersItsInnerInitialStateAtItsFirstUpdateAndRestartsOnReentry)
{
    std::vector<std::string> log;
    GameObject owner;
    StateMachine machine(&owner);
    // Built without an owner, and filled with inner states before it joins the machine, so the
    // owner object has to reach Aim later, through the outer machine.
    auto* combat = new LoggingSuperState("Combat", nullptr, &log);
    auto* aim = new LoggingState("Aim", &log);
    auto* fire = new LoggingState("Fire", &log);
    combat->mInternalMachine.AddState(aim);
    combat->mInternalMachine.AddState(fire);
    combat->mInternalMachine.SetInitState(aim);
    machine.AddState(combat);
    machine.AddState(new LoggingState("Calm", &log));

    machine.ChangeState("Combat");
    machine.Tick(0.0f);
    EXPECT_EQ(Take(log), (std::vector<std::string>{"Combat:enter"}));
    EXPECT_EQ(aim->GetOwnerObject(), &owner) << "inner states follow the super state's owner object";

    // The inner machine ticks ahead of the super state's own update, so Aim is entered before
    // "Combat:update" is logged.
    machine.Tick(0.0f);
    EXPECT_EQ(Take(log), (std::vector<std::string>{"Aim:enter", "Combat:update"}));

    // An inner change keeps the outer machine's order of update, exit, enter, and all of it comes
    // before Combat's own update.
    combat->mInternalMachine.ChangeState(fire);
    machine.Tick(0.0f);
    EXPECT_EQ(Take(log), (std::vector<std::string>{"Aim:update", "Aim:exit", "Fire:enter", "Combat:update"}));

    // Fire gets no exit here and stays the inner machine's current state while Calm runs.
    machine.ChangeState("Calm");
    machine.Tick(0.0f);
    EXPECT_EQ(Take(log), (std::vector<std::string>{"Fire:update", "Combat:update", "Combat:exit", "Calm:enter"}))
        << "leaving runs only the super state's own exit";

    machine.ChangeState("Combat");
    machine.Tick(0.0f);
    EXPECT_EQ(Take(log), (std::vector<std::string>{"Calm:update", "Calm:exit", "Fire:exit", "Combat:enter"}))
        << "the inner state left behind is exited on re-entry";
    // The inner machine starts over from its initial state Aim; it does not resume Fire.
    machine.Tick(0.0f);
    EXPECT_EQ(Take(log), (std::vector<std::string>{"Aim:enter", "Combat:update"}));
}
