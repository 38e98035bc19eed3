// What game code and discarded copies do to objects the engine still names. Every case runs real frames of
// the engine's loop (window, GL context, null audio device) and checks that nothing freed stays in reach;
// CI also runs them under AddressSanitizer, where a dangling pointer fails at once.
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Assets/ResourceManager.h"
#include "Audio/AudioManager.h"
#include "Audio/Components/AudioEmitter.h"
#include "Core/Archetype.h"
#include "Core/ArchetypeLibrary.h"
#include "Core/GameMode.h"
#include "Core/GameObject.h"
#include "Core/Runtime/SystemManager.h"
#include "Core/Space.h"
#include "Core/World.h"
#include "Events/EventDispatcher.h"
#include "Events/EventList.h"
#include "Graphics/Components/Camera.h"
#include "Graphics/Components/RenderComp.h"
#include "Graphics/Pipeline.h"
#include "Physics/Collider.h"
#include "Physics/CollisionSystem.h"
#include "Support/Recorder.h"

using namespace Orvax;
using Engine::Events::EventDispatcher;
using OrvaxTest::CountOf;
using OrvaxTest::Journal;
using OrvaxTest::RecordingComponent;

namespace {

const std::string kTone = std::string(ORVAX_FIXTURES_DIR) + "/Audio/tone-short.mp3";

// Game code hooked into the passes a clear may come from.
struct Hooks : Graphics::RenderComp {
    std::function<void()> onRender, onCollision;
    void Construct() override
    {
        RenderComp::Construct();
        Engine::Events::subscribe(GetParent(), this, &Hooks::OnStarted);
    }
    void Render() override
    {
        if (onRender)
            onRender();
    }
    void OnStarted(const Eventlist::OnCollisionStartedEvent&)
    {
        if (onCollision)
            onCollision();
    }
};

// Listens on its owner and under the null object, and never unsubscribes: only its deletion can.
struct Listener : Component {
    int heard = 0;
    void Construct() override
    {
        Engine::Events::subscribe(GetParent(), this, &Listener::Hear);
        Engine::Events::subscribe(static_cast<GameObject*>(nullptr), this, &Listener::Clean);
    }
    void Hear(const Eventlist::OnCollisionStartedEvent&) { ++heard; }
    void Clean(const Eventlist::CleanAll&) { ++heard; }
    void StopListening() { Engine::Events::unsubscribe<Eventlist::OnCollisionStartedEvent>(GetParent(), this); }
};

class Lifetimes;

struct LifetimeCase {
    const char* name;
    std::function<void(Lifetimes&)> run;
};

void PrintTo(const LifetimeCase& c, std::ostream* out) { *out << c.name; }

class Lifetimes : public ::testing::TestWithParam<LifetimeCase> {
public:
    void SetUp() override
    {
        engine.Initialize();
        ASSERT_NE(Graphics::Pipeline::GetInstance().GetSpriteProgram(), nullptr) << "no GL context (run under Xvfb)";
        ASSERT_NE(Audio::AudioManager::GetInstance().GetSystem(), nullptr) << "no audio device (null back-end)";
        space = World::GetInstance().SpawnSpace("Main");
    }
    // Everything goes with the level, so the leak checker sees only what the engine itself keeps.
    void TearDown() override { World::GetInstance().ClearLevel(true); }

    void Frame() { engine.RunIteration(); }

    /// An object of `space` with a recording component named after it.
    RecordingComponent* Spy(Space* in, const char* name)
    {
        auto* spy = new RecordingComponent(journal, name);
        in->SpawnObject(name)->AddComp(spy);
        return spy;
    }
    Hooks* Hooked(const char* name)
    {
        auto* hooks = new Hooks();
        space->SpawnObject(name)->AddComp(hooks);
        return hooks;
    }
    GameObject* WithCollider(GameObject* obj)
    {
        obj->AddComp(new Physics::Collider());
        return obj;
    }
    Graphics::Camera* WorldCamera()
    {
        auto* camera = new Graphics::Camera();
        camera->SetName("Camera");  // so that a clone has one too
        space->SpawnObject("Eye")->AddComp(camera);
        GameMode::GetInstance().SetCamera(camera);
        return camera;
    }
    std::size_t ListedIn(Space* in, Graphics::RenderComp* sprite)
    {
        const Graphics::LayerRecord* layer = Graphics::Pipeline::GetInstance().FindLayer(in);
        return layer ? std::count(layer->renderables.begin(), layer->renderables.end(), sprite) : 0;
    }
    Audio::AudioEmitter* Emitter(GameObject* obj)
    {
        auto* emitter = new Audio::AudioEmitter();
        emitter->file = kTone;
        emitter->loop = true;
        obj->AddComp(emitter);
        return emitter;
    }

