#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "Physics/Internal/Placement.h"

namespace Orvax {
class Space;
}

namespace Orvax::Physics {
// The collision pass's slots filed by the low corner of their bounds, each in one cell of the
// finest level whose cells are at least as large as the slot (levels of cells four times
// larger each; a slot larger than the coarsest cells is filed nowhere and left to the caller).
// A slot moves to another cell only when its corner leaves the one it is in. Corners outside
// the laid-out rectangle clamp to its border cells, which keeps every slot findable.
// A cell's entries lie side by side, so that a query reads them in one sweep; so do a row's
// cells after packing, until one of them grows elsewhere: a query then reads the row's part it
// needs as one span, room left in its cells holding entries that touch nothing.
class SlotGrid {
public:
    static constexpr int kLevels = 6;
    static constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

    // What a query reads of each filed slot.
    // By default one that touches nothing (not-a-number bounds fail every comparison).
    struct Entry {
        ColliderBounds bounds{kNaN, kNaN, kNaN, kNaN};
        int slot = 0;
        int owner = -1;
        const Space* space = nullptr;
    };

    // Room for `slots` slots, none filed; cells as the last layout, until the next Layout.
    void Reset(std::size_t slots);
    // Cells of `cell` units at the finest level over the rectangle; every slot is unfiled.
    void Layout(const ColliderBounds& area, float cell, std::size_t slots);
    // Packs the cells' entries again, each cell with room to grow; after filing many at once.
    void Pack();

    // Files the slot, or brings its entry up to date: false (and unfiled) when it is too large
    // for any level.
    bool File(const Entry& entry);
    // As File for a filed slot whose owner and space stay, when it stays in its level and cell
    // (only its entry's bounds change); false, with nothing changed, when File must place it.
    bool Refile(int slot, const ColliderBounds& bounds);
    void Unfile(int slot);
    // Corners lying outside the laid-out rectangle, among the filed slots.
    std::size_t OutsideCount() const { return mOutside; }
    std::size_t FiledCount() const { return mFiled; }
    // Whether cells that grew elsewhere have left much of the entries unused.
    bool NeedsPacking() const { return mUnused > 2 * mFiled + 1024; }
    float CellSize() const { return mLevel[0].cell; }

    // Calls visit(entry) for every filed slot that may touch the rectangle.
    template <typename Visit>
    void ForEachNear(const ColliderBounds& area, Visit&& visit) const;

private:
    struct Cell {
        int offset, count, capacity;
    };
    struct Level {
        std::vector<Cell> cells;  // row by row
        std::vector<std::uint8_t> rowSpans;  // per row: its cells' entries follow one another
        float cell, invCell;
        int columns, rows;
        float reachX, reachY;  // the widest and tallest slot filed here since the layout
        std::size_t filed;
    };
    struct Place {
        int level;  // -1: not filed
        int cell;
        int index;  // in mEntries
        bool outside;
    };

    int LevelFor(const ColliderBounds& b) const;
    int Column(const Level& level, float x) const { return CellOf(x, mArea.minX, level.invCell, level.columns); }
    int Row(const Level& level, float y) const { return CellOf(y, mArea.minY, level.invCell, level.rows); }
    bool Outside(float x, float y) const;
    int CellFor(const Level& level, const ColliderBounds& b) const
    {
        return Row(level, b.minY) * level.columns + Column(level, b.minX);
    }
    void Track(Level& level, Place& place, const ColliderBounds& b);
    void Append(const Entry& entry, int level, int cell);
    void Grow(Level& level, int cell);

    // Subtracting, scaling by a positive factor and clamping never reorder two coordinates, so
    // a corner between two others always lands in a cell between theirs.
    static int CellOf(float v, float origin, float invCell, int count)
    {
        const float cell = (v - origin) * invCell;
        if (!(cell > 0.0f))
            return 0;
        if (cell >= static_cast<float>(count - 1))
            return count - 1;
        return static_cast<int>(cell);
    }

