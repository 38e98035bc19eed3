#include "Graphics/ParticleBatch.h"

#include "Graphics/Model.h"

namespace Orvax::Graphics {

static_assert(sizeof(ParticleInstance) == 6 * sizeof(float), "instances are packed: position, then colour");

ParticleBatch::ParticleBatch() : mQuad(Model::CreateUnitQuad())
{
    mQuad->Bind();
    glGenBuffers(1, &mInstanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
    glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ParticleInstance, position)));
    glVertexAttribPointer(kColorAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ParticleInstance, color)));
    for (GLuint location : {kPositionAttribute, kColorAttribute}) {
        glVertexAttribDivisor(location, 1);
        glEnableVertexAttribArray(location);
    }
    Model::Unbind();
}

ParticleBatch::~ParticleBatch() { glDeleteBuffers(1, &mInstanceBuffer); }

void ParticleBatch::Draw(const ParticleInstance* instances, std::size_t count)
{
    if (count == 0)
        return;
    mQuad->Bind();
    glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffer);
    // Orphaning lets the driver keep drawing last frame's particles while this frame's are written.
    const auto bytes = static_cast<GLsizeiptr>(count * sizeof(ParticleInstance));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances);
    mQuad->DrawInstanced(count);
}

void ParticleBatch::SetNeutralInstanceAttributes()
{
    glVertexAttrib2f(kPositionAttribute, 0.0f, 0.0f);
    glVertexAttrib4f(kColorAttribute, 1.0f, 1.0f, 1.0f, 1.0f);
}

}  // namespace Orvax::Graphics
