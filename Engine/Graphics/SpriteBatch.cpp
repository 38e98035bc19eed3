#include "Graphics/SpriteBatch.h"

#include "Graphics/Model.h"
#include "Graphics/ShaderProgram.h"

namespace Orvax::Graphics {

namespace {

constexpr GLuint kFirstModelAttribute = 3;

}  // namespace

SpriteBatch::SpriteBatch(ShaderProgram* program) : mProgram(program), mQuad(Model::CreateUnitQuad())
{
    mQuad->Bind();
    glGenBuffers(1, &mInstanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffer);
    // A mat4 attribute takes four consecutive locations, one column each, advancing once per sprite.
    for (GLuint column = 0; column < 4; ++column) {
        const GLuint location = kFirstModelAttribute + column;
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              reinterpret_cast<void*>(column * sizeof(glm::vec4)));
        glVertexAttribDivisor(location, 1);
        glEnableVertexAttribArray(location);
    }
    Model::Unbind();
}

SpriteBatch::~SpriteBatch() { glDeleteBuffers(1, &mInstanceBuffer); }

bool SpriteBatch::Usable() const { return mProgram != nullptr && mProgram->IsLinked(); }

void SpriteBatch::Flush(const glm::mat4& viewProjection, const ShaderProgram* resume)
{
    if (mInstances.empty())
        return;
    mProgram->Bind();
    mProgram->SetShaderUniform("mtxViewProj", viewProjection);
    mProgram->SetShaderUniform("ts_diffuse", 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    mQuad->Bind();
    glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffer);
    // Orphaning the buffer lets the driver keep drawing the previous run while this one is written.
    const auto bytes = static_cast<GLsizeiptr>(mInstances.size() * sizeof(glm::mat4));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, mInstances.data());
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mQuad->GetVertexCount()), GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(mInstances.size()));
    ++mDrawCalls;
    mSpritesDrawn += mInstances.size();
    mInstances.clear();
    if (resume != nullptr)
        resume->Bind();
}

}  // namespace Orvax::Graphics
