// The collision pass uses BroadPhase's grid (Physics/BroadPhase.h), not this one.
#pragma once

#include <cstdint>
#include <map>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "Core/Foundation/Array.h"

namespace Orvax {
class GameObject;
}

namespace Orvax::Physics {
class Collider;

// A uniform grid over the level, built when play starts: cells the size of the world
// camera's view, each listing the static-mobility colliders it touches. The per-frame
// collision pass does not consult it.
class SpatialGrid {
public:
    struct Entry {
        Collider* collider;
        bool* flag;  // the collider's flag in `flags`
    };
    struct Cell {
        Array<Entry> entries;
        glm::vec2 centre{0.0f};
    };

    /// Extra level bounds an object brings besides its collider (min x, min y, max x, max y); false when it
    /// brings none. Path terrain lives above physics and installs its own.
    using ExtraBoundsFn = bool (*)(GameObject* object, glm::vec4& box);
    static void SetExtraBounds(ExtraBoundsFn fn);

    // Builds from the World's spaces around the game mode camera; without a camera the grid stays empty.
    void Build();
    // The same with the cell size given (the camera's view rectangle).
    void Build(glm::vec2 viewRectangle);
    void Clear();

    Array<Cell> cells;
    std::map<Collider*, bool> flags;
    Array<Collider*> others;  // colliders of objects whose mobility is not static
    glm::vec2 cellSize{0.0f};
    std::uint64_t columns = 0;
    std::uint64_t rows = 0;
    float minX = 3.4028235e38f;
    float minY = 3.4028235e38f;
    float maxX = -3.4028235e38f;
    float maxY = -3.4028235e38f;

private:
    void WidenByWorldExtent(const Collider* collider);
    void Widen(glm::vec2 low, glm::vec2 high);
    void FillCells(Collider* collider);
};
}  // namespace Orvax::Physics
