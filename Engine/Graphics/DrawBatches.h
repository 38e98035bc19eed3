#pragma once
// The draws renderables submit during a frame, run ordered by depth, program, texture and component (the last
// three by address), each component's callbacks in submission order. Kept as one flat list with a running
// order over it: the same order as nested ordered maps, without a tree walk per submitted sprite. A frame
// that submits what the last one did (the usual case) reuses the last running order after one check.
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

namespace Orvax {
class Component;
}

namespace Orvax::Graphics {

class Model;
class ShaderProgram;
class Texture;

/// Performs the GL draw of one component, with its program current and its texture bound.
using DrawCallback = void (*)(Component*);

/// What a plain sprite carries in place of a callback: the mesh, where it is placed, and how its texture
/// coordinates move (none: unmoved; else owned by the submitter and valid until the frame's draws ran).
struct SpriteDraw {
    const Model* model;
    glm::mat4 transform;
    const glm::mat4* textureTransform;
};

class DrawBatches {
public:
    static constexpr std::uint32_t kNoSprite = ~std::uint32_t(0);

    struct Draw {
        float depth;
        /// Index of the sprite's SpriteDraw, or kNoSprite for a draw done by its callback.
        std::uint32_t sprite;
        ShaderProgram* program;
        Texture* texture;
        Component* component;
        DrawCallback callback;
    };

    void Submit(float depth, ShaderProgram* program, Texture* texture, Component* component, DrawCallback callback);
    /// A plain sprite, drawn by the pipeline itself (batched when it can be).
    void SubmitSprite(float depth, ShaderProgram* program, Texture* texture, Component* component, const Model* model,
                      const glm::mat4& transform, const glm::mat4* textureTransform = nullptr);
    /// Room for this many draws, taken at once: growing while a frame submits would hold the old and the
    /// new list at the same time.
    void Reserve(std::size_t draws);
    /// The frame's draws in running order, as indices into Draws(); Clear empties the list for the next frame.
    const std::vector<std::uint32_t>& RunningOrder();
    const std::vector<Draw>& Draws() const { return mDraws; }
    /// The sprite of a draw whose `sprite` is not kNoSprite.
    const SpriteDraw& SpriteOf(const Draw& draw) const { return mSprites[draw.sprite]; }
    void Clear()
    {
        mDraws.clear();
        mSprites.clear();
    }
    bool Empty() const { return mDraws.empty(); }

private:
    void Add(float depth, ShaderProgram* program, Texture* texture, Component* component, std::uint32_t sprite,
             DrawCallback callback);

    std::vector<Draw> mDraws;
    // Kept beside the draws so the draw records stay small.
    std::vector<SpriteDraw> mSprites;
    // Kept from frame to frame: most frames submit the same draws in the same order.
    std::vector<std::uint32_t> mOrder;
};

}  // namespace Orvax::Graphics
