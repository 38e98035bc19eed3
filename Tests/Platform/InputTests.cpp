/*
 * Drives the input layer from tables the tests fill instead of real devices. The fixture installs
 * a fake key source and a fake pad source, and each test then changes the tables and calls Update
 * to begin the next frame. Key queries read the table at the moment they are made, so a key may go
 * down between an Update and a query of the same frame. The dead zone test needs none of this and
 * calls its function directly on a local state.
 */
#include <gtest/gtest.h>

#include <array>

#include "Core/FrameController.h"
#include "Platform/Input.h"

namespace Input = Orvax::Platform::Input;
using Orvax::Platform::PadState;

namespace {

constexpr float kFrame = 1.0f / 60.0f;  // the frame time input is handed each frame

// Keys "held" by the test; the engine asks this table instead of the system.
std::array<bool, 256> gHeld{};
bool HeldKey(unsigned char key) { return gHeld[key]; }

bool gPadPlugged = false;
PadState gPad;
// Leaves state untouched while unplugged. gPad keeps its values after a test pulls the plug, so
// zeroes read from input afterwards must come from input clearing its own state.
bool FakePad(PadState& state)
{
    if (gPadPlugged)
        state = gPad;
    return gPadPlugged;
}

class InputTest : public ::testing::Test {
protected:
    // The tables are globals shared by the tests of one process, so they are cleared before
    // Initialize runs and each test starts with no key held and no pad plugged in.
    void SetUp() override
    {
        gHeld.fill(false);
        gPadPlugged = false;
        gPad = PadState{};
        Input::SetKeySource(HeldKey);
        Input::SetPadSource(FakePad);
        Orvax::Graphics::Frames::FrameController::GetInstance().Initialize();  // frames of 1/60 s
        Input::Initialize(kFrame);
    }
    // Without this the fake sources would stay installed for whatever runs next in the process.
    void TearDown() override
    {
        Input::SetKeySource(nullptr);
        Input::SetPadSource(nullptr);
    }
};

}  // namespace

TEST_F(InputTest, TriggeredOnlyInTheFrameTheKeyGoesDown)
{
    Input::Update(kFrame);
    EXPECT_FALSE(Input::IsKeyTriggered('A'));
    gHeld['A'] = true;
    EXPECT_TRUE(Input::IsKeyTriggered('A'));
    EXPECT_TRUE(Input::IsKeyTriggered('A')) << "every query of that frame";
    EXPECT_TRUE(Input::IsKeyPressed('A'));
    Input::Update(kFrame);
    EXPECT_FALSE(Input::IsKeyTriggered('A')) << "held in the next frame";
    EXPECT_TRUE(Input::IsKeyPressed('A'));
    gHeld['A'] = false;
    // This query also lets input see the key up, so that the press in the next frame counts as a
    // new one.
    EXPECT_FALSE(Input::IsKeyPressed('A'));
    Input::Update(kFrame);
    gHeld['A'] = true;
    EXPECT_TRUE(Input::IsKeyTriggered('A')) << "pressed again";
}

TEST_F(InputTest, KeyFirstQueriedWhileHeldCountsAsTriggered)
{
    gHeld[0x20] = true;
    // Two frames pass with the key down but nobody asking. The press still counts as new, so
    // Update alone does not record a key as held; a query does.
    Input::Update(kFrame);
    Input::Update(kFrame);
    EXPECT_TRUE(Input::IsKeyTriggered(0x20));
}

TEST_F(InputTest, HighCodesHaveTheirOwnEntries)
{
    // 0xA0 (left shift) as a char is negative; it must not alias 0x20 or any other entry.
    const char leftShift = static_cast<char>(0xA0);
    // 0xA0 is 160, or -96 as a signed char. Clearing its top bit gives 160 - 128 = 32, which is
    // 0x20, hence the check on that entry below.
    gHeld[0xA0] = true;
    Input::Update(kFrame);
    EXPECT_TRUE(Input::IsKeyTriggered(leftShift));
    EXPECT_FALSE(Input::IsKeyTriggered(0x20));
    Input::Update(kFrame);
    EXPECT_FALSE(Input::IsKeyTriggered(leftShift));
    gHeld[0x20] = true;
    EXPECT_TRUE(Input::IsKeyTriggered(0x20));
}

TEST_F(InputTest, NamedKeysAskForTheirVirtualKeyNumbers)
{
    namespace Keys = Orvax::Keys;
    const struct {
        Orvax::Key key;
        unsigned char number;
    } cases[] = {{Keys::Left, 0x25}, {Keys::Space, 0x20},     {Keys::A, 'A'},
                 {Keys::Num7, '7'},  {Keys::F1, 0x70},        {Keys::F3, 0x72},
                 {Keys::F12, 0x7B},  {Keys::LeftShift, 0xA0}, {Keys::MouseLeft, 0x01}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.number));
        // With just one number held at a time, a named key that asks for any other number reads as
        // up and fails its row.
        gHeld.fill(false);
        Input::Update(kFrame);
        EXPECT_FALSE(Input::IsKeyPressed(c.key));
        gHeld[c.number] = true;
        EXPECT_TRUE(Input::IsKeyPressed(c.key));
        EXPECT_TRUE(Input::IsKeyTriggered(c.key));
    }
}

