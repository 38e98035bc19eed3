#pragma once
// The band of quads along a path outline: each piece runs between two points, reaching outThickness
// outside along the point normals and inThickness inside, textured along its length.
#include <vector>

#include <glm/vec3.hpp>

#include "Graphics/Color.h"
#include "Path/Triangulation.h"

namespace Orvax::Graphics {
class Model;
}

namespace Orvax::Path {

struct BandThickness {
    float inner = 50.0f;
    float outer = 20.0f;
};

/// Two triangles per piece, in order, with one length per piece.
struct BandTriangles {
    std::vector<Triangle2D> triangles;
    std::vector<float> pieceLengths;

    void Clear()
    {
        triangles.clear();
        pieceLengths.clear();
    }
};

/// Appends the piece from pi (normal ni) to pj (normal nj).
void AppendBandPiece(const glm::vec3& pi, const glm::vec3& ni, const glm::vec3& pj, const glm::vec3& nj,
                     BandThickness thickness, BandTriangles& band);

/// How often the texture repeats along a piece; a repeat factor of 0 or less repeats once per piece.
float RepeatCount(float pieceLength, float repeatFactor);

/// Adds triangle t of the band (its piece is t / 2) to the model: corners (0, 1), (0, 0), (1, 0) for the
/// first of a piece and (0, 1), (1, 0), (1, 1) for the second, v upside down when flipped, u scaled.
void AddBandTriangle(Graphics::Model& model, const BandTriangles& band, std::size_t t, float repeatFactor, bool flipV,
                     const Graphics::Color& color);

}  // namespace Orvax::Path
