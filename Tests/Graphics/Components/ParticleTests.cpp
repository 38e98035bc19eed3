// Particle emitter: spawning, ageing, the pool, keys, bad values, and the instanced draw against one draw
// per particle.
#include <cmath>
#include <fstream>
#include <limits>
#include <vector>

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include "Assets/ResourceManager.h"
#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Core/Runtime/EngineComponents.h"
#include "Core/Space.h"
#include "Core/World.h"
#include "Graphics/Components/ParticleEmitter.h"
#include "Graphics/Texture.h"
#include "Support/HeadlessGui.h"
#include "Support/PipelineFixture.h"
#include "Support/TestGLContext.h"

using namespace Orvax;
using Graphics::Particle;
using Graphics::ParticleEmitter;

namespace {

// Attaches particle emitters to spawned objects, steps them with hand-picked Tick times and reads
// the pool back directly. GetParticles hands out the live pool, so the tests also set life,
// position and colour in place to reach states that random spawning would not give. A Tick of zero
// seconds spawns without ageing or moving, which makes spawn checks exact. The later cases send an
// emitter through a level file and compare the pixels of its two draw paths.
class ParticleEmitters : public OrvaxTest::PipelineTest {
protected:
    // The object takes the emitter through AddComp; the returned pointer is borrowed, and the
    // tests never delete it.
    ParticleEmitter* Attach(GameObject* object)
    {
        auto* emitter = new ParticleEmitter();
        object->AddComp(emitter);
        return emitter;
    }

    // A call with no argument or with three braced numbers picks this overload. The owner is
    // positioned before the emitter is attached, so the first Tick already spawns in the right
    // place.
    ParticleEmitter* Attach(const glm::vec3& position = {0, 0, 0})
    {
        GameObject* object = mSpace->SpawnObject("Emitter");
        object->SetPosition(position);
        return Attach(object);
    }

    // Returns pool indices in ascending order. Dead particles keep their slot in the pool, so the
    // pool's size says nothing about how many are alive.
    static std::vector<int> Living(const ParticleEmitter& emitter)
    {
        std::vector<int> living;
        for (std::size_t i = 0; i < emitter.GetParticles().size(); ++i)
            if (emitter.GetParticles()[i].IsAlive())
                living.push_back(static_cast<int>(i));
        return living;
    }
};

}  // namespace

TEST_F(ParticleEmitters, DefaultsSpawnFiftyPerTickAtTheOwnersWorldPositionAndMoveAgainstTheirVelocity)
{
    GameObject* parent = mSpace->SpawnObject("Campfire");
    parent->SetPosition({100, 50, 0});
    GameObject* child = mSpace->SpawnObject("Sparks");
    parent->AddChild(child);
    child->SetPosition({10, 20, 0});
    // The child's position is relative to its parent, and this call works out the world position
    // that the emitter spawns at: 100 + 10 and 50 + 20 give (110, 70).
    mSpace->UpdateHierachy();
    ParticleEmitter* emitter = Attach(child);
    EXPECT_EQ(emitter->GetParticleCount(), 5000u);
    EXPECT_EQ(Living(*emitter).size(), 0u);

    emitter->Tick(0.0f);
    ASSERT_EQ(Living(*emitter).size(), 50u);
    // The cursor stays on the slot used last: fifty spawns fill 0 to 49.
    EXPECT_EQ(emitter->GetCursor(), 49);
    const glm::vec2 world(child->GetWorldPosition());
    EXPECT_EQ(world, glm::vec2(110, 70));
    for (int i : Living(*emitter)) {
        const Particle& p = emitter->GetParticles()[i];
        EXPECT_EQ(p.position, world);
        EXPECT_EQ(p.color, Graphics::Color(1, 1, 1, 1));
        EXPECT_LE(std::abs(p.velocity.x), 255.0f);
        // Equal to its own floor, so the speed is a whole number.
        EXPECT_EQ(p.velocity.x, std::floor(p.velocity.x));
        EXPECT_GE(p.life, 0.5f);
        EXPECT_LE(p.life, 1.0f);
    }

    // A copy, because Tick changes the slot in place; a reference would show the new values on
    // both sides of the comparisons.
    const Particle before = emitter->GetParticles()[0];
    emitter->SetSpawnRate(0);  // nothing new, the living keep ageing
    emitter->Tick(0.1f);
    const Particle& after = emitter->GetParticles()[0];
    EXPECT_EQ(Living(*emitter).size(), 50u);
    EXPECT_FLOAT_EQ(after.life, before.life - 0.1f);
    EXPECT_FLOAT_EQ(after.position.x, before.position.x - before.velocity.x * 0.1f);
    EXPECT_FLOAT_EQ(after.position.y, before.position.y - before.velocity.y * 0.1f);
    // Alpha drops by 2.5 times the life lost: 0.1 x 2.5 = 0.25.
    EXPECT_FLOAT_EQ(after.color.GetAlpha(), 1.0f - 0.25f);
}

