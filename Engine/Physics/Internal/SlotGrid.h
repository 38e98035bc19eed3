#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// Entries are kept column by column (bounds, slot, owner, space), so that a search filters
// four at a time.
class SlotGrid {
public:
    static constexpr int kLevels = 6;
    static constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    static constexpr ColliderBounds kNowhere{kNaN, kNaN, kNaN, kNaN};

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

    // What a search keeps: slots above `after` and below `limit` whose bounds touch the area,
    // of another owner in the same space or, as keepOwn(slot) answers, of the same owner.
    struct Search {
        ColliderBounds area;
        int after, limit, owner;
        const Space* space;
    };
    // Writes the filed slots the search keeps from out[0] on, in no order, and up to three more
    // past them; answers how many.
    template <typename KeepOwn>
    std::size_t Find(const Search& search, int* out, KeepOwn&& keepOwn) const;
    // Whether the search keeps the entry, one at a time.
    template <typename KeepOwn>
    static bool Keeps(const Search& search, const Entry& entry, KeepOwn&& keepOwn);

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

    // An entry's bounds with the high corner negated: each side's test is then the same
    // comparison, entry <= search, four in one vector compare.
    struct Sides {
        float minX, minY, negMaxX, negMaxY;
    };
    static Sides SidesOf(const ColliderBounds& b) { return {b.minX, b.minY, -b.maxX, -b.maxY}; }
    static ColliderBounds BoundsOf(const Sides& s) { return {s.minX, s.minY, -s.negMaxX, -s.negMaxY}; }

    // The entries, column by column, with kPadding entries past the end that touch nothing, so
    // that four can be read from any entry on.
    struct Columns {
        static constexpr std::size_t kPadding = 3;
        std::vector<Sides> sides;
        std::vector<int> slot, owner, space;
        std::size_t size = 0;

        void Resize(std::size_t count);
        void Clear() { Resize(0); }
        void Set(std::size_t i, const ColliderBounds& b);
        void Set(std::size_t i, const ColliderBounds& b, int slotOf, int ownerOf, int spaceOf);
        void Copy(std::size_t to, const Columns& from, std::size_t at);
        void Vacate(std::size_t i) { Set(i, kNowhere, 0, -1, -1); }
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
    void Put(std::size_t index, const Entry& entry)
    {
        mEntries.Set(index, entry.bounds, entry.slot, entry.owner, SpaceIndex(entry.space));
    }
    // Small indices for the spaces of filed slots: a space has one while the layout stands.
    int SpaceIndex(const Space* space);
    int KnownSpaceIndex(const Space* space) const;
    // Calls visit(begin, end) for runs of entries holding every filed slot that may touch the
    // rectangle, each entry in one run at most.
    template <typename Visit>
    void ForEachRunNear(const ColliderBounds& area, Visit&& visit) const;
    void Grow(Level& level, int cell);

#if defined(__SSE2__)
    // A search as the filter compares it, made once per search.
    struct Filter {
        __m128 sides;  // what an entry's Sides must not exceed: (maxX, maxY, -minX, -minY) of the area
        // Slots above after and below limit, as one signed comparison: slot + bias < biasedLimit.
        __m128i bias, biasedLimit, owner, space;
    };
    Filter FilterFor(const Search& search) const;
    // The four entries from i on, of which the lanes in `lanes` are to be read.
    template <typename KeepOwn>
    [[gnu::always_inline]] std::size_t FindInFour(const Filter& filter, int i, int lanes, int* out, std::size_t found,
                                                  KeepOwn& keepOwn) const;
    // Per mask of kept lanes: the kept ones in order, then any; and how many.
    struct KeptLanes {
        std::uint8_t lanes[4];
        std::uint32_t count;
    };
    static constexpr KeptLanes kKept[16] = {
        {{0, 0, 0, 0}, 0}, {{0, 0, 0, 0}, 1}, {{1, 0, 0, 0}, 1}, {{0, 1, 0, 0}, 2},
        {{2, 0, 0, 0}, 1}, {{0, 2, 0, 0}, 2}, {{1, 2, 0, 0}, 2}, {{0, 1, 2, 0}, 3},
        {{3, 0, 0, 0}, 1}, {{0, 3, 0, 0}, 2}, {{1, 3, 0, 0}, 2}, {{0, 1, 3, 0}, 3},
        {{2, 3, 0, 0}, 2}, {{0, 2, 3, 0}, 3}, {{1, 2, 3, 0}, 3}, {{0, 1, 2, 3}, 4},
    };
    // Per count of lanes from 0 to 3: the mask of as many first lanes.
    static constexpr std::uint8_t kLeadingLanes[4] = {0x0, 0x1, 0x3, 0x7};
    static __m128i Load(const int* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }
    static int Mask(__m128i lanes) { return _mm_movemask_ps(_mm_castsi128_ps(lanes)); }
#endif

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

