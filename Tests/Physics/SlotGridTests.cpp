// The grid's search filters four entries at a time; it must keep exactly the slots a plain
// check of every filed slot keeps, each once, however the cells have grown and moved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <vector>

#include "Physics/Internal/SlotGrid.h"

using Orvax::Physics::ColliderBounds;
using Orvax::Physics::SlotGrid;

namespace {
// Spaces are only compared, never read.
const char kSpaceStorage[3] = {};
const Orvax::Space* SpaceAt(int k) { return reinterpret_cast<const Orvax::Space*>(&kSpaceStorage[k]); }

struct Filed {
    std::map<int, SlotGrid::Entry> entries;  // by slot, what the grid holds

    void File(SlotGrid& grid, const SlotGrid::Entry& entry)
    {
        if (grid.File(entry))
            entries[entry.slot] = entry;
        else
            entries.erase(entry.slot);
    }
    void Unfile(SlotGrid& grid, int slot)
    {
        grid.Unfile(slot);
        entries.erase(slot);
    }
};

bool Touch(const ColliderBounds& a, const ColliderBounds& b)
{
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

// Slots of the searching owner pass when not `ownSlot` and of the same parity as it; others
// when in the same space.
std::vector<int> Expected(const Filed& filed, const SlotGrid::Search& search, int ownSlot)
{
    std::vector<int> kept;
    for (const auto& [slot, e] : filed.entries) {
        if (slot <= search.after || slot >= search.limit || !Touch(search.area, e.bounds))
            continue;
        const bool keep =
            e.owner == search.owner ? slot != ownSlot && slot % 2 == ownSlot % 2 : e.space == search.space;
        if (keep)
            kept.push_back(slot);
    }
    return kept;
}

std::vector<int> Found(const SlotGrid& grid, const SlotGrid::Search& search, int ownSlot, std::size_t slots)
{
    std::vector<int> out(slots + 4, -1);
    const std::size_t found =
        grid.Find(search, out.data(), [&](int s) { return s != ownSlot && s % 2 == ownSlot % 2; });
    out.resize(found);
    std::sort(out.begin(), out.end());
    return out;
}

struct Scene {
    static constexpr int kSlots = 400;
    static constexpr int kOwners = 60;
    std::mt19937 random{23};
    SlotGrid grid;
    Filed filed;

    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }

    // Mostly small slots crowded together, some larger ones for the coarser levels, a few too
    // large for any level, and some outside the laid-out rectangle.
    SlotGrid::Entry RandomEntry(int slot)
    {
        const float roll = Uniform(0, 1);
        const float size = roll < 0.85f ? Uniform(0.2f, 1.0f) : roll < 0.97f ? Uniform(2, 12) : Uniform(3000, 5000);
        const float x = Uniform(-5, 45), y = Uniform(-5, 45);
        return {{x, y, x + size * Uniform(0.3f, 1), y + size * Uniform(0.3f, 1)}, slot, Pick(kOwners), SpaceAt(Pick(2))};
    }
    void FileAll()
    {
        grid.Reset(kSlots);
        grid.Layout({0, 0, 40, 40}, 2.0f, kSlots);
        filed.entries.clear();
        for (int s = 0; s < kSlots; ++s)
            filed.File(grid, RandomEntry(s));
        grid.Pack();
    }
    // Slots move a little (most stay in their cells), jump (their cells grow elsewhere and
    // rows split), or leave the grid.
    void Churn(int moves)
    {
        for (int k = 0; k < moves; ++k) {
            const int s = Pick(kSlots);
            const auto at = filed.entries.find(s);
            const float roll = Uniform(0, 1);
            if (at != filed.entries.end() && roll < 0.5f) {
                SlotGrid::Entry e = at->second;
                const float dx = Uniform(-0.3f, 0.3f), dy = Uniform(-0.3f, 0.3f);
                e.bounds = {e.bounds.minX + dx, e.bounds.minY + dy, e.bounds.maxX + dx, e.bounds.maxY + dy};
                if (grid.Refile(s, e.bounds))
                    filed.entries[s] = e;
                else
                    filed.File(grid, e);
            } else if (roll < 0.9f) {
                SlotGrid::Entry e = RandomEntry(s);
                if (at != filed.entries.end() && Uniform(0, 1) < 0.5f) {
                    e.owner = at->second.owner;
                    e.space = at->second.space;
                }
                filed.File(grid, e);
            } else {
                filed.Unfile(grid, s);
            }
        }
    }
    SlotGrid::Search RandomSearch(int& ownSlot)
    {
        ownSlot = Pick(kSlots);
        const float x = Uniform(-8, 48), y = Uniform(-8, 48);
        const float w = Uniform(0, 1) < 0.1f ? Uniform(10, 60) : Uniform(0.1f, 3);
        const int after = Uniform(0, 1) < 0.5f ? -1 : Pick(kSlots);
        const int limit = Uniform(0, 1) < 0.7f ? kSlots : Pick(kSlots);
        // The searching owner is often one with slots near, so that its own slots are met.
        const auto near = filed.entries.lower_bound(Pick(kSlots));
        const int owner = near != filed.entries.end() && Uniform(0, 1) < 0.7f ? near->second.owner : Pick(kOwners);
        return {{x, y, x + w, y + w * Uniform(0.5f, 2)}, after, limit, owner, SpaceAt(Pick(3))};
    }
    void ExpectSearchesAgree(int searches)
    {
        for (int k = 0; k < searches; ++k) {
            int ownSlot = 0;
            const SlotGrid::Search search = RandomSearch(ownSlot);
            const std::vector<int> found = Found(grid, search, ownSlot, kSlots);
            ASSERT_TRUE(std::adjacent_find(found.begin(), found.end()) == found.end()) << "a slot offered twice";
            ASSERT_EQ(found, Expected(filed, search, ownSlot))
                << "area " << search.area.minX << "," << search.area.minY << " - " << search.area.maxX << ","
                << search.area.maxY << " after " << search.after << " limit " << search.limit;
        }
    }
};
}  // namespace

