/*
 * Checks how a RigidBody turns velocity, force, drag and inverse mass into motion of the object
 * that owns it, and how its settings pass through JSON. The fixture empties the world and spawns
 * one owner; Attach gives it a body and starts it, after which the tests set fields and step the
 * body by hand. Tick is used where gravity is to pull, Integrate where a velocity or force set by
 * the test is to act.
 */
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "PhysicsScene.h"

using namespace PhysicsTest;

namespace {
struct BodyScene : ::testing::Test {
    void SetUp() override
    {
        // The world is a singleton shared between tests, so it is emptied first and the owner
        // spawned afterwards.
        World::GetInstance().ClearLevel(false);
        owner = World::GetInstance().GetSpace(0)->SpawnObject("Body");
    }
    // Expects a body made with new; the tests do not delete it after handing it over.
    RigidBody* Attach(RigidBody* body)
    {
        owner->AddComp(body);
        body->BeginPlay();
        return body;
    }
    GameObject* owner = nullptr;
};
}  // namespace

TEST_F(BodyScene, FactoryDefaultIsStaticAndStaysPut)
{
    RigidBody* body = Attach(new RigidBody(0.0f));
    EXPECT_TRUE(body->IsStatic);
    EXPECT_EQ(body->InvMass, 0.0f);
    EXPECT_FLOAT_EQ(body->Drag, 0.99f);
    EXPECT_EQ(body->Gravity, glm::vec3(0, -250, 0));
    EXPECT_TRUE(body->IsTicking());
    owner->SetPosition({3, 4, 0});
    // At this velocity a moving body would travel 0.5 on each axis in the step; a static one loses
    // the velocity instead.
    body->Velocity = {5, 5, 0};
    body->Tick(0.1f);
    EXPECT_EQ(owner->GetPosition(), glm::vec3(3, 4, 0));
    EXPECT_EQ(body->Velocity, glm::vec3(0.0f));
    EXPECT_EQ(body->PreviousPosition, glm::vec3(3, 4, 0));
}

TEST_F(BodyScene, GravityStepFromRest)
{
    RigidBody* body = Attach(new RigidBody(0.5f));
    body->IsStatic = false;
    body->Drag = 1.0f;
    // Inverse mass 0.5 means mass 2, so gravity gives a force of -250 / 0.5 = -500 and a velocity
    // of -500 * 0.5 * 0.1 = -25. The position then moves by -25 * 0.1 = -2.5, which shows that the
    // new velocity is used, not the old one of zero.
    body->Tick(0.1f);
    EXPECT_FLOAT_EQ(body->Velocity.y, -25.0f);  // force (0,-500,0) for one step
    EXPECT_FLOAT_EQ(owner->GetPosition().y, -2.5f);
    EXPECT_FLOAT_EQ(owner->GetWorldPosition().y, -2.5f);
    EXPECT_EQ(body->Force, glm::vec3(0.0f));
    EXPECT_EQ(body->PreviousVelocity, body->Velocity);
    EXPECT_EQ(body->PreviousPosition, glm::vec3(0.0f));
}

TEST_F(BodyScene, DragActsOncePerStepWhateverTheStep)
{
    // The default drag of 0.99 multiplies the velocity once, 100 * 0.99 = 99, without regard to
    // dt. More steps per second therefore slow a body more.
    for (float dt : {0.001f, 0.1f, 2.0f}) {
        RigidBody* body = Attach(new RigidBody(1.0f));
        body->IsStatic = false;
        body->Velocity = {100, 0, 0};
        body->Integrate(dt);
        EXPECT_FLOAT_EQ(body->Velocity.x, 99.0f) << dt;
    }
}

TEST_F(BodyScene, StaticBodyKeepsForcesForLater)
{
    RigidBody* body = Attach(new RigidBody(1.0f));
    body->IsStatic = false;
    body->Drag = 1.0f;
    body->Velocity = {10, 0, 0};
    body->IsStatic = true;
    body->AddForce({20, 0, 0});
    body->Integrate(1.0f);
    EXPECT_EQ(body->Velocity, glm::vec3(0.0f));
    EXPECT_EQ(body->Force, glm::vec3(20, 0, 0));
    EXPECT_EQ(owner->GetPosition(), glm::vec3(0.0f));

    body->IsStatic = false;
    // The step starts from zero, not from the earlier 10: the kept force gives 20 * 1 * 1 = 20,
    // and the position follows by 20.
    body->Integrate(1.0f);
    EXPECT_FLOAT_EQ(body->Velocity.x, 20.0f);
    EXPECT_FLOAT_EQ(owner->GetPosition().x, 20.0f);
}

TEST_F(BodyScene, NaNInverseMassCountsAsImmovable)
{
    // NaN fails every ordered comparison, so a check such as InvMass <= 0 would let it through and
    // spread it into the position.
    RigidBody* body = Attach(new RigidBody(std::numeric_limits<float>::quiet_NaN()));
    body->IsStatic = false;
    body->Tick(0.1f);
    EXPECT_EQ(owner->GetPosition(), glm::vec3(0.0f));
    EXPECT_EQ(body->Force, glm::vec3(0.0f));
}

TEST(RigidBodyKeys, RoundTripAndWrongTypes)
{
    RigidBody body(0.25f);
    body.IsStatic = false;
    body.Drag = 0.5f;
    nlohmann::json j;
    body.SerializeComponent(j);
    // Whole-object equality also fails on an extra key, so state such as velocity must stay out of
    // the JSON.
    EXPECT_EQ(j, (nlohmann::json{{"IsStatic", false}, {"InvMass", 0.25f}, {"Drag", 0.5f}}));

    RigidBody loaded;
    loaded.Velocity = {1, 2, 3};
    loaded.FetchComponent(j);
    EXPECT_FALSE(loaded.IsStatic);
    EXPECT_FLOAT_EQ(loaded.InvMass, 0.25f);
    EXPECT_FLOAT_EQ(loaded.Drag, 0.5f);

    RigidBody untouched(0.75f);
    // IsStatic is a number here, not a boolean. The valid InvMass of 0.5 beside it must not be
    // taken over.
    EXPECT_THROW(untouched.FetchComponent({{"IsStatic", 1}, {"InvMass", 0.5}, {"Drag", 1}}),
                 nlohmann::json::type_error);
    EXPECT_THROW(untouched.FetchComponent({{"IsStatic", true}, {"Drag", 1}}), nlohmann::json::out_of_range);
    EXPECT_THROW(untouched.FetchComponent(nlohmann::json::array()), nlohmann::json::exception);
    EXPECT_FLOAT_EQ(untouched.InvMass, 0.75f);  // a failed read changes nothing
}
