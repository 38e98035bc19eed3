/*
 * Simulates and draws a fixed pool of particles in which dead slots are reused. Tick first spawns,
 * searching for dead slots from a cursor, then ages the whole pool, so a new particle has already
 * moved one step when it is first drawn. Render only submits a callback; DrawParticles later sends
 * the living particles to the GPU, batched or one at a time. A change of the pool size goes
 * through ResizePool, which keeps the particle array, the instance buffer and the cursor in step
 * and leaves every slot dead.
 */
#include "Graphics/Components/ParticleEmitter.h"

#include <algorithm>
#include <limits>
#include <random>

#include <imgui.h>

#include "Assets/ResourceManager.h"
#include "Core/Foundation/JsonFile.h"
#include "Core/Foundation/SharedRandom.h"
#include "Core/FrameController.h"
#include "Core/GameObject.h"
#include "Graphics/ContentCombo.h"
#include "Graphics/GraphicsLog.h"
#include "Graphics/Pipeline.h"
#include "Graphics/ShaderProgram.h"
#include "Graphics/Texture.h"

namespace Orvax::Graphics {

namespace {

constexpr float kFadeRate = 2.5f;  // alpha runs out 2.5 times faster than life

// 0..255 with a fair sign, both from the shared generator: the same on every machine.
float RandomSignedMagnitude(std::mt19937& random)
{
    // The shift keeps the top 8 of the generator's 32 bits: 0x80000000 becomes 128.
    const auto magnitude = static_cast<float>(random() >> 24);
    const int coin = std::uniform_int_distribution<int>(0, 1)(random);
    return coin == 0 ? -magnitude : magnitude;
}

}  // namespace

// The base constructor runs first and brings up the GL context through the pipeline, which these
// imports need. If the shader yields no record, particleProgram stays null and Render submits
// nothing.
ParticleEmitter::ParticleEmitter()
    : RenderComp(kDefaultTexture),
      texturePath(std::string(ResourceManager::GetInstance().GetEnginePath()) + kDefaultTexture)
{
    ResourceManager& resources = ResourceManager::GetInstance();
    const std::string program = std::string(resources.GetEnginePath()) + "Shaders\\Particle.shader";
    if (auto* record = static_cast<Assets::TResource<ShaderProgram>*>(resources.GetResource(program.c_str()))) {
        particleProgram = record->Get();
        resources.AddAssetPersistence(program.c_str());
    }
    particleTexture = static_cast<Assets::TResource<Texture>*>(resources.GetResource(texturePath.c_str()));
    ResizePool();
}

ParticleEmitter::~ParticleEmitter() = default;

void ParticleEmitter::ResizePool()
{
    particles.clear();
    // DrawInstanced writes up to one entry per particle without a bounds check, so this size must
    // match the pool.
    mInstances.assign(particleCount, ParticleInstance{});
    for (unsigned i = 0; i < particleCount; ++i)
        particles.push_back(Particle{});
    cursor = 0;
}

void ParticleEmitter::SetParticleCount(int count)
{
    particleCount = static_cast<unsigned>(std::clamp(count, 0, kMaxParticleCount));
    ResizePool();
}

void ParticleEmitter::SetLife(float max, float min)
{
    lifeMax = max;
    lifeMin = min;
}

Texture* ParticleEmitter::GetParticleTexture() const { return particleTexture ? particleTexture->Get() : nullptr; }

void ParticleEmitter::ChangeParticleTexture(const std::string& path)
{
    // The path is stored before the lookup, so SerializeComponent writes the requested path even
    // when the previous texture stays in use.
    texturePath = path;
    auto* record = static_cast<Assets::TResource<Texture>*>(
        ResourceManager::GetInstance().GetResourceOfKind(path.c_str(), "Texture"));
    if (record == nullptr) {
        LogGraphicsProblem("Particle texture \"" + path + "\" could not be loaded; the previous texture is kept");
        return;
    }
    particleTexture = record;
}

// Searches from the cursor to the end, then from the start: with 5 slots and cursor 3 the order is
// 3, 4, 0, 1, 2. The pool must have at least one slot, because the caller uses the result as an
// index; Tick checks this.
int ParticleEmitter::FindSlot(unsigned living) const
{
    const int count = static_cast<int>(particleCount);
    if (living < particleCount) {
        for (int i = cursor; i < count; ++i)
            if (!particles[i].IsAlive())
                return i;
        for (int i = 0; i < cursor && i < count; ++i)
            if (!particles[i].IsAlive())
                return i;
    }
    return 0;  // every particle lives: the first is replaced
}

void ParticleEmitter::Spawn(Particle& p)
{
    // The draws from the shared generator happen in a fixed order (x, y, then life); reordering
    // them changes the values that later users of the generator get.
    std::mt19937& random = SharedRandomGenerator();
    p.velocity.x = RandomSignedMagnitude(random);
    p.velocity.y = RandomSignedMagnitude(random);
    const glm::vec3 origin = GetParent() != nullptr ? GetParent()->GetWorldPosition() : glm::vec3(0.0f);
    p.position = {origin.x, origin.y};
    p.color = color;
    // Interpolates between the two limits, whichever is larger: with the defaults 0.5 and 1.0 a
    // random 0.25 gives 0.5 + 0.5 * 0.25 = 0.625.
    p.life = lifeMax + (lifeMin - lifeMax) * std::generate_canonical<float, 24>(random);
}

float ParticleEmitter::AgeingStep(float dt) const
{
    // Lives are counted in units of lifeMin seconds; without a positive unit a life ends at once.
    return lifeMin > 0.0f ? dt / lifeMin : std::numeric_limits<float>::infinity();
}

// With lifeMin 1 and dt 0.02 the step is 0.02, so alpha drops by 0.05 per tick and a particle that
// starts at alpha 1 is transparent after 20 ticks, or 0.4 s. An infinite step makes life negative,
// so the particle is skipped before it moves.
void ParticleEmitter::Age(float dt)
{
    const float step = AgeingStep(dt);
    for (Particle& p : particles) {
        p.life -= step;
        if (!p.IsAlive())
            continue;
        p.position -= p.velocity * dt;
        p.color.GetAlpha() -= step * kFadeRate;
    }
}

unsigned ParticleEmitter::CountLiving() const
{
    unsigned living = 0;
    for (const Particle& p : particles)
        living += p.IsAlive() ? 1 : 0;
    return living;
}

void ParticleEmitter::Tick(float dt)
{
    if (particleCount > 0 && spawnRate > 0) {
        // Counted once per tick: a full pool then skips the search for every spawn.
        unsigned living = CountLiving();
        for (int n = 0; n < spawnRate; ++n) {
            cursor = FindSlot(living);
            Particle& p = particles[cursor];
            // Must be read before Spawn revives the slot; replacing a living particle does not
            // raise the count.
            living += p.IsAlive() ? 0 : 1;
            Spawn(p);
        }
    }
    Age(dt);
}

void ParticleEmitter::EditorTick() { Tick(Frames::FrameController::GetInstance().GetFrameTime()); }

void ParticleEmitter::Render()
{
    if (!mbRender || GetParent() == nullptr || particleProgram == nullptr || mModel == nullptr)
        return;
    Pipeline::GetInstance().SubmitDraw(GetParent()->GetWorldPosition().z, particleProgram, GetParticleTexture(), this,
                                       &DrawParticles);
}

void ParticleEmitter::DrawParticles(Component* component)
{
    auto* self = static_cast<ParticleEmitter*>(component);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    self->particleProgram->SetShaderUniform("particleSize", self->mParticleSize);
    if (self->mDrawPath == DrawPath::PerParticle)
        self->DrawEach();
    else
        self->DrawInstanced();
}

void ParticleEmitter::DrawEach()
{
    // The program is fed by uniforms and by instance attributes, so each draw path sets the source
    // it does not use to neutral values.
    ParticleBatch::SetNeutralInstanceAttributes();
    for (const Particle& p : particles) {
        if (!p.IsAlive())
            continue;
        particleProgram->SetShaderUniform("position", p.position);
        particleProgram->SetShaderUniform("color", p.color);
        mModel->Draw();
    }
}

void ParticleEmitter::DrawInstanced()
{
    std::size_t n = 0;
    for (const Particle& p : particles)
        if (p.IsAlive())
            mInstances[n++] = {p.position, p.color};
    if (n == 0)
        return;
    if (!mBatch)
        mBatch = std::make_unique<ParticleBatch>();
    particleProgram->SetShaderUniform("position", glm::vec2(0.0f));
    particleProgram->SetShaderUniform("color", Color(1.0f, 1.0f, 1.0f, 1.0f));
    mBatch->Draw(mInstances.data(), n);
}

void ParticleEmitter::SerializeComponent(nlohmann::json& out) const
{
    out["SpawnRate"] = spawnRate;
    out["ParticleCount"] = particleCount;
    out["Texture"] = texturePath;
    out["LifeMax"] = lifeMax;
    out["LifeMin"] = lifeMin;
    out["ColorR"] = color.GetRed();
    out["ColorG"] = color.GetGreen();
    out["ColorB"] = color.GetBlue();
    out["ColorA"] = color.GetAlpha();
}

void ParticleEmitter::FetchComponent(const nlohmann::json& in)
{
    spawnRate = ReadInt(in.at("SpawnRate"));
    // Read as long long so that a count too large for int, such as 5000000000, is clamped to
    // 100000 instead of being narrowed first.
    const auto count = in.at("ParticleCount").get<long long>();
    if (count < 0 || count > kMaxParticleCount)
        LogGraphicsProblem("Particle Emitter: \"ParticleCount\" " + std::to_string(count) + " is outside 0 to " +
                           std::to_string(kMaxParticleCount) + "; it is clamped");
    SetParticleCount(static_cast<int>(std::clamp<long long>(count, 0, kMaxParticleCount)));
    ChangeParticleTexture(in.at("Texture").get<std::string>());
    lifeMax = in.at("LifeMax").get<float>();
    lifeMin = in.at("LifeMin").get<float>();
    color = Color(in.at("ColorR").get<float>(), in.at("ColorG").get<float>(), in.at("ColorB").get<float>(),
                  in.at("ColorA").get<float>());
}

void ParticleEmitter::DrawProperties()
{
    int count = static_cast<int>(particleCount);
    if (ImGui::DragInt("Particle Count", &count, 1.0f, 0, kMaxParticleCount, "%d", ImGuiSliderFlags_AlwaysClamp))
        SetParticleCount(count);
    ImGui::DragInt("Spawn Rate", &spawnRate, 1.0f, 0, kMaxSpawnRate, "%d", ImGuiSliderFlags_AlwaysClamp);
    float life[2] = {lifeMax, lifeMin};
    if (ImGui::DragFloat2("Life Max/Min", life, 1.0f, 0.0f, 0.0f, "%.3f"))
        SetLife(life[0], life[1]);
    // ColorEdit4 writes four floats from this address on, so Color must keep red, green, blue and
    // alpha adjacent and in that order.
    ImGui::ColorEdit4("Color", &color.GetRed());
    std::string chosen;
    if (Assets::ContentCombo(chosen, "png", "Add Image to FlipBook"))
        ChangeParticleTexture(chosen);
}

}  // namespace Orvax::Graphics
