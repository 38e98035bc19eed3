#pragma once
// Many unit-quad sprites under one program and one texture in one instanced draw. Sprites are queued as
// model matrices while the pipeline runs a (depth, program, texture) run; the run ends in Flush.
#include <memory>
#include <vector>

#include <GL/glew.h>
#include <glm/mat4x4.hpp>

namespace Orvax::Graphics {

class Model;
class ShaderProgram;

class SpriteBatch {
public:
    /// `program` draws the unit quad with per-instance model matrices (attribute locations 3..6); not owned.
    explicit SpriteBatch(ShaderProgram* program);
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    bool Usable() const;
    void Add(const glm::mat4& model) { mInstances.push_back(model); }
    std::size_t Pending() const { return mInstances.size(); }
    /// Instanced draws issued and sprites they drew, since the counters were last reset.
    std::size_t GetDrawCalls() const { return mDrawCalls; }
    std::size_t GetSpritesDrawn() const { return mSpritesDrawn; }
    void ResetCounters() { mDrawCalls = mSpritesDrawn = 0; }
    /// Draws every queued sprite with the bound texture and the current polygon mode, then leaves `resume`
    /// current (the program the pipeline's run goes on with). Nothing happens when the queue is empty.
    void Flush(const glm::mat4& viewProjection, const ShaderProgram* resume);

private:
    ShaderProgram* mProgram;
    std::unique_ptr<Model> mQuad;
    GLuint mInstanceBuffer = 0;
    std::vector<glm::mat4> mInstances;
    std::size_t mDrawCalls = 0;
    std::size_t mSpritesDrawn = 0;
};

}  // namespace Orvax::Graphics
