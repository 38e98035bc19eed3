#include "Physics/Internal/SlotGrid.h"

#include <algorithm>
#include <utility>

namespace Orvax::Physics {
namespace {
// Cells the finest level may have per slot at most; sparse levels get larger cells.
constexpr double kCellsPerSlot = 4.0;
constexpr float kLevelFactor = 4.0f;

int CountAlong(double span, double cell, double limit)
{
    // The added cell takes corners on the far edge: a span of 8 with cells of 4 gives 3 cells, and
    // a corner at 8 falls into the last.
    return static_cast<int>(std::clamp(std::floor(span / cell) + 1.0, 1.0, limit));
}
}  // namespace

void SlotGrid::Reset(std::size_t slots)
{
    mPlaces.assign(slots, Place{-1, 0, 0, false});
    Layout(mArea, mLevel[0].cell > 0.0f ? mLevel[0].cell : 1.0f, slots);
}

void SlotGrid::Layout(const ColliderBounds& area, float cell, std::size_t slots)
{
    const double spanX = std::isfinite(area.maxX - area.minX) ? double(area.maxX) - area.minX : 0.0;
    const double spanY = std::isfinite(area.maxY - area.minY) ? double(area.maxY) - area.minY : 0.0;
    double size = cell > 0.0f && std::isfinite(cell) ? cell : std::fmax(std::fmax(spanX, spanY), 1.0);
    const double budget = kCellsPerSlot * static_cast<double>(slots) + 64.0;
    // Widen the finest cells until they fit the budget.
    const double cells = (std::floor(spanX / size) + 1.0) * (std::floor(spanY / size) + 1.0);
    if (cells > budget)
        size *= std::sqrt(cells / budget) * 1.01;

    mArea = area;
    for (Level& level : mLevel) {
        level.cell = static_cast<float>(size);
        level.invCell = static_cast<float>(1.0 / size);
        if (!std::isfinite(level.invCell) || !(level.invCell > 0.0f))
            level.invCell = 1.0f;
        level.columns = CountAlong(spanX, size, budget);
        level.rows = CountAlong(spanY, size, budget);
        level.cells.assign(static_cast<std::size_t>(level.columns) * level.rows, Cell{0, 0, 0});
        level.rowSpans.assign(static_cast<std::size_t>(level.rows), 1);
        level.filed = 0;
        level.reachX = level.reachY = 0.0f;
        size *= kLevelFactor;
    }
    mEntries.Clear();
    mSpaces.clear();
    mLastSpace = nullptr;
    mLastSpaceIndex = -1;
    for (Place& place : mPlaces)
        place = Place{-1, 0, 0, false};
    mOutside = mFiled = mUnused = 0;
}

void SlotGrid::Pack()
{
    // Every cell gets room for one more.
    std::size_t cells = 0;
    for (const Level& level : mLevel)
        cells += level.cells.size();
    Columns packed;
    packed.Resize(mFiled + cells);
    std::size_t at = 0;
    for (Level& level : mLevel) {
        std::fill(level.rowSpans.begin(), level.rowSpans.end(), 1);
        for (Cell& cell : level.cells) {
            const int offset = static_cast<int>(at);
            for (int k = 0; k < cell.count; ++k, ++at) {
                packed.Copy(at, mEntries, cell.offset + k);
                mPlaces[packed.slot[at]].index = offset + k;
            }
            // Room for one more, so that a slot crossing into the cell rarely moves it.
            cell.offset = offset;
            cell.capacity = cell.count + 1;
            ++at;
        }
    }
    std::swap(mEntries, packed);
    mUnused = 0;
}

// Entries past the kept ones, and the padding, touch nothing.
void SlotGrid::Columns::Resize(std::size_t count)
{
    const std::size_t kept = std::min(size, count);
    const std::size_t padded = count + kPadding;
    sides.resize(kept);
    sides.resize(padded, SidesOf(kNowhere));
    for (auto [column, vacant] : {std::pair{&slot, 0}, std::pair{&owner, -1}, std::pair{&space, -1}}) {
        column->resize(kept);
        column->resize(padded, vacant);
    }
    size = count;
}

void SlotGrid::Columns::Copy(std::size_t to, const Columns& from, std::size_t at)
{
    sides[to] = from.sides[at];
    slot[to] = from.slot[at];
    owner[to] = from.owner[at];
    space[to] = from.space[at];
}

void SlotGrid::Append(const Entry& entry, int l, int c)
{
    Level& level = mLevel[l];
    Cell& cell = level.cells[c];
    if (cell.count == cell.capacity)
        Grow(level, c);
    const int index = cell.offset + cell.count++;
    Put(index, entry);
    mPlaces[entry.slot] = Place{l, c, index, false};
    ++level.filed;
    ++mFiled;
}

// Moves the cell's entries to the end, with twice the room; its row no longer reads as a span.
void SlotGrid::Grow(Level& level, int c)
{
    Cell& cell = level.cells[c];
    level.rowSpans[c / level.columns] = 0;
    const int offset = static_cast<int>(mEntries.size);
    const int capacity = std::max(4, 2 * cell.capacity);
    mEntries.Resize(mEntries.size + capacity);
    for (int k = 0; k < cell.count; ++k) {
        mEntries.Copy(offset + k, mEntries, cell.offset + k);
        mPlaces[mEntries.slot[offset + k]].index = offset + k;
    }
    mUnused += cell.capacity;
    cell.offset = offset;
    cell.capacity = capacity;
}

void SlotGrid::Unfile(int slot)
{
    Place& place = mPlaces[slot];
    if (place.level < 0)
        return;
    Level& level = mLevel[place.level];
    Cell& cell = level.cells[place.cell];
    const int last = cell.offset + cell.count - 1;
    if (place.index != last) {
        mEntries.Copy(place.index, mEntries, last);
        mPlaces[mEntries.slot[place.index]].index = place.index;
    }
    mEntries.Vacate(last);  // a row read as a span meets it
    --cell.count;
    --level.filed;
    --mFiled;
    mOutside -= place.outside;
    place = Place{-1, 0, 0, false};
}
}  // namespace Orvax::Physics
