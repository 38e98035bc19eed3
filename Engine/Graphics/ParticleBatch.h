#pragma once
// Many particles in one instanced draw of a unit quad: each instance carries a position (attribute 3, world
// units) and a colour (attribute 4), streamed into an instance buffer of the batch's own. Main thread only.
#include <cstddef>
#include <memory>

#include <GL/glew.h>
#include <glm/vec2.hpp>

#include "Graphics/Color.h"

namespace Orvax::Graphics {

class Model;

struct ParticleInstance {
    glm::vec2 position{0.0f, 0.0f};
    Color color;
};

class ParticleBatch {
public:
    static constexpr GLuint kPositionAttribute = 3;
    static constexpr GLuint kColorAttribute = 4;

    /// Builds the quad and the instance buffer; the GL context must be current.
    ParticleBatch();
    ~ParticleBatch();
    ParticleBatch(const ParticleBatch&) = delete;
    ParticleBatch& operator=(const ParticleBatch&) = delete;

    /// Draws `count` instances with the current program and texture.
    void Draw(const ParticleInstance* instances, std::size_t count);

    /// Values the instance attributes take in draws that do not stream them (one draw per particle):
    /// no offset and a white tint, so the uniforms alone place and colour the quad.
    static void SetNeutralInstanceAttributes();

private:
    std::unique_ptr<Model> mQuad;
    GLuint mInstanceBuffer = 0;
};

}  // namespace Orvax::Graphics
