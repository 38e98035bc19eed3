// Bodies, colliders and rays as the factory makes them and as level files store them.
#include <fstream>
#include <iterator>
#include <memory>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/Foundation/ConsoleD.h"
#include "Core/Runtime/EngineComponents.h"
#include "Physics/Ray.h"
#include "PhysicsScene.h"

using namespace PhysicsTest;
using nlohmann::json;

namespace {
std::string Golden()
{
    // Stream buffer iterators keep whitespace and line ends, which the exact comparison with the
    // saved level needs. A file that cannot be opened gives an empty string, on which json::parse
    // throws.
    std::ifstream file(std::string(ORVAX_FIXTURES_DIR) + "/Physics/bodies.olevel");
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct PhysicsSceneFiles : ::testing::Test {
    void SetUp() override
    {
        Factory::RegisterComponents();
        World::GetInstance().ClearLevel(true);
    }
    // Looked up anew on each call, and usable only after a level has been loaded.
    GameObject* Crate() { return World::GetInstance().GetSpaces()[0]->GetObjectById(0); }
};
}  // namespace

TEST_F(PhysicsSceneFiles, FactoryNames)
{
    // The factory hands over a raw pointer, so the test takes ownership and deletes the component
    // through its base class.
    std::unique_ptr<Component> body(Factory::CreateComponent("RigidBody"));
    std::unique_ptr<Component> collider(Factory::CreateComponent("Collider"));
    std::unique_ptr<Component> ray(Factory::CreateComponent("Raycast"));
    ASSERT_NE(dynamic_cast<RigidBody*>(body.get()), nullptr);
    EXPECT_EQ(static_cast<RigidBody*>(body.get())->InvMass, 0.0f);
    EXPECT_NE(dynamic_cast<Collider*>(collider.get()), nullptr);
    ASSERT_NE(dynamic_cast<Math::Ray*>(ray.get()), nullptr);
    EXPECT_FALSE(ray->IsTicking());
}

TEST_F(PhysicsSceneFiles, LevelReadsAndSavesUnchanged)
{
    const std::string golden = Golden();
    json document = json::parse(golden);
    World::GetInstance().LoadSceneJ(document);
    ASSERT_EQ(Crate()->GetComponentCount(), 3u);
    const RigidBody* body = Crate()->GetComponent<RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->IsStatic);
    EXPECT_EQ(body->Velocity, glm::vec3(0.0f));  // not stored: a loaded body starts at rest
    const Collider* collider = Crate()->GetComponent<Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->Shape, OBB);

    json saved;
    World::GetInstance().SaveSceneJ(saved);
    // Compares text, not values, so indentation, number format and the final newline count too.
    // This json type sorts its keys, so the fixture has to keep them in alphabetical order.
    EXPECT_EQ(saved.dump(4) + "\n", golden);
}

TEST_F(PhysicsSceneFiles, ScaleInsideTransformIsLoggedAndKeptAsWritten)
{
    json document = json::parse(Golden());
    // A reference into the document, so the edits below change what gets loaded. The collider is
    // the second component, after the body.
    json& collider = document["Spaces"][0]["GameObjects"][0]["Components"][1];
    collider["Transform"]["Scale"] = collider["Scale"];
    collider.erase("Scale");
    World::GetInstance().LoadSceneJ(document);

    EXPECT_EQ(Crate()->GetComponent<Collider>(), nullptr) << "kept as its JSON, not made";
    EXPECT_NE(Crate()->GetComponent<RigidBody>(), nullptr);  // the rest of the object loads
    const auto& log = Console::ConsoleD::GetInstance().GetLog();
    // Stops the test on an empty log, where size() - 1 would wrap around. The message must be the
    // last one the load wrote.
    ASSERT_GT(log.size(), 0u);
    EXPECT_NE(log[log.size() - 1].find("component \"Collider\": key \"Scale\" not found (kept as written)"),
              std::string::npos)
        << log[log.size() - 1];
}
