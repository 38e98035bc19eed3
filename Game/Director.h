#pragma once
// One per level: tells the flow what kind of level this is, ticks the flow, keeps the world camera on the
// pawn inside the level's ends, and draws the level's text: the score line, the pause menu, the
// frame-rate readout and, on the win screen, the summary.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Orvax.h"

namespace Game {

class Director : public Orvax::Component {
public:
    enum class Kind { Title, Play, Won, Relay };

    ~Director() override;
    void BeginPlay() override;
    void Tick(float dt) override;
    void LateTick() override;
    void Destroy() override;
    void SerializeComponent(nlohmann::json& out) const override;
    void FetchComponent(const nlohmann::json& in) override;
    void DrawProperties() override;

    Kind GetKind() const { return mKind; }
    void ShowPauseMenu(bool shown);
    void MoveMenuSelection(int step);
    int MenuSelection() const { return mSelection; }
    /// A coin was taken; answers whether it was the level's last.
    bool OnCoinTaken();
    bool AllCoinsTaken() const;
    /// The pawn reached the goal: the next level once every coin is taken.
    void OnGoalReached();

    float mMinX = -800.0f;  ///< The level's left and right ends: the camera stops there.
    float mMaxX = 800.0f;
    float mMinY = -450.0f;
    float mMaxY = 450.0f;

private:
    struct Line {
        Orvax::GameObject* object = nullptr;
        Orvax::Graphics::TextRenderable* text = nullptr;
        glm::vec2 offset{0.0f};  ///< From the view's centre.
    };
    Line AddLine(const char* name, glm::vec2 offset, float size, const std::string& text);
    void SetLineShown(Line& line, bool shown);
    void BeginLevelKind();
    void CountCoins();
    void FollowPawn();
    void PlaceLines();
    void UpdateScoreLine();
    void UpdateFrameReadout();
    void UpdateMenuText();

    Kind mKind = Kind::Play;
    int mSelection = 0;
    bool mMenuShown = false;
    bool mReadoutShown = false;
    float mReadoutStart = 0.0f;
    int mReadoutFrames = 0;
    bool mGoalReported = false;
    Line mScore;
    Line mReadout;
    std::vector<Line> mMenu;
    Orvax::GameObject* mCameraObject = nullptr;
};

}  // namespace Game