    Columns mEntries;
    std::vector<Place> mPlaces;  // per slot
    Level mLevel[kLevels];
    ColliderBounds mArea{0.0f, 0.0f, 0.0f, 0.0f};
    std::size_t mOutside = 0;
    std::size_t mFiled = 0;
    std::size_t mUnused = 0;  // entries left behind by cells that grew elsewhere
    std::vector<const Space*> mSpaces;  // by index
    const Space* mLastSpace = nullptr;
    int mLastSpaceIndex = -1;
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
        Put(place.index, entry);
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
    mEntries.Set(place.index, b);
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

inline int SlotGrid::SpaceIndex(const Space* space)
{
    if (space == mLastSpace && mLastSpaceIndex >= 0)
        return mLastSpaceIndex;
    int index = KnownSpaceIndex(space);
    if (index < 0) {
        index = static_cast<int>(mSpaces.size());
        mSpaces.push_back(space);
    }
    mLastSpace = space;
    mLastSpaceIndex = index;
    return index;
}

inline int SlotGrid::KnownSpaceIndex(const Space* space) const
{
    const auto at = std::find(mSpaces.begin(), mSpaces.end(), space);
    return at == mSpaces.end() ? -1 : static_cast<int>(at - mSpaces.begin());
}

// Resolution moves slots within their cells with nearly every correction: one vector step.
inline void SlotGrid::Columns::Set(std::size_t i, const ColliderBounds& b)
{
#if defined(__SSE2__)
    static_assert(sizeof(ColliderBounds) == sizeof(Sides) && sizeof(Sides) == sizeof(__m128));
    const __m128 highSigns = _mm_setr_ps(0.0f, 0.0f, -0.0f, -0.0f);
    _mm_storeu_ps(&sides[i].minX, _mm_xor_ps(_mm_loadu_ps(&b.minX), highSigns));
#else
    sides[i] = SidesOf(b);
#endif
}

inline void SlotGrid::Columns::Set(std::size_t i, const ColliderBounds& b, int slotOf, int ownerOf, int spaceOf)
{
    Set(i, b);
    slot[i] = slotOf;
    owner[i] = ownerOf;
    space[i] = spaceOf;
}

template <typename Visit>
inline void SlotGrid::ForEachRunNear(const ColliderBounds& area, Visit&& visit) const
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
                visit(row[x0].offset, row[x1].offset + row[x1].count);
                continue;
            }
            for (int x = x0; x <= x1; ++x)
                visit(row[x].offset, row[x].offset + row[x].count);
        }
    }
}

template <typename KeepOwn>
bool SlotGrid::Keeps(const Search& search, const Entry& entry, KeepOwn&& keepOwn)
{
    const int s = entry.slot;
    // Combined without branching: entries that touch and entries that do not come in no order
    // a branch could guess.
    const bool keep = (s > search.after) & (s < search.limit) & Touches(search.area, entry.bounds);
    if (entry.owner == search.owner)
        return keep && keepOwn(s);
    return keep & (entry.space == search.space);
}