TEST(PadDeadZones, Table)
{
    struct Case {
        std::int16_t x, y;
        std::int16_t ex, ey;
    };
    // The expected values fit ten times the share of full travel, cut to a whole number: 16500 /
    // 32767 * 10 is 5.04 and gives 5, and 23170 on both axes gives 7.07 and so 7 on each. Small
    // readings such as 150 give 0.
    const Case sticks[] = {
        {100, 100, 0, 0},    {150, 0, 0, 0},      {32767, 0, 10, 0},    {16500, 0, 5, 0},
        {-32768, 0, -10, 0}, {0, -32768, 0, -10}, {23170, 23170, 7, 7},
    };
    for (const Case& c : sticks) {
        PadState state;
        state.pad.thumbLX = c.x;
        state.pad.thumbLY = c.y;
        // The right stick gets the same pair with its axes swapped, so mixing up the sticks or the
        // axes shows in the uneven rows.
        state.pad.thumbRX = c.y;
        state.pad.thumbRY = c.x;
        Orvax::Platform::ApplyDeadZones(state);
        EXPECT_EQ(state.pad.thumbLX, c.ex) << c.x << "," << c.y;
        EXPECT_EQ(state.pad.thumbLY, c.ey) << c.x << "," << c.y;
        EXPECT_EQ(state.pad.thumbRX, c.ey) << c.x << "," << c.y;
        EXPECT_EQ(state.pad.thumbRY, c.ex) << c.x << "," << c.y;
    }
    struct Trigger {
        std::uint8_t in, out;
    };
    // A trigger reads 1 at the full 255 and 0 for every other row, even 254.
    for (Trigger t : {Trigger{0, 0}, Trigger{29, 0}, Trigger{30, 0}, Trigger{254, 0}, Trigger{255, 1}}) {
        PadState state;
        state.pad.leftTrigger = t.in;
        state.pad.rightTrigger = t.in;
        Orvax::Platform::ApplyDeadZones(state);
        EXPECT_EQ(state.pad.leftTrigger, t.out) << int(t.in);
        EXPECT_EQ(state.pad.rightTrigger, t.out) << int(t.in);
    }
}

TEST_F(InputTest, PadPluggedInLaterIsFoundAtTheNextCheckAndUnpluggingZeroesIt)
{
    EXPECT_FALSE(Input::GetStatus());
    gPadPlugged = true;
    gPad.pad.thumbLX = 32767;
    gPad.pad.buttons = Orvax::Platform::PadButton::A;
    Input::Update(kFrame);
    EXPECT_FALSE(Input::GetStatus()) << "not before the 2-second check";
    int frames = 1;
    // The limit of 200 frames ends the loop if the pad is never found; the assertion after it then
    // reports that.
    while (!Input::GetStatus() && frames < 200) {
        Input::Update(kFrame);
        ++frames;
    }
    ASSERT_TRUE(Input::GetStatus());
    // 120 frames of 1/60 s make 2 seconds; the margin of 2 allows for rounding as frame times add
    // up.
    EXPECT_NEAR(frames, 120, 2) << "2 seconds of 1/60 s frames";
    EXPECT_EQ(Input::GetState().pad.thumbLX, 10);
    EXPECT_TRUE(Input::IsButtonPressed(Orvax::Platform::PadButton::A));
    EXPECT_FALSE(Input::IsButtonPressed(Orvax::Platform::PadButton::B));

    // Losing the pad shows at the very next Update, unlike finding one, which waits for the check.
    gPadPlugged = false;
    Input::Update(kFrame);
    EXPECT_FALSE(Input::GetStatus());
    EXPECT_EQ(Input::GetState().pad.thumbLX, 0);
    EXPECT_FALSE(Input::IsButtonPressed(Orvax::Platform::PadButton::A));
}

TEST_F(InputTest, CapturedKeysAndButtonsAnswerUpUntilTheCaptureEnds)
{
    namespace Keys = Orvax::Keys;
    struct Case {
        bool keyboard;
        bool mouse;
        bool keySeen;
        bool buttonSeen;
    };
    // A captured keyboard hides the key and a captured mouse hides the button, each without
    // touching the other, so the last two values of a row are the first two negated.
    for (const Case& c : {Case{false, false, true, true}, Case{true, false, false, true},
                          Case{false, true, true, false}, Case{true, true, false, false}}) {
        SCOPED_TRACE(testing::Message() << "keyboard " << c.keyboard << ", mouse " << c.mouse);
        gHeld.fill(false);
        Input::IsKeyPressed(Keys::A);  // both seen up, so the next frame's press is a fresh one
        Input::IsKeyPressed(Keys::MouseLeft);
        Input::Update(kFrame);
        Input::SetCaptured(c.keyboard, c.mouse);
        gHeld[Orvax::KeyNumber(Keys::A)] = true;
        gHeld[Orvax::KeyNumber(Keys::MouseLeft)] = true;
        EXPECT_EQ(Input::IsKeyPressed(Keys::A), c.keySeen);
        EXPECT_EQ(Input::IsKeyTriggered(Keys::A), c.keySeen);
        EXPECT_EQ(Input::IsKeyPressed(Keys::MouseLeft), c.buttonSeen);
        EXPECT_EQ(Input::IsKeyTriggered(Keys::MouseLeft), c.buttonSeen);
        // The next row begins with queries that must see both up, so it starts without a capture.
        Input::SetCaptured(false, false);
    }
    // A key that went down while captured and is still held is no fresh press once the capture ends.
    Input::Update(kFrame);
    Input::SetCaptured(true, true);
    // The answer is not needed. The query is made in the last captured frame, with the key still
    // down from the final row, to show that input notes a held key even while hiding it.
    Input::IsKeyTriggered(Keys::A);
    Input::Update(kFrame);
    Input::SetCaptured(false, false);
    EXPECT_TRUE(Input::IsKeyPressed(Keys::A));
    EXPECT_FALSE(Input::IsKeyTriggered(Keys::A));
}
