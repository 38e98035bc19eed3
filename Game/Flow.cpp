/*
 * Builds the state machine that runs the game, with EnterFlowState to move it and CurrentFlowState
 * to ask where it stands. The states poll Controls in their updates and call the Session for
 * whatever changes the level, while pausing and resuming are switches inside the Level state's own
 * machine. The global time dilation is shared state: the pause sets it to 0, and the ways out of
 * the pause set it back to 1.
 */
#include "Flow.h"

#include "Director.h"
#include "GameInput.h"
#include "Session.h"

namespace Game {

namespace {

float FrameSeconds() { return Orvax::Graphics::Frames::FrameController::GetInstance().GetLastFrameTime(); }

void SetDilation(float dilation)
{
    Orvax::Graphics::Frames::FrameController::GetInstance().SetGlobalDilation(dilation);
}

struct TitleState : Orvax::State {
    TitleState() : State("Title") {}
    void LogicEnter() override { Log("title screen"); }
    void LogicUpdate() override
    {
        if (Controls::ConfirmPressed())
            Session::Get().StartNewGame();
    }
};

struct PlayingState : Orvax::State {
    PlayingState() : State("Playing") {}
    void LogicUpdate() override
    {
        // Only this state adds to the clock, so time spent in the pause menu is not counted.
        Session::Get().playSeconds += FrameSeconds();
        if (Controls::PausePressed())
            GetOwner()->ChangeState("Paused");
    }
};

// Time stands still while paused: ticks receive a zero dt, so bodies, particles and animations hold.
struct PausedState : Orvax::State {
    PausedState() : State("Paused") {}
    void LogicEnter() override
    {
        SetDilation(0.0f);
        Log("paused");
        if (Director* director = Session::Get().director)
            director->ShowPauseMenu(true);
    }
    void LogicExit() override
    {
        SetDilation(1.0f);
        if (Director* director = Session::Get().director)
            director->ShowPauseMenu(false);
    }
    void LogicUpdate() override
    {
        Director* director = Session::Get().director;
        if (director == nullptr)
            return;
        // Pause is tested first and returns: the pad's Start counts as both pause and confirm, and
        // here it must resume without also choosing the marked item.
        if (Controls::PausePressed()) {
            GetOwner()->ChangeState("Playing");
            return;
        }
        if (Controls::MenuUpPressed())
            director->MoveMenuSelection(-1);
        if (Controls::MenuDownPressed())
            director->MoveMenuSelection(1);
        if (Controls::ConfirmPressed())
            Choose(director->MenuSelection());
    }
    void Choose(int item)
    {
        Log("pause menu choice %d", item);
        // Item 0 resumes, 1 restarts the level, and any other number goes to the title.
        if (item == 0) {
            GetOwner()->ChangeState("Playing");
        } else {
            // This branch changes no state itself, so time is set running by hand before the
            // session acts.
            SetDilation(1.0f);
            if (item == 1)
                Session::Get().RestartLevel();
            else
                Session::Get().ToTitle();
        }
    }
};

struct LevelState : Orvax::SuperState {
    LevelState() : SuperState("Level", nullptr)
    {
        mInternalMachine.AddState(new PlayingState());
        mInternalMachine.AddState(new PausedState());
        mInternalMachine.SetInitState("Playing");
    }
};

struct WonState : Orvax::State {
    static constexpr float kShowSeconds = 6.0f;
    WonState() : State("Won") {}
    void LogicEnter() override
    {
        const Session& s = Session::Get();
        Log("win screen score %d time %.1f", s.score, s.playSeconds);
    }
    void LogicUpdate() override
    {
        // Confirm is ignored for the first second, so a press left over from play does not skip
        // the screen; after six seconds it moves on by itself.
        if (GetTimeInState() > 1.0f && (Controls::ConfirmPressed() || GetTimeInState() > kShowSeconds))
            Session::Get().ToTitle();
    }
};

}  // namespace

std::unique_ptr<Orvax::StateMachine> MakeFlow()
{
    auto flow = std::make_unique<Orvax::StateMachine>();
    flow->AddState(new TitleState());
    flow->AddState(new LevelState());
    flow->AddState(new WonState());
    flow->SetInitState("Title");
    flow->Reset();
    return flow;
}

void EnterFlowState(const char* name)
{
    Orvax::StateMachine& flow = Session::Get().Flow();
    // The pause may still hold the dilation at 0 when a level change leads here, so time is
    // restored whatever state comes next.
    SetDilation(1.0f);
    flow.ChangeState(name);
    // Back in a level after a restart from the pause menu: play on, unpaused.
    if (auto* level = dynamic_cast<LevelState*>(flow.GetState("Level")); level && flow.GetCurrentState() == level)
        level->mInternalMachine.ChangeState("Playing");
}

std::string CurrentFlowState()
{
    Orvax::StateMachine& flow = Session::Get().Flow();
    Orvax::State* state = flow.GetCurrentState();
    if (state == nullptr)
        return "";
    if (auto* super = dynamic_cast<Orvax::SuperState*>(state)) {
        if (Orvax::State* inner = super->mInternalMachine.GetCurrentState())
            return inner->GetName();
    }
    // Reached for plain states, and for a super state whose inner machine has no current state.
    return state->GetName();
}

}  // namespace Game