#if defined(__SSE2__)
inline SlotGrid::Filter SlotGrid::FilterFor(const Search& search) const
{
    Filter filter;
    const ColliderBounds& a = search.area;
    filter.sides = _mm_setr_ps(a.maxX, a.maxY, -a.minX, -a.minY);
    // Slots from after + 1 up to limit: slot - (after + 1) below limit - (after + 1) as unsigned
    // numbers, shifted into signed order. No slot passes where none lies between.
    const std::uint32_t bias = 0x80000000u - static_cast<std::uint32_t>(search.after) - 1u;
    const bool none = static_cast<std::int64_t>(search.limit) - search.after <= 1;
    filter.bias = _mm_set1_epi32(static_cast<int>(bias));
    filter.biasedLimit = _mm_set1_epi32(none ? std::numeric_limits<int>::min()
                                             : static_cast<int>(static_cast<std::uint32_t>(search.limit) + bias));
    filter.owner = _mm_set1_epi32(search.owner);
    // A space no filed slot is in matches no entry.
    filter.space = _mm_set1_epi32(KnownSpaceIndex(search.space));
    return filter;
}
#endif

template <typename KeepOwn>
std::size_t SlotGrid::Find(const Search& search, int* out, KeepOwn&& keepOwn) const
{
    std::size_t found = 0;
#if defined(__SSE2__)
    const Filter filter = FilterFor(search);
    // Four entries at a time; lanes past a run's end are masked off, so that no entry is met
    // twice by runs that follow one another.
    ForEachRunNear(search.area, [&](int begin, int end) {
        int i = begin;
        for (; i <= end - 4; i += 4)
            found = FindInFour(filter, i, 0xF, out, found, keepOwn);
        if (i < end)
            found = FindInFour(filter, i, kLeadingLanes[end - i], out, found, keepOwn);
    });
#else
    ForEachRunNear(search.area, [&](int begin, int end) {
        const Columns& c = mEntries;
        for (int i = begin; i < end; ++i) {
            const Space* space = c.space[i] < 0 ? nullptr : mSpaces[c.space[i]];
            const Entry entry{BoundsOf(c.sides[i]), c.slot[i], c.owner[i], space};
            out[found] = entry.slot;
            found += Keeps(search, entry, keepOwn);
        }
    });
#endif
    return found;
}

#if defined(__SSE2__)
template <typename KeepOwn>
inline std::size_t SlotGrid::FindInFour(const Filter& f, int i, int lanes, int* out, std::size_t found,
                                        KeepOwn& keepOwn) const
{
    const Columns& c = mEntries;
    // Per entry its four sides' tests, narrowed to a byte each and then one lane per entry:
    // all ones where all four hold.
    const Sides* sides = &c.sides[i];
    auto sidesHold = [&](int k) { return _mm_castps_si128(_mm_cmple_ps(_mm_loadu_ps(&sides[k].minX), f.sides)); };
    const __m128i narrowed = _mm_packs_epi16(_mm_packs_epi32(sidesHold(0), sidesHold(1)),
                                             _mm_packs_epi32(sidesHold(2), sidesHold(3)));
    const __m128i touch = _mm_cmpeq_epi32(narrowed, _mm_set1_epi32(-1));
    const int* slots = &c.slot[i];
    const __m128i inRange = _mm_cmplt_epi32(_mm_add_epi32(Load(slots), f.bias), f.biasedLimit);
    const __m128i passes = _mm_and_si128(touch, inRange);
    const __m128i own = _mm_cmpeq_epi32(Load(&c.owner[i]), f.owner);
    const __m128i sameSpace = _mm_cmpeq_epi32(Load(&c.space[i]), f.space);
    int keep = Mask(_mm_andnot_si128(own, _mm_and_si128(passes, sameSpace))) & lanes;
    // Rare: one search meets about one slot of its own owner.
    for (int mine = Mask(_mm_and_si128(own, passes)) & lanes; mine != 0; mine &= mine - 1) {
        const int k = __builtin_ctz(mine);
        keep |= static_cast<int>(keepOwn(slots[k])) << k;
    }
    // The kept lanes first: four written, as many counted as are kept.
    const KeptLanes& kept = kKept[keep];
    for (int k = 0; k < 4; ++k)
        out[found + k] = slots[kept.lanes[k]];
    return found + kept.count;
}
#endif
}  // namespace Orvax::Physics
