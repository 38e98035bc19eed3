/*
 * Builds the triangles of an outline band in two steps. AppendBandPiece stores the flat geometry
 * and one length per piece, and AddBandTriangle later turns a stored triangle into textured,
 * coloured vertices. The steps rely on a pairing: triangles 2n and 2n + 1 belong to piece length
 * n, so both lists must grow together.
 */
#include "Path/EdgeBand.h"

#include <glm/geometric.hpp>

#include "Graphics/Model.h"

namespace Orvax::Path {

namespace {

constexpr glm::vec2 kCorners[4] = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
// These index kCorners in the order AppendBandPiece pushes vertices: outer i, inner i, inner j,
// then outer i, inner j, outer j.
constexpr int kFirstHalf[3] = {0, 1, 2};
constexpr int kSecondHalf[3] = {0, 2, 3};

}  // namespace

void AppendBandPiece(const glm::vec3& pi, const glm::vec3& ni, const glm::vec3& pj, const glm::vec3& nj,
                     BandThickness thickness, BandTriangles& band)
{
    band.pieceLengths.push_back(glm::length(pj - pi));
    const glm::vec2 outerI = glm::vec2(pi + ni * thickness.outer);
    const glm::vec2 innerI = glm::vec2(pi - ni * thickness.inner);
    const glm::vec2 outerJ = glm::vec2(pj + nj * thickness.outer);
    const glm::vec2 innerJ = glm::vec2(pj - nj * thickness.inner);
    band.triangles.push_back({outerI, innerI, innerJ});
    band.triangles.push_back({outerI, innerJ, outerJ});
}

float RepeatCount(float pieceLength, float repeatFactor)
{
    // A piece 250 long with factor 100 gives 2.5 repeats.
    return repeatFactor > 0.0f ? pieceLength / repeatFactor : 1.0f;
}

void AddBandTriangle(Graphics::Model& model, const BandTriangles& band, std::size_t t, float repeatFactor, bool flipV,
                     const Graphics::Color& color)
{
    const int* corners = t % 2 == 0 ? kFirstHalf : kSecondHalf;
    const float repeats = RepeatCount(band.pieceLengths[t / 2], repeatFactor);
    for (int k = 0; k < 3; ++k) {
        glm::vec2 uv = kCorners[corners[k]];
        if (flipV)
            uv.y = 1.0f - uv.y;
        uv.x *= repeats;
        model.AddVertex({glm::vec3(band.triangles[t][k], 0.0f), uv, color});
    }
}

}  // namespace Orvax::Path
