/*
 * Sets up a level when play begins, then drives it each frame. BeginPlay registers this director
 * in the session, builds the text lines and enters the flow state that fits the level's kind. Tick
 * advances input, the scripted player and the flow; LateTick then moves the camera and lays the
 * text out around it. Coin counts and the score live in the session, so the goal test, the score
 * line and the win summary all read the same numbers.
 */
#include "Director.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <imgui.h>

#include "Coin.h"
#include "Flow.h"
#include "GameInput.h"
#include "Player.h"
#include "ScriptedPlayer.h"
#include "Session.h"

namespace Game {

namespace {

// What the world camera shows at zoom 100 and 16:9.
constexpr glm::vec2 kViewHalf{800.0f, 450.0f};
constexpr float kTextDepth = 8.0f;
constexpr const char* kMenuItems[] = {"Resume", "Restart", "Quit"};

const char* KindName(Director::Kind kind)
{
    switch (kind) {
        case Director::Kind::Title:
            return "Title";
        case Director::Kind::Won:
            return "Won";
        case Director::Kind::Relay:
            return "Relay";
        default:
            return "Play";
    }
}

// Compares against KindName instead of keeping a second table, so the names written and the names
// accepted cannot drift apart. An unknown name throws.
Director::Kind KindFromName(const std::string& name)
{
    for (Director::Kind kind :
         {Director::Kind::Title, Director::Kind::Play, Director::Kind::Won, Director::Kind::Relay}) {
        if (name == KindName(kind))
            return kind;
    }
    throw std::runtime_error("Game Director \"Kind\" must be Title, Play, Won or Relay, not \"" + name + "\"");
}

float Seconds()
{
    using Clock = std::chrono::steady_clock;
    // Starts at the first call, which keeps the value small enough for a float to resolve single
    // frames. The steady clock is not moved by changes to the system time.
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<float>(Clock::now() - start).count();
}

}  // namespace

void Director::BeginPlay()
{
    Session& session = Session::Get();
    session.director = this;
    ScriptedPlayer::InstallFromEnvironment();
    // Without a camera mCameraObject stays null: nothing is followed and the lines are laid out
    // around the origin.
    if (Orvax::Graphics::Camera* camera = Orvax::GameMode::GetInstance().GetCamera())
        mCameraObject = camera->GetParent();
    mScore = AddLine("Score Line", {-770.0f, 400.0f}, 0.32f, "");
    mReadout = AddLine("Frame Readout", {330.0f, 400.0f}, 0.32f, "");
    SetLineShown(mReadout, mReadoutShown);
    mMenu.clear();
    // The title must be entry 0 and the items must follow in kMenuItems order, because
    // UpdateMenuText writes item i to entry i + 1.
    mMenu.push_back(AddLine("Menu Title", {-150.0f, 140.0f}, 0.6f, "Paused"));
    for (int i = 0; i < 3; ++i)
        mMenu.push_back(AddLine(kMenuItems[i], {-110.0f, 30.0f - 80.0f * i}, 0.4f, kMenuItems[i]));
    // Comes after the menu is filled, since it hides the lines it finds in mMenu and writes the
    // selection marker into them.
    ShowPauseMenu(false);
    BeginLevelKind();
}

void Director::BeginLevelKind()
{
    Session& session = Session::Get();
    Log("level begins: %s (%s)", Orvax::LevelManager::GetInstance().GetCurrentLevel().c_str(), KindName(mKind));
    switch (mKind) {
        case Kind::Title:
            SetLineShown(mScore, false);
            EnterFlowState("Title");
            break;
        case Kind::Play:
            // Counted before the flow enters the level, so the counts of the level before are gone
            // by then.
            CountCoins();
            EnterFlowState("Level");
            break;
        case Kind::Won: {
            EnterFlowState("Won");
            char summary[96];
            // The score line is reused for the summary. UpdateScoreLine writes only in Play
            // levels, so this text is not overwritten on later frames.
            std::snprintf(summary, sizeof summary, "Score %d    Time %.1f s", session.score, session.playSeconds);
            mScore.text->SetText(summary);
            mScore.offset = {-330.0f, 60.0f};
            mScore.text->SetSize(0.45f);
            break;
        }
        case Kind::Relay:
            SetLineShown(mScore, false);
            // A relay level shows nothing of its own: it passes straight on to the level to
            // restart, or to the title when none is set.
            if (!session.restartLevel.empty())
                session.ChangeLevel(session.restartLevel);
            else
                session.ToTitle();
            break;
    }
}

void Director::CountCoins()
{
    Session& session = Session::Get();
    // Only the coin counts start again; the score is left alone and carries over from level to
    // level.
    session.coinsTaken = 0;
    session.coinsTotal = 0;
    for (Orvax::Space* space : Orvax::World::GetInstance().GetSpaces()) {
        for (std::size_t i = 0; i < space->GetObjectCount(); ++i)
            session.coinsTotal += space->GetObjectById(i)->GetComponent<Coin>() != nullptr ? 1 : 0;
    }
    Log("level has %d coins", session.coinsTotal);
}

// A level cleared without Destroy must not leave the session pointing at a deleted director.
Director::~Director() { Destroy(); }

void Director::Destroy()
{
    // Another director may have registered itself in the meantime, and its pointer must survive
    // this one's end. The test also makes a second call, from the destructor, do nothing.
    if (Session::Get().director == this)
        Session::Get().director = nullptr;
}

void Director::Tick(float dt)
{
    Controls::BeginFrame();
    ScriptedPlayer::Step(dt);
    Session::Get().Flow().Tick(dt);
    if (Controls::StatsTogglePressed()) {
        mReadoutShown = !mReadoutShown;
        SetLineShown(mReadout, mReadoutShown);
    }
}

void Director::LateTick()
{
    // The camera moves before the lines are placed, because PlaceLines reads its position; the
    // other way round the text would trail the camera by a frame.
    FollowPawn();
    UpdateScoreLine();
    UpdateFrameReadout();
    PlaceLines();
    ScriptedPlayer::AfterFrame();
}

Director::Line Director::AddLine(const char* name, glm::vec2 offset, float size, const std::string& text)
{
    Orvax::Space* space = GetParent()->GetSpace();
    // A module reload brings the world back with the lines of the last build: this build draws its own.
    if (Orvax::GameObject* stale = space->GetObjectByName(name))
        Orvax::World::GetInstance().RemoveObject(stale);
    Line line;
    line.object = space->SpawnObject(name);
    line.text = new Orvax::Graphics::TextRenderable();
    line.text->SetName("Text");  // saved under the name a level reads it back by
    line.object->AddComp(line.text);
    line.text->SetText(text.empty() ? " " : text);
    line.text->SetSize(size);
    line.offset = offset;
    return line;
}

void Director::SetLineShown(Line& line, bool shown)
{
    if (line.text != nullptr)
        line.text->SetRender(shown);
}

void Director::FollowPawn()
{
    // The game mode's pawn outlives its object; only a living player's is followed.
    const bool alive = mKind == Kind::Play && Session::Get().player != nullptr;
    Orvax::GameObject* pawn = alive ? Orvax::GameMode::GetInstance().GetPawn() : nullptr;
    if (mCameraObject == nullptr || pawn == nullptr)
        return;
    const glm::vec3 target = pawn->GetPosition();
    // Starting from the current position keeps the camera's z. For a level from 0 to 4000 the
    // camera's x stays within 800 and 3200, so a pawn at 300 leaves it at 800. The default ends,
    // -800 to 800, are exactly one view wide and hold it at 0.
    glm::vec3 camera = mCameraObject->GetPosition();
    // A level narrower than the view keeps the camera on its middle.
    camera.x = mMaxX - mMinX <= 2.0f * kViewHalf.x ? (mMinX + mMaxX) * 0.5f
                                                   : std::clamp(target.x, mMinX + kViewHalf.x, mMaxX - kViewHalf.x);
    // The narrow case must be split off, as std::clamp is undefined when its lower bound lies
    // above its upper one.
    camera.y = mMaxY - mMinY <= 2.0f * kViewHalf.y ? (mMinY + mMaxY) * 0.5f
                                                   : std::clamp(target.y, mMinY + kViewHalf.y, mMaxY - kViewHalf.y);
    mCameraObject->SetPosition(camera);
}

void Director::PlaceLines()
{
    const glm::vec3 centre = mCameraObject != nullptr ? mCameraObject->GetPosition() : glm::vec3(0.0f);
    auto place = [&](Line& line) {
        if (line.object != nullptr)
            line.object->SetPosition({centre.x + line.offset.x, centre.y + line.offset.y, kTextDepth});
    };
    place(mScore);
    place(mReadout);
    for (Line& line : mMenu)
        place(line);
}

void Director::UpdateScoreLine()
{
    if (mKind != Kind::Play || mScore.text == nullptr)
        return;
    const Session& s = Session::Get();
    char line[128];
    std::snprintf(line, sizeof line, "Score %d   Coins %d/%d   Time %.0f", s.score, s.coinsTaken, s.coinsTotal,
                  s.playSeconds);
    mScore.text->SetText(line);
}

void Director::UpdateFrameReadout()
{
    // Measured here, undilated, so the readout stays true while the game is paused.
    const float now = Seconds();
    // The first frame of a window only marks its start, so n frames span n - 1 intervals: 31
    // frames over 0.5 s give 16.67 ms and 60 fps. That frame has a span of 0 and returns below, so
    // the division never sees zero intervals.
    if (mReadoutFrames++ == 0)
        mReadoutStart = now;
    const float span = now - mReadoutStart;
    if (span < 0.5f)
        return;
    if (mReadoutShown) {
        const float frameMs = 1000.0f * span / float(mReadoutFrames - 1);
        char line[64];
        std::snprintf(line, sizeof line, "%.0f fps   %.2f ms", 1000.0f / frameMs, frameMs);
        mReadout.text->SetText(line);
    }
    // Windows are closed while the readout is hidden too, so once shown it soon gets a fresh
    // figure and not an average over the hidden time.
    mReadoutFrames = 0;
}

void Director::ShowPauseMenu(bool shown)
{
    mMenuShown = shown;
    // The menu opens with "Resume" selected, whatever was chosen last time.
    mSelection = 0;
    for (Line& line : mMenu)
        SetLineShown(line, shown);
    UpdateMenuText();
}

void Director::MoveMenuSelection(int step)
{
    // Adding 3 keeps the remainder from going negative when stepping up: from 0, a step of -1
    // gives 2, the last item. This holds for steps down to -3.
    mSelection = (mSelection + step + 3) % 3;
    UpdateMenuText();
}

void Director::UpdateMenuText()
{
    // The size test lets this run before BeginPlay has filled the menu.
    for (int i = 0; i < 3 && i + 1 < int(mMenu.size()); ++i)
        mMenu[i + 1].text->SetText(std::string(i == mSelection ? "> " : "  ") + kMenuItems[i]);
}

// Does not check for repeats: each call adds a coin and a point, so it belongs after a Coin::Take
// that answered true.
bool Director::OnCoinTaken()
{
    Session& s = Session::Get();
    ++s.coinsTaken;
    ++s.score;
    Log("coin %d of %d, score %d", s.coinsTaken, s.coinsTotal, s.score);
    return AllCoinsTaken();
}

bool Director::AllCoinsTaken() const { return Session::Get().coinsTaken >= Session::Get().coinsTotal; }

void Director::OnGoalReached()
{
    // Arriving with coins left, or outside "Playing", records nothing, so a later arrival can
    // still succeed. Once reported, further contacts with the goal cannot advance the level again.
    if (mGoalReported || !AllCoinsTaken() || CurrentFlowState() != "Playing")
        return;
    mGoalReported = true;
    Log("goal reached with every coin");
    Session::Get().AdvanceLevel();
}

void Director::SerializeComponent(nlohmann::json& out) const
{
    // Saved as a name, not a number, so reordering the enum does not change what existing files
    // mean.
    out["Kind"] = KindName(mKind);
    out["MinX"] = mMinX;
    out["MaxX"] = mMaxX;
    out["MinY"] = mMinY;
    out["MaxY"] = mMaxY;
}

void Director::FetchComponent(const nlohmann::json& in)
{
    // Read whole before taking anything, so a bad file leaves the defaults.
    const Kind kind = KindFromName(in.at("Kind").get<std::string>());
    // The kind is required, but each end may be left out and then keeps its present value.
    const float minX = in.value("MinX", mMinX);
    const float maxX = in.value("MaxX", mMaxX);
    const float minY = in.value("MinY", mMinY);
    const float maxY = in.value("MaxY", mMaxY);
    // Equal ends are accepted: a level of no width counts as narrower than the view, and the
    // camera rests on that point.
    if (!(minX <= maxX) || !(minY <= maxY))
        throw std::runtime_error("Game Director: the level's ends are the wrong way round");
    mKind = kind;
    mMinX = minX;
    mMaxX = maxX;
    mMinY = minY;
    mMaxY = maxY;
}

void Director::DrawProperties()
{
    ImGui::Text("Kind: %s", KindName(mKind));
    ImGui::DragFloat("Min X", &mMinX, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("Max X", &mMaxX, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("Min Y", &mMinY, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("Max Y", &mMaxY, 1.0f, 0.0f, 0.0f, "%.3f");
}

}  // namespace Game
