/*
 * Checks how a 3D emitter turns its owner's position, its distance settings and its sound settings
 * into what the voice's channel and the OpenAL source hold. The playing tests start an emitter on
 * the fixture's owner, call Tick by hand and read the result back from the channel. The camera and
 * the music volume are global state, so a test that changes them has to put them back. The last
 * test plays nothing and covers only the JSON keys.
 */
#include "Audio/AudioManager.h"
#include "Audio/AudioTestSupport.h"
#include "Audio/Components/Audio3DEmitter.h"
#include "Audio/EmitterFixture.h"
#include "Audio/MusicAndEffectsVolume.h"
#include "Core/GameMode.h"
#include "Core/GameObject.h"
#include "Graphics/Components/Camera.h"

#include <AL/al.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace Orvax::Audio {
namespace {
using nlohmann::json;
using Testing::FixturePath;

class Emitter3DTest : public Testing::EmitterFixture {
protected:
    // The game mode outlives the test, while cameraOwner is destroyed with the fixture after
    // TearDown. Clearing the camera here keeps the game mode from holding on to one that is about
    // to go.
    void TearDown() override { GameMode::GetInstance().SetCamera(nullptr); }

    // Hides the base template of the same name, which is why the body calls it with a qualified
    // name. The distances are set after BeginPlay, so a test must Tick before it looks at the
    // placement.
    Audio3DEmitter& StartedEmitter(float minDistance, float maxDistance, bool loop = true)
    {
        Audio3DEmitter& emitter = EmitterFixture::StartedEmitter<Audio3DEmitter>(loop);
        emitter.minDistance = minDistance;
        emitter.maxDistance = maxDistance;
        return emitter;
    }

    void PlaceCameraAt(const glm::vec3& position)
    {
        // Destroys the previous camera's owner, so the game mode must no longer refer to that
        // camera when this runs.
        cameraOwner = std::make_unique<GameObject>();
        auto* camera = new Graphics::Camera();
        cameraOwner->AddComp(camera);
        // After the camera's Construct, which moves its owner to depth 10.
        cameraOwner->SetPosition(position);
        GameMode::GetInstance().SetCamera(camera);
    }

    static glm::vec3 SourcePosition(const Voice& voice)
    {
        // A failed query leaves these values alone, and -1 appears on no axis of an expected
        // position, so a failure cannot pass for a sound at the origin.
        glm::vec3 position(-1.0f);
        alGetSource3f(voice.GetChannel()->GetSource(), AL_POSITION, &position.x, &position.y, &position.z);
        return position;
    }

    std::unique_ptr<GameObject> cameraOwner;
};
}  // namespace

