#pragma once
// A fixed pool of small 2D particles: every tick a number of them spawn at the owner's world position with
// random velocities, then all of them move against their velocity and fade until their life runs out. The
// living ones are drawn in one batched draw of unit quads with the particle shader.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "Core/Foundation/Array.h"
#include "Graphics/Color.h"
#include "Graphics/Components/RenderComp.h"
#include "Graphics/ParticleBatch.h"

namespace Orvax::Graphics {

struct Particle {
    bool IsAlive() const { return life > 0.0f; }

    Color color;  ///< opaque black while the slot has never been used
    glm::vec2 position{0.0f, 0.0f};
    glm::vec2 velocity{0.0f, 0.0f};
    float life = 0.0f;
};

static_assert(sizeof(Particle) == 9 * sizeof(float), "a particle is nine packed floats");

class ParticleEmitter : public RenderComp {
public:
    static constexpr int kMaxParticleCount = 100000;
    static constexpr int kMaxSpawnRate = 5000;
    static constexpr float kDefaultParticleSize = 8.0f;

    /// How the living particles are drawn: all in one batched draw, or one draw and two uniform uploads
    /// each (kept to measure and check the batched draw against).
    enum class DrawPath { Instanced, PerParticle };

    ParticleEmitter();
    ~ParticleEmitter() override;

    void Tick(float dt) override;
    /// Tick with the frame controller's scaled frame time, so particles run while editing too.
    void EditorTick() override;
    void Render() override;
    void SerializeComponent(nlohmann::json& out) const override;
    /// Every key is required; "ParticleCount" resizes the pool and "Texture" loads that texture.
    void FetchComponent(const nlohmann::json& in) override;
    void DrawProperties() override;

    /// Resizes the pool to `count` dead particles (clamped to 0..kMaxParticleCount), as the panel does.
    void SetParticleCount(int count);
    unsigned GetParticleCount() const { return particleCount; }
    void SetSpawnRate(int rate) { spawnRate = rate; }
    int GetSpawnRate() const { return spawnRate; }
    void SetLife(float max, float min);
    float GetLifeMax() const { return lifeMax; }
    float GetLifeMin() const { return lifeMin; }
    void SetColor(const Color& c) { color = c; }
    const Color& GetColor() const { return color; }
    /// The particle texture becomes the resource at `path` (kept as it is when that yields nothing).
    void ChangeParticleTexture(const std::string& path);
    const std::string& GetTexturePath() const { return texturePath; }
    Texture* GetParticleTexture() const;
    ShaderProgram* GetParticleProgram() const { return particleProgram; }
    int GetCursor() const { return cursor; }
    /// The pool itself: tests and editor tools may set particles directly.
    Array<Particle>& GetParticles() { return particles; }
    const Array<Particle>& GetParticles() const { return particles; }
    void SetDrawPath(DrawPath path) { mDrawPath = path; }
    /// Width of a particle's square in world units (not persisted).
    void SetParticleSize(float worldUnits) { mParticleSize = worldUnits; }
    float GetParticleSize() const { return mParticleSize; }

    /// The draw callback, run with the particle program current and the particle texture bound.
    static void DrawParticles(Component* component);

private:
    void ResizePool();
    /// `living`: how many particles live now; with the pool full the answer is 0 without a search.
    int FindSlot(unsigned living) const;
    unsigned CountLiving() const;
    void Spawn(Particle& p);
    void Age(float dt);
    float AgeingStep(float dt) const;
    void DrawInstanced();
    void DrawEach();

    ShaderProgram* particleProgram = nullptr;
    // The record, not its payload: a reload swaps the payload in place.
    Assets::TResource<Texture>* particleTexture = nullptr;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    int spawnRate = 50;
    int cursor = 0;
    unsigned particleCount = 5000;
    float lifeMax = 0.5f;
    float lifeMin = 1.0f;
    std::string texturePath;
    Array<Particle> particles;

    DrawPath mDrawPath = DrawPath::Instanced;
    float mParticleSize = kDefaultParticleSize;
    std::unique_ptr<ParticleBatch> mBatch;
    // Sized with the pool, so that drawing allocates nothing.
    std::vector<ParticleInstance> mInstances;
};

}  // namespace Orvax::Graphics
