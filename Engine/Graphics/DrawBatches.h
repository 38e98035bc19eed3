#pragma once
// The draws renderables submit during a frame, run ordered by depth, program, texture and component (the last
// three by address), each component's callbacks in submission order. Kept as one flat list sorted once per
// frame: the same order as nested ordered maps, without a tree walk per submitted sprite.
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

/// What a plain sprite carries in place of a callback: the mesh and where it is placed (the texture unmoved).
struct SpriteDraw {
    const Model* model;
    glm::mat4 transform;
};

class DrawBatches {
public:
    static constexpr std::uint32_t kNoSprite = ~std::uint32_t(0);

    struct Draw {
        float depth;
        ShaderProgram* program;
        Texture* texture;
        Component* component;
        std::uint32_t order;
        /// Index of the sprite's SpriteDraw, or kNoSprite for a draw done by its callback.
        std::uint32_t sprite;
        DrawCallback callback;
    };

    void Submit(float depth, ShaderProgram* program, Texture* texture, Component* component, DrawCallback callback);
    /// A plain sprite, drawn by the pipeline itself (batched when it can be).
    void SubmitSprite(float depth, ShaderProgram* program, Texture* texture, Component* component, const Model* model,
                      const glm::mat4& transform);
    /// Sorts the frame's draws into running order and hands them out; Clear empties the list for the next frame.
    const std::vector<Draw>& Sorted();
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
    // Kept beside the draws so sorting moves small records.
    std::vector<SpriteDraw> mSprites;
};

}  // namespace Orvax::Graphics