    std::vector<Entry> mEntries;
    std::vector<Place> mPlaces;  // per slot
    Level mLevel[kLevels];
    ColliderBounds mArea{0.0f, 0.0f, 0.0f, 0.0f};
    std::size_t mOutside = 0;
    std::size_t mFiled = 0;
    std::size_t mUnused = 0;  // entries left behind by cells that grew elsewhere
};

inline int SlotGrid::LevelFor(const ColliderBounds& b) const
{
    const float width = b.maxX - b.minX;
    const float height = b.maxY - b.minY;
    for (int l = 0; l < kLevels; ++l) {
        if (width <= mLevel[l].cell && height <= mLevel[l].cell)
            return l;
    }
    return -1;
}

inline bool SlotGrid::Outside(float x, float y) const
{
    return !(x >= mArea.minX && x <= mArea.maxX && y >= mArea.minY && y <= mArea.maxY);
}

// Inline: resolution files a collider again with nearly every correction.
inline bool SlotGrid::File(const Entry& entry)
{
    const ColliderBounds& b = entry.bounds;
    const int l = LevelFor(b);
    if (l < 0) {
        Unfile(entry.slot);
        return false;
    }
    Level& level = mLevel[l];
    const int cell = CellFor(level, b);
    Place& place = mPlaces[entry.slot];
    if (place.level == l && place.cell == cell) {
        mEntries[place.index] = entry;
    } else {
        Unfile(entry.slot);
        Append(entry, l, cell);
    }
    Track(level, place, b);
    return true;
}

inline bool SlotGrid::Refile(int slot, const ColliderBounds& b)
{
    Place& place = mPlaces[slot];
    if (place.level < 0 || LevelFor(b) != place.level)
        return false;
    Level& level = mLevel[place.level];
    if (CellFor(level, b) != place.cell)
        return false;
    mEntries[place.index].bounds = b;
    Track(level, place, b);
    return true;
}

// The level's reach and the count of corners outside the rectangle, for a slot just filed there.
inline void SlotGrid::Track(Level& level, Place& place, const ColliderBounds& b)
{
    level.reachX = std::max(level.reachX, b.maxX - b.minX);
    level.reachY = std::max(level.reachY, b.maxY - b.minY);
    const bool outside = Outside(b.minX, b.minY);
    mOutside = mOutside - place.outside + outside;
    place.outside = outside;
}

template <typename Visit>
void SlotGrid::ForEachNear(const ColliderBounds& area, Visit&& visit) const
{
    for (const Level& level : mLevel) {
        if (level.filed == 0)
            continue;
        // A slot filed by its low corner touches the rectangle only if that corner lies within
        // the rectangle grown down and left by the level's widest and tallest slot; the small
        // relative slack covers the rounding of the subtraction.
        const float lowX = area.minX - level.reachX - (std::fabs(area.minX) + level.reachX) * 1e-6f;
        const float lowY = area.minY - level.reachY - (std::fabs(area.minY) + level.reachY) * 1e-6f;
        const int x0 = Column(level, lowX), x1 = Column(level, area.maxX);
        const int y0 = Row(level, lowY), y1 = Row(level, area.maxY);
        for (int y = y0; y <= y1; ++y) {
            const Cell* row = level.cells.data() + static_cast<std::size_t>(y) * level.columns;
            if (level.rowSpans[y]) {
                const Entry* e = mEntries.data() + row[x0].offset;
                for (const Entry* end = mEntries.data() + row[x1].offset + row[x1].count; e < end; ++e)
                    visit(*e);
                continue;
            }
            for (int x = x0; x <= x1; ++x) {
                const Entry* e = mEntries.data() + row[x].offset;
                for (const Entry* end = e + row[x].count; e != end; ++e)
                    visit(*e);
            }
        }
    }
}
}  // namespace Orvax::Physics
