// The emitters' inspector panels, driven through a headless ImGui context with simulated mouse and keys.

#include "Audio/AudioManager.h"
#include "Audio/AudioTestSupport.h"
#include "Audio/Components/Audio3DEmitter.h"
#include "Audio/Components/AudioEmitter.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <functional>

namespace Orvax::Audio {
namespace {
// One panel in a fixed window at the top left, so the rows sit at known heights.
class HeadlessPanel {
public:
    // Fetching the texture data builds the font atlas, which NewFrame needs when no renderer
    // back-end is there to do it. Without an ini file name, ImGui neither loads nor saves window
    // settings. The first frame lays out the window before any input arrives.
    explicit HeadlessPanel(std::function<void()> draw) : draw(std::move(draw))
    {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(640.0f, 480.0f);
        io.DeltaTime = 1.0f / 60.0f;
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        Frame();
    }
    ~HeadlessPanel() { ImGui::DestroyContext(); }

    // The centre of row `index` (0 = first widget), a little right of the widget's left edge.
    ImVec2 Row(int index) const
    {
        // With no title bar, row 0 starts right below the window padding, and each further row
        // adds one frame height plus the item spacing. This holds only while the widgets above are
        // one frame high.
        const ImGuiStyle& style = ImGui::GetStyle();
        const float rowHeight = ImGui::GetFrameHeight() + style.ItemSpacing.y;
        return ImVec2(style.WindowPadding.x + 30.0f,
                      style.WindowPadding.y + rowHeight * float(index) + ImGui::GetFrameHeight() * 0.5f);
    }

    // Runs one complete ImGui frame with the given mouse state. The default position lies outside
    // the window, so nothing is hovered.
    void Frame(ImVec2 mouse = ImVec2(-1.0f, -1.0f), bool mouseDown = false)
    {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = mouse;
        io.MouseDown[0] = mouseDown;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(ImVec2(400.0f, 300.0f));
        ImGui::Begin("Inspector", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoDecoration);
        draw();
        ImGui::End();
        ImGui::Render();
    }

    // ImGui detects a press or release by comparing one frame with the last, so hovering, pressing
    // and releasing need a frame each.
    void Click(ImVec2 at)
    {
        Frame(at, false);
        Frame(at, true);
        Frame(at, false);
    }

    // Presses at `from`, moves by `dx` in steps of 5 pixels, releases.
    void DragHorizontally(ImVec2 from, float dx)
    {
        Frame(from, false);
        Frame(from, true);
        const float step = dx > 0.0f ? 5.0f : -5.0f;
        // For dx = -40 this gives eight frames with the button held, from -5 to -40. The drag
        // widget adds up the movement it sees from frame to frame.
        for (float moved = step; std::fabs(moved) <= std::fabs(dx); moved += step)
            Frame(ImVec2(from.x + moved, from.y), true);
        Frame(ImVec2(from.x + dx, from.y), false);
    }

    // The characters go to the widget that has the focus, so a click on a text field must come
    // first. They wait in the input queue until the next frame.
    void Type(const char* text)
    {
        ImGui::GetIO().AddInputCharactersUTF8(text);
        Frame();
    }

private:
    std::function<void()> draw;
};
}  // namespace

TEST(EmitterInspector, SoundEmitterPanelEditsFileAndLoop)
{
    AudioEmitter emitter;
    emitter.file = "a";
    HeadlessPanel panel([&] { emitter.DrawProperties(); });
    // The click lands to the right of the single letter, so the caret goes behind it and the typed
    // text is appended.
    panel.Click(panel.Row(0));
    panel.Type("b.mp3");
    EXPECT_EQ(emitter.file, "ab.mp3");

    // Aims at the box at the left edge of the checkbox row.
    panel.Click(ImVec2(ImGui::GetStyle().WindowPadding.x + 5.0f, panel.Row(1).y));
    EXPECT_TRUE(emitter.loop);
    EXPECT_FALSE(emitter.voice.channel.IsSet()) << "changes wait for the next BeginPlay";
}

TEST(EmitterInspector, LevelDragSetsTheVoiceVolumeAtOnce)
{
    AudioManager& audio = AudioManager::GetInstance();
    ASSERT_TRUE(audio.Initialize());
    Audio3DEmitter emitter;
    audio.Play(audio.CreateSound(Testing::FixturePath("tone-short.mp3").c_str()), false, emitter.voice);
    // Looping keeps the short tone from ending while the drag frames run.
    audio.Loop(&emitter.voice);
    ASSERT_TRUE(emitter.voice.IsValid());

    HeadlessPanel panel([&] { emitter.DrawProperties(); });
    panel.DragHorizontally(panel.Row(1), -40.0f);
    // Dragging left takes the level from its default of 1 to below zero. The voice keeps the
    // negative value, while the channel clamps it to 0.
    EXPECT_LT(emitter.customLevel, 0.0f);
    EXPECT_FLOAT_EQ(emitter.voice.volume, emitter.customLevel);
    EXPECT_FLOAT_EQ(emitter.voice.GetChannel()->GetVolume(), 0.0f);

    const float level = emitter.customLevel;
    panel.DragHorizontally(panel.Row(2), 40.0f);
    EXPECT_GT(emitter.centerFreq, 0.0f);
    EXPECT_FLOAT_EQ(emitter.customLevel, level) << "the centre drag leaves the level alone";
}
}  // namespace Orvax::Audio
