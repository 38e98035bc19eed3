#include <gtest/gtest.h>

#include "PhysicsScene.h"

using namespace PhysicsTest;

namespace {
struct GridScene : ::testing::Test {
    void SetUp() override
    {
        World::GetInstance().ClearLevel(false);
        space = World::GetInstance().GetSpace(0);
    }
    GameObject* Static(const char* name, glm::vec3 position, glm::vec3 scale, int shape)
    {
        GameObject* o = Spawn(space, name, position, scale);
        o->SetMobilityType(eStatic);
        AddCollider(o, shape);
        return o;
    }
    Space* space = nullptr;
    SpatialGrid grid;
};
}  // namespace

TEST_F(GridScene, CellsCoverTheLevelAndListTheStaticCollidersTheyTouch)
{
    // Level bounds: x from -1 to 29, y from -1 to 9; cells of 10 x 10: 3 columns, 1 row.
    GameObject* left = Static("Left", {0, 0, 0}, {2, 2, 1}, AABB);
    GameObject* right = Static("Right", {25, 5, 0}, {8, 8, 1}, Circle);
    GameObject* mover = Spawn(space, "Mover", {10, 0, 0});
    AddCollider(mover, OBB);

    grid.Build(glm::vec2(10, 10));
    EXPECT_FLOAT_EQ(grid.minX, -1.0f);
    EXPECT_FLOAT_EQ(grid.minY, -1.0f);
    EXPECT_FLOAT_EQ(grid.maxX, 29.0f);
    EXPECT_FLOAT_EQ(grid.maxY, 9.0f);
    ASSERT_EQ(grid.columns, 3u);
    ASSERT_EQ(grid.rows, 1u);
    ASSERT_EQ(grid.cells.size(), 3u);
    EXPECT_EQ(grid.cells[1].centre, glm::vec2(14, 4));

    Collider* leftCollider = left->GetComponent<Collider>();
    Collider* rightCollider = right->GetComponent<Collider>();
    ASSERT_EQ(grid.cells[0].entries.size(), 1u);
    EXPECT_EQ(grid.cells[0].entries[0].collider, leftCollider);
    // The circle is tested with a radius of the whole size (8): it reaches the middle cell too.
    ASSERT_EQ(grid.cells[1].entries.size(), 1u);
    EXPECT_EQ(grid.cells[1].entries[0].collider, rightCollider);
    ASSERT_EQ(grid.cells[2].entries.size(), 1u);
    EXPECT_EQ(grid.cells[2].entries[0].flag, &grid.flags.at(rightCollider));
    EXPECT_FALSE(grid.flags.at(rightCollider));
    ASSERT_EQ(grid.others.size(), 1u);
    EXPECT_EQ(grid.others[0], mover->GetComponent<Collider>());

    // A rebuild replaces the grid instead of adding to it.
    grid.Build(glm::vec2(10, 10));
    EXPECT_EQ(grid.cells.size(), 3u);
    EXPECT_EQ(grid.others.size(), 1u);
}

TEST_F(GridScene, NothingToCoverOrNoCellSizeLeavesItEmpty)
{
    grid.Build(glm::vec2(10, 10));
    EXPECT_EQ(grid.cells.size(), 0u);

    Static("Box", {0, 0, 0}, {2, 2, 1}, AABB);
    grid.Build(glm::vec2(0, 10));
    EXPECT_EQ(grid.cells.size(), 0u);
    grid.Build(glm::vec2(10, 10));
    EXPECT_EQ(grid.cells.size(), 1u);
    // Without a world camera there is no cell size to build with.
    grid.Build();
    EXPECT_EQ(grid.cells.size(), 0u);
}