TEST_F(ParticleEmitters, AFullPoolSpawnsIntoIndexZeroAndAFreeSlotIsSearchedFromTheCursor)
{
    ParticleEmitter* emitter = Attach({30, 40, 0});
    emitter->SetParticleCount(10);
    // With all ten slots alive, none of the three spawns finds a free one. Each overwrites index
    // 0, whose marker position (-1, -1) becomes the owner's.
    for (Particle& p : emitter->GetParticles())
        p.life = 100.0f;
    emitter->GetParticles()[0].position = {-1, -1};
    emitter->SetSpawnRate(3);
    emitter->Tick(0.0f);
    EXPECT_EQ(emitter->GetCursor(), 0);
    EXPECT_EQ(emitter->GetParticles()[0].position, glm::vec2(30, 40));

    // Two slots are freed by hand. From cursor 0 the search finds 2, then 7, and the third spawn
    // finds nothing free and falls back to 0.
    emitter->GetParticles()[2].life = 0.0f;
    emitter->GetParticles()[7].life = 0.0f;
    emitter->SetSpawnRate(1);
    emitter->Tick(0.0f);
    EXPECT_EQ(emitter->GetCursor(), 2);  // the search wraps from the cursor past the end
    emitter->Tick(0.0f);
    EXPECT_EQ(emitter->GetCursor(), 7);
    emitter->Tick(0.0f);
    EXPECT_EQ(emitter->GetCursor(), 0);
}

TEST_F(ParticleEmitters, LifeIsCountedInLifeMinSecondsAndAlphaFadesTwoAndAHalfTimesFaster)
{
    ParticleEmitter* emitter = Attach();
    emitter->SetSpawnRate(0);
    emitter->SetLife(0.5f, 1.0f);
    // The reference is held across ticks, which works because nothing resizes the pool in between.
    Particle& p = emitter->GetParticles()[0];
    p.life = 0.9f;
    p.color = {1, 1, 1, 1};
    // With a LifeMin of 1 each tick costs 0.1 life: 0.9 has fallen to 0.1 after eight ticks, while
    // alpha already reaches 0 at the fourth (4 x 0.25).
    for (int tick = 1; tick <= 8; ++tick) {
        emitter->Tick(0.1f);
        ASSERT_TRUE(p.IsAlive()) << "tick " << tick;
        if (tick == 4) {
            EXPECT_NEAR(p.color.GetAlpha(), 0.0f, 1e-5f);
        }
    }
    // More than the 0.1 that is left, so rounding from eight subtractions cannot keep the particle
    // alive.
    emitter->Tick(0.15f);
    EXPECT_FALSE(p.IsAlive());

    Particle& q = emitter->GetParticles()[1];
    q.life = 0.9f;
    // Takes exactly the life it has: a life of 0 counts as dead.
    emitter->Tick(0.9f);
    EXPECT_FALSE(q.IsAlive());
}

TEST_F(ParticleEmitters, LifeMinThatIsNotPositiveEndsParticlesInTheirFirstTick)
{
    for (float lifeMin : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        ParticleEmitter* emitter = Attach();
        emitter->SetLife(0.5f, lifeMin);
        // The zero step matters too: dividing it by a LifeMin of zero would give NaN, and the
        // particles must still end.
        for (float dt : {0.0f, 0.016f}) {
            emitter->Tick(dt);
            EXPECT_TRUE(Living(*emitter).empty()) << "lifeMin " << lifeMin << " dt " << dt;
        }
        // Looks at the whole pool, since Living would skip the dead slots.
        for (const Particle& p : emitter->GetParticles())
            EXPECT_FALSE(std::isnan(p.position.x)) << "lifeMin " << lifeMin;
    }
}

TEST_F(ParticleEmitters, ThePanelsParticleCountLeavesThatManyDeadParticles)
{
    ParticleEmitter* emitter = Attach();
    // Gives the pool living particles and a cursor of 49, so that the reset below can be seen.
    emitter->Tick(0.0f);
    emitter->SetParticleCount(10);
    EXPECT_EQ(emitter->GetParticles().size(), 10u);
    EXPECT_EQ(emitter->GetCursor(), 0);
    EXPECT_TRUE(Living(*emitter).empty());
    emitter->SetParticleCount(0);
    emitter->Tick(0.1f);  // a pool of none spawns nothing
    EXPECT_TRUE(emitter->GetParticles().empty());

    OrvaxTest::HeadlessGui gui;
    EXPECT_GT(gui.DrawInspector([&] { emitter->DrawProperties(); }), 0);
}