// Packed rows read as spans, then rows split by cells that grew elsewhere, entries moved within
// their cells, unfiled and filed again; searches of every size, with and without a lower and
// an upper slot, in a space with slots, in another one and in one with none.
TEST(SlotGrid, FindsWhatCheckingEveryFiledSlotFinds)
{
    Scene scene;
    scene.FileAll();
    scene.ExpectSearchesAgree(400);
    for (int round = 0; round < 6; ++round) {
        scene.Churn(300);
        scene.ExpectSearchesAgree(300);
    }
    scene.grid.Pack();
    scene.ExpectSearchesAgree(300);
}

// Cells whose entries fill whole fours and end one short of, or one past them, read cell by
// cell once a cell further along their row grew elsewhere: no entry past a cell's end is
// offered (the next cell's would be, twice), and none of its own is missed.
TEST(SlotGrid, CellsOfEveryCountAreReadToTheirEndOnly)
{
    for (int count = 0; count <= 9; ++count) {
        SlotGrid grid;
        Filed filed;
        grid.Reset(64);
        grid.Layout({0, 0, 10, 10}, 1.0f, 64);
        int slot = 0;
        auto fileInColumn = [&](int column, int slots) {
            for (int k = 0; k < slots; ++k, ++slot) {
                const float x = static_cast<float>(column) + 0.5f;
                filed.File(grid, {{x, 0.5f, x + 0.4f, 0.9f}, slot, slot, SpaceAt(0)});
            }
        };
        // The cell at column 0 holds `count` slots, its neighbour five that touch the search too.
        fileInColumn(0, count);
        fileInColumn(1, 5);
        grid.Pack();
        const SlotGrid::Search search{{0.0f, 0.0f, 2.0f, 1.0f}, -1, 64, -1, SpaceAt(0)};
        EXPECT_EQ(Found(grid, search, -1, 64), Expected(filed, search, -1)) << count << " packed";
        fileInColumn(5, 2);  // more than its room: the row is no longer one span
        EXPECT_EQ(Found(grid, search, -1, 64), Expected(filed, search, -1)) << count << " split";
    }
}

// Not-a-number bounds, filed or searched, touch nothing; unfiled slots are not offered.
TEST(SlotGrid, NotANumberAndUnfiledSlotsAreNeverOffered)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    SlotGrid grid;
    grid.Reset(8);
    grid.Layout({0, 0, 4, 4}, 1.0f, 8);
    for (int s = 0; s < 6; ++s)
        grid.File({{1.0f, 1.0f, 2.0f, 2.0f}, s, s, SpaceAt(0)});
    grid.File({{1.0f, nan, 2.0f, 2.0f}, 6, 6, SpaceAt(0)});
    grid.Unfile(2);
    grid.Unfile(4);
    const SlotGrid::Search everywhere{{0.0f, 0.0f, 4.0f, 4.0f}, -1, 8, -1, SpaceAt(0)};
    EXPECT_EQ(Found(grid, everywhere, -1, 8), (std::vector<int>{0, 1, 3, 5}));
    const SlotGrid::Search nowhere{{nan, 0.0f, 4.0f, 4.0f}, -1, 8, -1, SpaceAt(0)};
    EXPECT_TRUE(Found(grid, nowhere, -1, 8).empty());
}
