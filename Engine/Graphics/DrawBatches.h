#pragma once
// The draws renderables submit during a frame, run ordered by depth, program, texture and component (the last
// three by address), each component's callbacks in submission order. Kept as one flat list sorted once per
// frame: the same order as nested ordered maps, without a tree walk per submitted sprite.
#include <cstdint>
#include <vector>

namespace Orvax {
class Component;
}

namespace Orvax::Graphics {

class ShaderProgram;
class Texture;

/// Performs the GL draw of one component, with its program current and its texture bound.
using DrawCallback = void (*)(Component*);

class DrawBatches {
public:
    struct Draw {
        float depth;
        ShaderProgram* program;
        Texture* texture;
        Component* component;
        std::uint32_t order;
        DrawCallback callback;
    };

    void Submit(float depth, ShaderProgram* program, Texture* texture, Component* component, DrawCallback callback);
    /// Sorts the frame's draws into running order and hands them out; Clear empties the list for the next frame.
    const std::vector<Draw>& Sorted();
    void Clear() { mDraws.clear(); }
    bool Empty() const { return mDraws.empty(); }

private:
    std::vector<Draw> mDraws;
};

}  // namespace Orvax::Graphics