TEST_F(ParticleEmitters, KeysRoundTripThroughALevelFileAndBadCountsAreClamped)
{
    Factory::RegisterComponents();
    const std::string red = OrvaxTest::WriteTwoColourPng(TempFile("red.png"), 4, 4, 0xFF0000FFu, 0xFF0000FFu);
    // The numbers are exact in binary, so they survive a trip through float and compare equal as
    // JSON.
    const nlohmann::json keys = {{"Name", "Particle Emitter"},
                                 {"SpawnRate", 7},
                                 {"ParticleCount", 300},
                                 {"Texture", red},
                                 {"LifeMax", 2.0},
                                 {"LifeMin", 3.0},
                                 {"ColorR", 0.5},
                                 {"ColorG", 0.25},
                                 {"ColorB", 1.0},
                                 {"ColorA", 0.75}};
    auto level = [](const nlohmann::json& component) {
        return nlohmann::json{{"Spaces",
                               {{{"Name", "Main Space"},
                                 {"GameObjects",
                                  {{{"Name", "Sparks"},
                                    {"Positionx", 0.0},
                                    {"Positiony", 0.0},
                                    {"Positionz", 0.0},
                                    {"Rotation", 0.0},
                                    {"Scalex", 1.0},
                                    {"Scaley", 1.0},
                                    {"Scalez", 1.0},
                                    {"Components", nlohmann::json::array({component})}}}}}}}};
    };
    World& world = World::GetInstance();
    world.ClearLevel(true);
    nlohmann::json document = level(keys);
    world.LoadSceneJ(document);
    const std::string file = TempFile("sparks.olevel");
    world.SaveScene(file.c_str());
    world.ClearLevel(true);
    nlohmann::json reread = nlohmann::json::parse(std::ifstream(file));
    world.LoadSceneJ(reread);
    // Compares whole objects, so an extra key in the file fails as well as a lost or changed one.
    EXPECT_EQ(reread["Spaces"][0]["GameObjects"][0]["Components"][0], keys);
    GameObject* sparks = World::GetInstance().GetSpaces()[0]->GetObjectByName("Sparks");
    auto* emitter = sparks->GetComponent<ParticleEmitter>();
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->GetParticles().size(), 300u);
    ASSERT_NE(emitter->GetParticleTexture(), nullptr);  // the saved choice is loaded, not only kept
    auto* record = static_cast<Assets::TResource<Graphics::Texture>*>(
        ResourceManager::GetInstance().GetResourceOfKind(red.c_str(), "Texture"));
    // The emitter must share the resource manager's texture, not hold a second copy.
    EXPECT_EQ(emitter->GetParticleTexture(), record->Get());

    struct Case {
        nlohmann::json count;
        std::size_t pool;
    };
    for (const Case& c : {Case{-5, 0}, Case{250000, 100000}, Case{100000, 100000}}) {
        nlohmann::json bad = keys;
        bad["ParticleCount"] = c.count;
        ParticleEmitter reading;
        reading.FetchComponent(bad);
        EXPECT_EQ(reading.GetParticles().size(), c.pool) << c.count;
        // The message is expected for -5 and 250000, which are clamped, and must be absent for
        // 100000, which is the limit itself.
        EXPECT_EQ(LogMentions(c.count.dump() + " is outside"), c.pool != 100000 || c.count != 100000) << c.count;
    }
    nlohmann::json missing = keys;
    missing.erase("LifeMin");
    ParticleEmitter reading;
    EXPECT_THROW(reading.FetchComponent(missing), nlohmann::json::out_of_range);
    missing = keys;
    missing["Texture"] = TempFile("nowhere.png");
    // The same emitter reads again after the throw, and a texture file that does not exist still
    // leaves it with a texture.
    reading.FetchComponent(missing);
    EXPECT_NE(reading.GetParticleTexture(), nullptr);
}

TEST_F(ParticleEmitters, TheInstancedDrawGivesThePixelsOfOneDrawPerParticle)
{
    AddCamera(mSpace);
    ParticleEmitter* emitter = Attach({-50, 20, 0});
    emitter->SetColor({1.0f, 0.5f, 0.25f, 1.0f});
    emitter->SetLife(5.0f, 10.0f);
    emitter->SetSpawnRate(200);
    for (int tick = 0; tick < 3; ++tick)
        emitter->Tick(0.2f);  // spread out and partly faded
    // Three ticks of 200 spawns, none of which has died yet.
    ASSERT_EQ(Living(*emitter).size(), 600u);

    RenderFrame();
    const auto instanced = ReadFrame();
    // No Tick runs between the two frames, so both draw the same particles and just the draw path
    // differs.
    emitter->SetDrawPath(ParticleEmitter::DrawPath::PerParticle);
    RenderFrame();
    const auto perDraw = ReadFrame();
    std::size_t lit = 0, differing = 0;
    for (std::size_t i = 0; i < instanced.size(); i += 4) {
        lit += instanced[i] > 0 ? 1 : 0;
        for (int c = 0; c < 3; ++c)
            differing += instanced[i + c] != perDraw[i + c] ? 1 : 0;
    }
    // Keeps two blank frames from passing as equal. Red is counted because the emitter's colour
    // has it at full strength.
    EXPECT_GT(lit, 5000u);
    EXPECT_EQ(differing, 0u);
    // A fresh particle at the owner: the texture (white) times the colour.
    OrvaxTest::ExpectColour(PixelAtWorld(-50, 20), 0xFF8040, "particles at the owner");
}
