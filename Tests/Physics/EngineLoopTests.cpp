// The collision pass as the engine's main loop and play switch run it.
#include <gtest/gtest.h>

#include "Core/Runtime/SystemManager.h"
#include "PhysicsScene.h"

using namespace PhysicsTest;
using Orvax::System::SystemManager;

TEST(EngineLoop, EveryIterationResolvesAndAnnouncesCollisionsAfterTheTicks)
{
    SystemManager& engine = SystemManager::GetInstance();
    engine.Initialize();
    Space* space = World::GetInstance().SpawnSpace("Main");
    GameObject* a = Spawn(space, "A", {0, 0, 0}, {2, 2, 1});
    GameObject* b = Spawn(space, "B", {1.5f, 0, 0}, {2, 2, 1});
    for (GameObject* o : {a, b}) {
        // Registered through BeginPlay, as a loaded level's colliders are.
        Collider* c = new Collider();
        c->Shape = Circle;
        o->AddComp(c);
        RigidBody* body = new RigidBody(1.0f);
        o->AddComp(body);
        AddRecorder(o);
    }
    EventLog().clear();
    engine.RunIteration();
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"A:Started:B", "B:Started:A"}));
    EXPECT_FLOAT_EQ(b->GetPosition().x - a->GetPosition().x, 2.0f);  // pushed apart to touching

    EventLog().clear();
    engine.RunIteration();
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"A:Persisted:B", "B:Persisted:A"}));

    // Switching play mode empties the lists: the next pass sees no collider and ends the pair.
    engine.SetIsPlaying(true);
    EXPECT_EQ(CollisionSystem::GetInstance().dynamicColliders.size(), 0u);
    EventLog().clear();
    engine.RunIteration();
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"B:Ended", "A:Ended"}));
}
