#pragma once
// Many particles in one draw: every particle becomes four vertices of a quad in buffers of the batch's own.
// A static buffer holds the unit-quad corners (attributes 0 and 1) and the indices; the particles' positions
// (attribute 3, world units) and colours (attribute 4) are written once per frame, repeated for each corner.
// One draw of 6 x N indices replaces N instances: a software renderer runs its whole vertex pipeline once
// per instance, so instancing would cost nearly what one draw per particle does. Main thread only.
#include <cstddef>
#include <vector>

#include <GL/glew.h>
#include <glm/vec2.hpp>

#include "Graphics/Color.h"

namespace Orvax::Graphics {

struct ParticleInstance {
    glm::vec2 position{0.0f, 0.0f};
    Color color;
};

class ParticleBatch {
public:
    static constexpr GLuint kPositionAttribute = 3;
    static constexpr GLuint kColorAttribute = 4;

    /// Builds the vertex array and its buffers; the GL context must be current.
    ParticleBatch();
    ~ParticleBatch();
    ParticleBatch(const ParticleBatch&) = delete;
    ParticleBatch& operator=(const ParticleBatch&) = delete;

    /// Draws `count` particles with the current program and texture.
    void Draw(const ParticleInstance* instances, std::size_t count);

    /// Values the particle attributes take in draws that do not stream them (one draw per particle):
    /// no offset and a white tint, so the uniforms alone place and colour the quad.
    static void SetNeutralInstanceAttributes();

private:
    void Reserve(std::size_t count);

    GLuint mVertexArray = 0;
    GLuint mCornerBuffer = 0;
    GLuint mInstanceBuffer = 0;
    GLuint mIndexBuffer = 0;
    std::size_t mCapacity = 0;
    // Each particle four times, one per corner; kept between frames so that drawing allocates nothing.
    std::vector<ParticleInstance> mVertices;
};

}  // namespace Orvax::Graphics