    /// A clear from inside a pass (`hook` installs `clear` where it runs): nothing of the level is deleted
    /// while the frame runs, the pass never reaches the object after the clearing one, and the old level
    /// is gone once the frame is over.
    void ExpectClearWaitsForTheFrame(const std::function<void(std::function<void()>)>& hook,
                                     const std::function<void()>& clearLevel, std::size_t spacesLeft)
    {
        bool cleared = false;
        hook([&] {
            cleared = true;
            clearLevel();
            EXPECT_EQ(CountOf(journal, "Later.deleted"), 0u) << "deleted under the running pass";
            EXPECT_EQ(World::GetInstance().GetSpaceCount(), spacesLeft) << "the world empties at once";
        });
        Spy(space, "Later");
        Frame();
        ASSERT_TRUE(cleared);
        EXPECT_EQ(CountOf(journal, "Later.deleted"), 1u) << "the old level goes at the end of the frame";
        EXPECT_EQ(World::GetInstance().GetObjectCount(), 0u);
        Frame();  // the next frame runs on the new level
    }
    static void Clear(bool noDefaultSpace) { World::GetInstance().ClearLevel(noDefaultSpace); }

    System::SystemManager& engine = System::SystemManager::GetInstance();
    Space* space = nullptr;
    Journal journal;
};

const LifetimeCase kCases[] = {
    // 1. Clearing or importing a level while a pass walks it.
    {"ClearFromTick",
     [](Lifetimes& t) {
         t.ExpectClearWaitsForTheFrame([&](std::function<void()> clear) { t.Spy(t.space, "Clearer")->onTick = clear; },
                                       [] { Lifetimes::Clear(false); }, 1);
         EXPECT_EQ(CountOf(t.journal, "Later.Tick"), 0u);
     }},
    {"LevelImportFromLateTick",
     [](Lifetimes& t) {
         t.ExpectClearWaitsForTheFrame(
             [&](std::function<void()> clear) { t.Spy(t.space, "Importer")->onLateTick = clear; },
             [] { ResourceManager::GetInstance().GetResource(ORVAX_FIXTURES_DIR "/Scene/two-spaces.olevel"); }, 1);
         EXPECT_EQ(CountOf(t.journal, "Later.LateTick"), 0u);
     }},
    {"ClearFromRender",
     [](Lifetimes& t) {
         t.WorldCamera();
         t.ExpectClearWaitsForTheFrame([&](std::function<void()> clear) { t.Hooked("Drawn")->onRender = clear; },
                                       [] { Lifetimes::Clear(true); }, 0);
         EXPECT_EQ(CountOf(t.journal, "Later.BeginPlay"), 0u) << "a cleared level's components never begin";
     }},
    {"ClearFromCollisionHandler",
     [](Lifetimes& t) {
         t.ExpectClearWaitsForTheFrame(
             [&](std::function<void()> clear) {
                 Hooks* hit = t.Hooked("Hit");
                 t.WithCollider(hit->GetParent());
                 t.WithCollider(t.space->SpawnObject("Other"));
                 hit->onCollision = clear;
             },
             [] { Lifetimes::Clear(false); }, 1);
     }},

    // 2. A renderable deleted without Destroy leaves its layer.
    {"DiscardedCloneLeavesTheLayer",
     [](Lifetimes& t) {
         t.WorldCamera();
         GameObject* source = t.space->SpawnObject("Sprite");
         source->AddComp(new Graphics::RenderComp());
         source->GetComponent(0)->SetName("Renderable");  // cloned by its registered name
         GameObject* clone = World::GetInstance().Clone(source);
         auto* copy = clone->GetComponent<Graphics::RenderComp>();
         ASSERT_EQ(t.ListedIn(t.space, copy), 1u) << "a clone draws in its source's space";
         delete clone;
         EXPECT_EQ(t.ListedIn(t.space, copy), 0u);
         t.Frame();
     }},
    {"MovedObjectLeavesItsFirstLayer",
     [](Lifetimes& t) {
         t.WorldCamera();
         Space* other = World::GetInstance().SpawnSpace("Other");
         GameObject* obj = t.space->SpawnObject("Sprite");
         auto* sprite = new Graphics::RenderComp();
         obj->AddComp(sprite);
         other->SpawnObject(obj);
         other->RemoveObject(obj);
         t.Frame();
         EXPECT_EQ(t.ListedIn(t.space, sprite), 0u);
         t.Frame();
     }},

    // 3. Spawning an object listed in one space into another moves it.
    {"SpawnIntoSecondSpaceMoves",
     [](Lifetimes& t) {
         Space* other = World::GetInstance().SpawnSpace("Other");
         RecordingComponent* spy = t.Spy(t.space, "Mover");
         GameObject* obj = spy->GetParent();
         other->SpawnObject(obj);
         EXPECT_FALSE(t.space->Contains(obj));
         EXPECT_TRUE(other->Contains(obj));
         EXPECT_EQ(obj->GetSpace(), other);
         t.Frame();
         EXPECT_EQ(CountOf(t.journal, "Mover.Tick"), 1u) << "ticked once per frame";
         World::GetInstance().ClearLevel(true);
         EXPECT_EQ(CountOf(t.journal, "Mover.deleted"), 1u) << "deleted once";
     }},

    // 4. Handlers never outlive their object; a component takes back only its own.
    {"HandlersGoWithTheirObject",
     [](Lifetimes& t) {
         EventDispatcher& events = EventDispatcher::get_instance();
         GameObject* obj = t.space->SpawnObject("Listening");
         auto* kept = new Listener();
         auto* leaving = new Listener();
         obj->AddComp(kept);
         obj->AddComp(leaving);
         leaving->StopListening();
         events.trigger_event(Eventlist::OnCollisionStartedEvent(), obj);
         EXPECT_EQ(kept->heard, 1) << "the other component keeps its handler";
         EXPECT_EQ(leaving->heard, 0);

         t.space->RemoveObject(obj);
         t.Frame();
         EXPECT_EQ(events.FindHandler(obj), nullptr) << "an object born at this address would inherit them";
         events.trigger_event(Eventlist::CleanAll(), nullptr);  // its components' handlers there are gone too

         GameObject* source = t.space->SpawnObject("Source");
         source->AddComp(new Listener());
         delete World::GetInstance().Clone(source);
         events.trigger_event(Eventlist::CleanAll(), nullptr);  // reaches the source's listener only
         EXPECT_EQ(source->GetComponent<Listener>()->heard, 1);
     }},

    // 5. The pawn goes with its object.
    {"PawnClearedWithItsObject",
     [](Lifetimes& t) {
         GameMode& mode = GameMode::GetInstance();
         GameObject* pawn = t.space->SpawnObject("Pawn");
         mode.SetPawn(pawn);
         mode.SetPawn(nullptr);
         EXPECT_EQ(mode.GetPawn(), pawn) << "none is still ignored";
         t.space->RemoveObject(pawn);
         t.Frame();
         EXPECT_EQ(mode.GetPawn(), nullptr);
     }},

    // 6. Destroyed emitters give their voices back.
    {"ShortLivedEmittersKeepVoicesFree",
     [](Lifetimes& t) {
         Audio::AudioManager& audio = Audio::AudioManager::GetInstance();
         for (int round = 0; round < 6; ++round) {  // 120 looping emitters, 20 at a time
             for (int i = 0; i < 20; ++i)
                 t.Emitter(t.space->SpawnObject("Spark"));
             t.Frame();
             ASSERT_EQ(audio.GetUsedVoiceCount(), 20u) << "round " << round;
             for (std::size_t i = t.space->GetObjectCount(); i-- > 0;)
                 t.space->RemoveObject(t.space->GetObjectById(i));
             t.Frame();
         }
         EXPECT_EQ(audio.GetFreeVoiceCount(), Audio::AudioManager::kVoiceCount);
         Audio::AudioEmitter* last = t.Emitter(t.space->SpawnObject("Last"));
         t.Frame();
         EXPECT_TRUE(last->voice.IsValid()) << "the pool never ran dry";
     }},

    // 7. A clone of the world camera's object is not the main camera.
    {"CloneOfWorldCameraIsNotMain",
     [](Lifetimes& t) {
         Graphics::Camera* camera = t.WorldCamera();
         GameObject* clone = World::GetInstance().Clone(camera->GetParent());
         ASSERT_NE(clone->GetComponent<Graphics::Camera>(), nullptr);
         EXPECT_EQ(GameMode::GetInstance().GetCamera(), camera);
         delete clone;
         EXPECT_EQ(GameMode::GetInstance().GetCamera(), camera) << "the level keeps the camera it had";
         t.Frame();
     }},

    // 8. Archetype templates begin play only in what is spawned from them.
    {"ArchetypeTemplatesDoNotBeginPlay",
     [](Lifetimes& t) {
         nlohmann::json level = nlohmann::json::parse(R"({"Spaces": null, "Archetypes": [{
             "Name": "Bell", "Positionx": 0, "Positiony": 0, "Positionz": 0, "Rotation": 0,
             "Scalex": 1, "Scaley": 1, "Scalez": 1, "Components": [
                 {"Name": "Sound Emitter", "Loop": true, "file": ")" +
                                                      kTone + R"("},
                 {"Name": "Collider", "Debug": false, "Shape": 1, "Scale": {"x": 1, "y": 1},
                  "Transform": {"Position": {"x": 0, "y": 0}, "Rotation": 0}}]}]})");
         World::GetInstance().LoadSceneJ(level);
         t.Frame();
         Audio::AudioManager& audio = Audio::AudioManager::GetInstance();
         Physics::CollisionSystem& collisions = Physics::CollisionSystem::GetInstance();
         EXPECT_EQ(audio.GetUsedVoiceCount(), 0u) << "the template rang";
         EXPECT_EQ(collisions.dynamicColliders.size(), 0u) << "the template joined the collision pass";

         GameObject* bell = World::GetInstance().Clone(ArchetypeLibrary::GetInstance().GetByName("Bell"));
         t.space->SpawnObject(bell);
         t.Frame();
         EXPECT_EQ(audio.GetUsedVoiceCount(), 1u);
         EXPECT_EQ(collisions.dynamicColliders.size(), 1u);
     }},
};

}  // namespace

TEST_P(Lifetimes, NothingFreedStaysInReach) { GetParam().run(*this); }

INSTANTIATE_TEST_SUITE_P(Cases, Lifetimes, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LifetimeCase>& info) { return info.param.name; });
