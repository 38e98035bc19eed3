#pragma once

#include <cstddef>
#include <vector>

namespace Orvax::Physics {
// Per slot of the collision pass, the slots it may pair with, ascending. The lists lie side by
// side in one array, so that a pass walks them in one sweep; a list that outgrows its room moves
// to the end, and Pack lays them out in slot order again.
class PartnerLists {
public:
    // Room for `slots` empty lists.
    void Reset(std::size_t slots);

    int Count(int s) const { return mLists[s].count; }
    int At(int s, int k) const { return mItems[mLists[s].offset + k]; }
    // Index in s's list of the first partner above `after` (the count when there is none).
    int FirstAfter(int s, int after) const;

    // Insert and Remove keep the list ascending; the partner is not yet (still) listed.
    void Insert(int s, int partner);
    void Remove(int s, int partner);
    void Assign(int s, const int* ascending, int count);
    void Clear(int s);

    // A walk over one list learns whether it changed under it, to find its place again.
    void Watch(int s)
    {
        mWatched = s;
        mEdited = false;
    }
    bool TakeEdited()
    {
        const bool edited = mEdited;
        mEdited = false;
        return edited;
    }

    bool NeedsPacking() const { return mUnused > 2 * mListed + 4096; }
    void Pack();

private:
    struct List {
        int offset, count, capacity;
    };

    void MakeRoom(List& list, int capacity);
    void Edited(int s) { mEdited = mEdited || s == mWatched; }

    std::vector<List> mLists;
    std::vector<int> mItems;
    std::size_t mListed = 0;  // partners over all lists
    std::size_t mUnused = 0;  // items left behind by lists that moved
    int mWatched = -1;
    bool mEdited = false;
};
}  // namespace Orvax::Physics