// The expected position is (owner - camera) / (maxDistance - minDistance), or the plain offset
// when that difference is zero. In the second row (25, 5, 1) - (5, 0, 1) gives (20, 5, 0), and
// divided by 10 that is (2, 0.5, 0). In the third row -8 / (6 - 2) gives -2, so minDistance
// matters only through the span.
TEST_F(Emitter3DTest, PlacesTheSoundRelativeToTheCameraInUnitsOfTheDistanceSpan)
{
    const struct {
        const char* name;
        float minDistance, maxDistance;
        glm::vec3 ownerAt;
        std::optional<glm::vec3> cameraAt;
        glm::vec3 expected;
    } cases[] = {
        {"span 10, camera at the origin", 0.0f, 10.0f, {20.0f, 0.0f, 0.0f}, glm::vec3(0.0f), {2.0f, 0.0f, 0.0f}},
        {"span 10, camera moved", 0.0f, 10.0f, {25.0f, 5.0f, 1.0f}, glm::vec3(5.0f, 0.0f, 1.0f), {2.0f, 0.5f, 0.0f}},
        {"span 4 from 2 to 6", 2.0f, 6.0f, {-8.0f, 0.0f, 0.0f}, glm::vec3(0.0f), {-2.0f, 0.0f, 0.0f}},
        {"no span: the offset unscaled",
         0.0f,
         0.0f,
         {20.0f, 0.0f, 0.0f},
         glm::vec3(5.0f, 0.0f, 0.0f),
         {15.0f, 0.0f, 0.0f}},
        {"equal distances: unscaled", 3.0f, 3.0f, {1.0f, 2.0f, 0.0f}, glm::vec3(0.0f), {1.0f, 2.0f, 0.0f}},
        {"no camera: seen from the origin", 0.0f, 10.0f, {30.0f, 0.0f, 0.0f}, std::nullopt, {3.0f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A row without cameraAt relies on this to have no camera at all.
        GameMode::GetInstance().SetCamera(nullptr);
        if (c.cameraAt)
            PlaceCameraAt(*c.cameraAt);
        // Replacing the owner also destroys the emitter of the previous row.
        owner = std::make_unique<GameObject>();
        owner->SetPosition(c.ownerAt);
        Audio3DEmitter& emitter = StartedEmitter(c.minDistance, c.maxDistance);
        emitter.Tick(1.0f / 60.0f);
        ASSERT_TRUE(emitter.voice.IsValid());
        // The channel's own record and the OpenAL source are compared separately, so a position
        // that is stored but not passed on to the device fails too.
        const glm::vec3 placed = emitter.voice.GetChannel()->Get3DPosition();
        const glm::vec3 onDevice = SourcePosition(emitter.voice);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_FLOAT_EQ(placed[axis], c.expected[axis]) << "axis " << axis;
            EXPECT_FLOAT_EQ(onDevice[axis], c.expected[axis]) << "axis " << axis;
        }
        EXPECT_EQ(emitter.voice.GetChannel()->Get3DVelocity(), glm::vec3(0.0f));
        GameMode::GetInstance().SetCamera(nullptr);
        // The emitters loop, so the sound would otherwise play on into the next row.
        audio.StopAll();
    }
}

// BeginPlay starts the voice at customLevel, and the first Tick replaces that volume with the
// music volume. The custom level still matters afterwards, because Tick hands it to the distance
// filter.
TEST_F(Emitter3DTest, StartsAtItsLevelThenPlaysAtTheMusicVolumeWithItsDopplerAndFilter)
{
    owner->SetPosition({1.0f, 0.0f, 0.0f});
    // Built by hand instead of through StartedEmitter, because customLevel must be set before
    // BeginPlay uses it as the starting volume.
    auto* emitter = new Audio3DEmitter();
    emitter->file = FixturePath("tone-short.mp3");
    emitter->customLevel = 0.6f;
    emitter->centerFreq = 1500.0f;
    emitter->doppler = 2.0f;
    owner->AddComp(emitter);
    emitter->BeginPlay();
    ASSERT_TRUE(emitter->voice.IsValid());
    EXPECT_FALSE(emitter->voice.IsLooping());
    EXPECT_FLOAT_EQ(emitter->voice.volume, 0.6f);
    EXPECT_FLOAT_EQ(emitter->voice.GetChannel()->GetVolume(), 0.6f);

    // A volume above 1 separates the two stored values: the voice keeps 1.5 while the channel
    // holds 1.
    SetMusVol(1.5f);
    emitter->Tick(1.0f / 60.0f);
    const Channel& channel = *emitter->voice.GetChannel();
    EXPECT_FLOAT_EQ(emitter->voice.volume, 1.5f);
    EXPECT_FLOAT_EQ(channel.GetVolume(), 1.0f) << "the device gets the level clamped";
    EXPECT_FLOAT_EQ(channel.Get3DDopplerLevel(), 2.0f);
    const DistanceFilter& filter = channel.Get3DDistanceFilter();
    EXPECT_TRUE(filter.custom);
    EXPECT_FLOAT_EQ(filter.customLevel, 0.6f);
    EXPECT_FLOAT_EQ(filter.centerFrequency, 1500.0f);
    // Whether the low-pass is applied depends on the device's EFX support, so the test compares
    // with that support instead of expecting true.
    EXPECT_EQ(filter.appliedAsLowPass, audio.GetSystem()->HasEfx());
    SetMusVol(1.0f);
}

// After its sound has ended, the emitter still holds a voice that names the old channel. Tick must
// notice that the voice is stale and leave the channel's new sound alone.
TEST_F(Emitter3DTest, StaleVoiceNeverMovesTheSoundThatReusedItsChannel)
{
    owner->SetPosition({40.0f, 0.0f, 0.0f});
    Audio3DEmitter& emitter = StartedEmitter(0.0f, 10.0f, false);
    ASSERT_TRUE(WaitForAllVoicesFree());
    Voice current;
    audio.Play(emitter.sound, false, current);
    // Without the same channel in both voices the checks below would pass without testing
    // anything.
    ASSERT_EQ(current.channel.channel, emitter.voice.channel.channel);
    // Were the stale voice still obeyed, the new sound would get volume 0.2 and position 40 / 10 =
    // 4 on the x axis.
    SetMusVol(0.2f);
    emitter.Tick(1.0f / 60.0f);
    SetMusVol(1.0f);
    EXPECT_EQ(current.GetChannel()->Get3DPosition(), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(current.GetChannel()->GetVolume(), 1.0f);
    EXPECT_FALSE(current.GetChannel()->Get3DDistanceFilter().custom);
}

TEST_F(Emitter3DTest, EveryKeyIsRequiredAndAFailedReadChangesNothing)
{
    // The numbers are exact in binary floating point, so they can be compared for equality after
    // passing through the emitter's fields.
    const json keys = {{"file", "Sounds\\Wind.mp3"},
                       {"doppler", 0.5},
                       {"maxD", 10.0},
                       {"minD", 1.0},
                       {"cusL", 0.75},
                       {"CenF", 1200.0},
                       {"Loop", true}};
    Audio3DEmitter emitter;
    emitter.FetchComponent(keys);
    json saved;
    emitter.SerializeComponent(saved);
    EXPECT_EQ(saved, keys);

    for (const auto& [key, value] : keys.items()) {
        SCOPED_TRACE(key);
        // Drops one key per pass. The emitter must then save its defaults, in which cusL is 1 and
        // the other numbers are 0, so values read before the missing key was noticed must not
        // stick.
        json missing = keys;
        missing.erase(key);
        Audio3DEmitter untouched;
        EXPECT_THROW(untouched.FetchComponent(missing), json::exception);
        json written;
        untouched.SerializeComponent(written);
        EXPECT_EQ(written, (json{{"file", ""},
                                 {"doppler", 0.0},
                                 {"maxD", 0.0},
                                 {"minD", 0.0},
                                 {"cusL", 1.0},
                                 {"CenF", 0.0},
                                 {"Loop", false}}));
    }
}
}  // namespace Orvax::Audio
