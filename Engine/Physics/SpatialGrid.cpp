/*
 * Building runs over the objects of every space twice. The first pass finds the level's bounds
 * from colliders and from an optional callback; these are then cut into view-sized cells, and the
 * second pass enters static colliders into the cells they touch and puts the rest in others. Any
 * early return after Clear leaves cells, flags and others empty. The grid holds raw collider
 * pointers, so it must be cleared or rebuilt before those colliders go away.
 */
#include "Physics/SpatialGrid.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Core/GameMode.h"
#include "Core/GameObject.h"
#include "Core/Space.h"
#include "Core/World.h"
#include "Graphics/Components/Camera.h"
#include "Physics/Collider.h"
#include "Physics/ShapeTests.h"

namespace Orvax::Physics {
namespace {
constexpr float kLargest = 3.4028235e38f;
// A level this many camera views large is not divided into cells.
constexpr std::uint64_t kMaxCells = 1u << 20;

// The callback is shared by all grids. A function-local static is ready even if SetExtraBounds is
// called during static initialisation.
SpatialGrid::ExtraBoundsFn& ExtraBounds()
{
    static SpatialGrid::ExtraBoundsFn fn = nullptr;
    return fn;
}

void ForEachObject(const std::function<void(GameObject*)>& visit)
{
    World& world = World::GetInstance();
    for (std::size_t s = 0; s < world.GetSpaceCount(); ++s) {
        Space* space = world.GetSpace(s);
        for (std::size_t i = 0; i < space->GetObjectCount(); ++i)
            visit(space->GetObjectById(i));
    }
}
}  // namespace

void SpatialGrid::SetExtraBounds(ExtraBoundsFn fn) { ExtraBounds() = fn; }

void SpatialGrid::Clear()
{
    // Entries in cells point into flags, so the two must be emptied together. The bounds are not
    // reset here; Build does that itself.
    others.clear();
    flags.clear();
    cells.clear();
    columns = rows = 0;
}

void SpatialGrid::Build()
{
    const Graphics::Camera* camera = GameMode::GetInstance().GetCamera();
    if (!camera) {
        Clear();
        return;
    }
    Build(camera->GetViewRectangle());
}

void SpatialGrid::WidenByWorldExtent(const Collider* collider)
{
    const GameObject* owner = collider->GetParent();
    const Math::Transform world = owner->GetTransform();
    const glm::vec2 centre = glm::vec2(world.position) + glm::vec2(collider->offset.position);
    // The offset's scale is added to the owner's, not multiplied: an owner scale of 100 with an
    // offset scale of -20 gives a size of 80.
    const glm::vec2 size = glm::vec2(world.scale) + glm::vec2(collider->offset.scale);
    glm::vec2 low, high;
    if (collider->Shape == Circle) {
        const float r = std::fabs(size.x) * 0.5f;
        low = centre - r;
        high = centre + r;
    } else if (collider->Shape == OBB) {
        const float angle = world.rotation + collider->offset.rotation;
        const glm::vec3 u = RotateXY(glm::vec3(size.x * 0.5f, 0.0f, 0.0f), angle);
        const glm::vec3 v = RotateXY(glm::vec3(0.0f, size.y * 0.5f, 0.0f), angle);
        // The half-extents of the upright box around a rotated one. A 4 by 2 box turned 90 degrees
        // has u = (0, 2) and v = (-1, 0), giving a reach of (1, 2).
        const glm::vec2 reach = glm::abs(glm::vec2(u)) + glm::abs(glm::vec2(v));
        low = centre - reach;
        high = centre + reach;
    } else {
        low = centre - glm::abs(size) * 0.5f;
        high = centre + glm::abs(size) * 0.5f;
    }
    Widen(low, high);
}

void SpatialGrid::Widen(glm::vec2 low, glm::vec2 high)
{
    // NaN extents would poison the bounds of the whole level.
    if (!std::isfinite(low.x) || !std::isfinite(low.y) || !std::isfinite(high.x) || !std::isfinite(high.y))
        return;
    minX = std::min(minX, low.x);
    minY = std::min(minY, low.y);
    maxX = std::max(maxX, high.x);
    maxY = std::max(maxY, high.y);
}

void SpatialGrid::FillCells(Collider* collider)
{
    const GameObject* owner = collider->GetParent();
    const glm::vec3 centre = owner->GetPosition() + collider->offset.position;
    const glm::vec2 size = glm::vec2(owner->GetScale()) + glm::vec2(collider->offset.scale);
    // Tests the collider against every cell, so the cost of a build grows with static colliders
    // times cells. A collider across a border is entered in several cells.
    for (Cell& cell : cells) {
        const glm::vec3 cellCentre(cell.centre, 0.0f);
        bool hit = false;
        if (collider->Shape == AABB)
            hit = StaticRectToStaticRect(cellCentre, cellSize.x, cellSize.y, centre, size.x, size.y);
        else if (collider->Shape == Circle)
            hit = StaticRectToStaticCirlce(cellCentre, cellSize.x, cellSize.y, centre, size.x);
        else if (collider->Shape == OBB) {
            Math::Transform a{cellCentre, 0.0f, glm::vec3(cellSize, 0.0f)};
            Math::Transform b{centre, 0.0f, glm::vec3(size, 0.0f)};
            hit = OrientedRectToOrientedRect(a, b);
        }
        if (hit) {
            // A std::map never moves its elements, so this address stays valid while more
            // colliders are added. Every cell listing the collider shares the one flag.
            bool& flag = flags[collider];
            flag = false;
            cell.entries.push_back({collider, &flag});
        }
    }
}

void SpatialGrid::Build(glm::vec2 viewRectangle)
{
    Clear();
    // Inverted bounds, so that the first box accepted by Widen replaces all four.
    minX = minY = kLargest;
    maxX = maxY = -kLargest;
    ForEachObject([this](GameObject* object) {
        if (const Collider* collider = object->GetComponent<Collider>())
            WidenByWorldExtent(collider);
        glm::vec4 box;
        // The box is read only when the callback returns true, as nothing else fills it.
        if (ExtraBounds() && ExtraBounds()(object, box))
            Widen({box.x, box.y}, {box.z, box.w});
    });
    // Still at the starting value: nothing finite was found, and the spans below would be
    // meaningless.
    if (minX == kLargest)
        return;
    if (!(viewRectangle.x > 0.0f) || !(viewRectangle.y > 0.0f) || !std::isfinite(viewRectangle.x) ||
        !std::isfinite(viewRectangle.y))
        return;

    cellSize = viewRectangle;
    // Rounded up so the last cell covers the remainder: a width of 2500 with a view 1000 wide
    // gives 3 columns. Working in double keeps the difference of two large floats from
    // overflowing, and the limit is checked before the cast to integers.
    const double spanX = std::ceil((static_cast<double>(maxX) - minX) / cellSize.x);
    const double spanY = std::ceil((static_cast<double>(maxY) - minY) / cellSize.y);
    if (spanX * spanY > static_cast<double>(kMaxCells))
        return;
    columns = static_cast<std::uint64_t>(spanX);
    rows = static_cast<std::uint64_t>(spanY);
    for (std::uint64_t i = 0; i < rows; ++i) {
        for (std::uint64_t j = 0; j < columns; ++j) {
            Cell cell;
            // Cells are stored row by row from the minimum corner, so row i, column j is at index
            // i * columns + j. With minX = 0 and width 1000 the centres lie at 500, 1500 and 2500.
            cell.centre = {minX + (j + 0.5f) * cellSize.x, minY + (i + 0.5f) * cellSize.y};
            cells.push_back(cell);
        }
    }

    // This pass must come after the cells exist, because FillCells only adds to cells already in
    // the list.
    ForEachObject([this](GameObject* object) {
        Collider* collider = object->GetComponent<Collider>();
        if (!collider)
            return;
        if (object->GetMovilityType() == eStatic)
            FillCells(collider);
        else
            others.push_back(collider);
    });
}
}  // namespace Orvax::Physics
