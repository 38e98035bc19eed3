#pragma once
// Plain sprites streamed as pre-transformed quads: four vertices per sprite written straight into a buffer
// the driver hands out, one indexed draw per run of one texture. No matrix per sprite reaches the GPU, so a
// software driver has no instances to expand. The pipeline writes a frame's sprites in running order
// (Map, Write, Unmap), then draws them run by run (Queue, Flush).
#include <cstdint>
#include <memory>

#include <GL/glew.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Graphics/Color.h"

namespace Orvax::Graphics {

class Model;
class ShaderProgram;

class SpriteBatch {
public:
    /// What one corner carries: its world position and its final texture coordinate. The colour is the
    /// unit quad's, one for every corner, given once per draw.
    struct Corner {
        glm::vec3 position;
        glm::vec2 uv;
    };

    /// `program` draws corners as they are (only "mtxViewProj" and "ts_diffuse"); `quad` is the unit quad
    /// whose corners every sprite transforms. Neither is owned.
    SpriteBatch(ShaderProgram* program, const Model* quad);
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    bool Usable() const;

    /// Opens room for `sprites` quads; Write fills them in the order they will be drawn.
    void Map(std::size_t sprites);
    /// The next quad: the unit quad placed by `model`, its texture coordinates moved by `texture` (none:
    /// unmoved). The same arithmetic as the one-sprite shader, so both give the same pixels.
    void Write(const glm::mat4& model, const glm::mat4* texture);
    void Unmap();

    /// The next written quad joins the pending run.
    void Queue() { ++mPending; }
    std::size_t Pending() const { return mPending; }
    /// Draws the pending run with the bound texture and the current polygon mode, then leaves `resume`
    /// current (the program the pipeline's run goes on with). Nothing happens when no quad is pending.
    void Flush(const glm::mat4& viewProjection, const ShaderProgram* resume);

    /// Draws issued and sprites they drew, since the counters were last reset.
    std::size_t GetDrawCalls() const { return mDrawCalls; }
    std::size_t GetSpritesDrawn() const { return mSpritesDrawn; }
    void ResetCounters() { mDrawCalls = mSpritesDrawn = 0; }

private:
    void StoreIndices();
    /// Room for `sprites` quads in the vertex buffer; it is reallocated only to grow.
    void Reserve(std::size_t sprites);

    ShaderProgram* mProgram;
    // The unit quad's corners in drawing order: top left, bottom left, bottom right, top right.
    Corner mQuad[4] = {};
    Color mColor{1.0f, 1.0f, 1.0f, 1.0f};
    GLuint mVertexArray = 0;
    GLuint mVertexBuffer = 0;
    GLuint mIndexBuffer = 0;
    std::size_t mCapacity = 0;  // in sprites
    Corner* mMapped = nullptr;
    Corner* mMappedEnd = nullptr;
    std::size_t mFirst = 0;  // the first quad of the pending run
    std::size_t mPending = 0;
    std::size_t mDrawCalls = 0;
    std::size_t mSpritesDrawn = 0;
};

}  // namespace Orvax::Graphics
