/*
 * Expands particles into quads on the CPU and draws them with one indexed call. The constructor
 * records the attribute layout in a vertex array once; after that Draw grows the storage through
 * Reserve, copies each particle to its four corners in mVertices, overwrites the start of the
 * instance buffer and draws. Reserve sizes the corner, index and instance buffers and mVertices
 * together from mCapacity, so a count within the capacity fits all four.
 */
#include "Graphics/ParticleBatch.h"

#include <algorithm>
#include <cstdint>

namespace Orvax::Graphics {

namespace {

// The colour is read as four consecutive floats and the stride is the struct's size, 24 bytes with
// 4-byte floats.
static_assert(sizeof(ParticleInstance) == 6 * sizeof(float), "instances are packed: position, then colour");

constexpr std::size_t kCorners = 4;
constexpr std::size_t kIndices = 6;
constexpr std::size_t kFirstCapacity = 1024;

// The unit quad's corners in the order the shared quad model draws them: triangles 0 1 2 and 0 2 3 are
// its two triangles, so both draw paths rasterise the same edges.
struct Corner {
    float x, y, u, v;
};
constexpr Corner kQuad[kCorners] = {
    {-0.5f, 0.5f, 0.0f, 1.0f}, {-0.5f, -0.5f, 0.0f, 0.0f}, {0.5f, -0.5f, 1.0f, 0.0f}, {0.5f, 0.5f, 1.0f, 1.0f}};
constexpr std::uint32_t kQuadIndices[kIndices] = {0, 1, 2, 0, 2, 3};

constexpr GLuint kCornerPositionAttribute = 0;
constexpr GLuint kCornerUVAttribute = 1;
constexpr GLuint kVertexColorAttribute = 2;

template <typename T>
void Upload(GLenum target, GLuint buffer, const std::vector<T>& data, GLenum usage)
{
    // An element array binding is stored in the bound vertex array, so the batch's own must be
    // bound before indices are uploaded.
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(), usage);
}

}  // namespace

ParticleBatch::ParticleBatch()
{
    glGenVertexArrays(1, &mVertexArray);
    GLuint buffers[3];
    glGenBuffers(3, buffers);
    mCornerBuffer = buffers[0];
    mInstanceBuffer = buffers[1];
    mIndexBuffer = buffers[2];

    glBindVertexArray(mVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mCornerBuffer);
    const auto cornerStride = static_cast<GLsizei>(sizeof(Corner));
    // Two components: the shader's z and w take their defaults 0 and 1, as the quad model's z is 0.
    glVertexAttribPointer(kCornerPositionAttribute, 2, GL_FLOAT, GL_FALSE, cornerStride,
                          reinterpret_cast<void*>(offsetof(Corner, x)));
    glVertexAttribPointer(kCornerUVAttribute, 2, GL_FLOAT, GL_FALSE, cornerStride,
                          reinterpret_cast<void*>(offsetof(Corner, u)));
    // Each attribute pointer captures the array buffer bound at that moment, so this bind must
    // come between the corner and the particle attributes.
    glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
    glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ParticleInstance, position)));
    glVertexAttribPointer(kColorAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ParticleInstance, color)));
    for (GLuint location : {kCornerPositionAttribute, kCornerUVAttribute, kPositionAttribute, kColorAttribute})
        glEnableVertexAttribArray(location);
    // With its array off, this attribute reads one constant for all vertices, which Draw sets.
    glDisableVertexAttribArray(kVertexColorAttribute);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

ParticleBatch::~ParticleBatch()
{
    const GLuint buffers[3] = {mCornerBuffer, mInstanceBuffer, mIndexBuffer};
    glDeleteBuffers(3, buffers);
    glDeleteVertexArrays(1, &mVertexArray);
}

void ParticleBatch::Reserve(std::size_t count)
{
    if (count <= mCapacity)
        return;
    // Doubling keeps regrowth rare: a first call for 10 particles gives 1024, a later one for 1025
    // gives 2048, and one for 5000 then gives 5000.
    mCapacity = std::max({count, mCapacity * 2, kFirstCapacity});
    std::vector<Corner> corners;
    std::vector<std::uint32_t> indices;
    corners.reserve(mCapacity * kCorners);
    indices.reserve(mCapacity * kIndices);
    for (std::size_t p = 0; p < mCapacity; ++p) {
        corners.insert(corners.end(), std::begin(kQuad), std::end(kQuad));
        // Indices are shifted by four per particle: particle 2 gets 8 9 10 8 10 11.
        for (std::uint32_t index : kQuadIndices)
            indices.push_back(static_cast<std::uint32_t>(p * kCorners) + index);
    }
    glBindVertexArray(mVertexArray);
    Upload(GL_ARRAY_BUFFER, mCornerBuffer, corners, GL_STATIC_DRAW);
    Upload(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer, indices, GL_STATIC_DRAW);
    // The upload only gives the buffer its size; Draw writes the particles afterwards.
    mVertices.resize(mCapacity * kCorners);
    Upload(GL_ARRAY_BUFFER, mInstanceBuffer, mVertices, GL_STREAM_DRAW);
}

void ParticleBatch::Draw(const ParticleInstance* instances, std::size_t count)
{
    if (count == 0)
        return;
    Reserve(count);
    // One index addresses every attribute array, so particle p must fill entries 4p to 4p + 3,
    // beside its corners.
    for (std::size_t p = 0; p < count; ++p)
        std::fill_n(mVertices.begin() + static_cast<std::ptrdiff_t>(p * kCorners), kCorners, instances[p]);
    glBindVertexArray(mVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffer);
    // The buffer keeps its size between frames: rewriting the used part allocates nothing.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * kCorners * sizeof(ParticleInstance)),
                    mVertices.data());
    // A constant attribute value is context state, not part of the vertex array, so other draws
    // may have changed it.
    glVertexAttrib4f(kVertexColorAttribute, 1.0f, 1.0f, 1.0f, 1.0f);  // the quad model's white
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * kIndices), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void ParticleBatch::SetNeutralInstanceAttributes()
{
    // These constants apply only where the bound vertex array has both attributes disabled.
    glVertexAttrib2f(kPositionAttribute, 0.0f, 0.0f);
    glVertexAttrib4f(kColorAttribute, 1.0f, 1.0f, 1.0f, 1.0f);
}

}  // namespace Orvax::Graphics
