/*
 * Keeps one sorted run of partners per slot inside the shared array mItems, each run described by
 * offset, count and capacity. Edits work in place until a run is full; MakeRoom then copies it to
 * the end and counts the old room as unused, which Pack later reclaims. Each edit reports its slot
 * through Edited, so that a walk over the watched list can notice it.
 */
#include "Physics/Internal/PartnerLists.h"

#include <algorithm>

namespace Orvax::Physics {
void PartnerLists::Reset(std::size_t slots)
{
    mLists.assign(slots, List{0, 0, 0});
    mItems.clear();
    mListed = mUnused = 0;
    mWatched = -1;
    mEdited = false;
}

int PartnerLists::FirstAfter(int s, int after) const
{
    const List& list = mLists[s];
    const int* begin = mItems.data() + list.offset;
    // In the list 2, 5, 9 the first partner after 5 is at index 2, and after 9 the answer is the
    // count, 3.
    return static_cast<int>(std::upper_bound(begin, begin + list.count, after) - begin);
}

// Moves the list to the end of the items with room for `capacity`.
void PartnerLists::MakeRoom(List& list, int capacity)
{
    const int offset = static_cast<int>(mItems.size());
    mItems.resize(mItems.size() + capacity);
    std::copy_n(mItems.begin() + list.offset, list.count, mItems.begin() + offset);
    mUnused += list.capacity;
    list.offset = offset;
    list.capacity = capacity;
}

void PartnerLists::Insert(int s, int partner)
{
    List& list = mLists[s];
    if (list.count == list.capacity)
        MakeRoom(list, std::max(4, 2 * list.capacity));
    // Taken only after MakeRoom, whose resize may move the items and leave earlier pointers
    // dangling.
    int* begin = mItems.data() + list.offset;
    int* at = std::upper_bound(begin, begin + list.count, partner);
    std::copy_backward(at, begin + list.count, begin + list.count + 1);
    *at = partner;
    ++list.count;
    ++mListed;
    Edited(s);
}

void PartnerLists::Remove(int s, int partner)
{
    List& list = mLists[s];
    int* begin = mItems.data() + list.offset;
    int* end = begin + list.count;
    int* at = std::lower_bound(begin, end, partner);
    // A partner that is not listed changes nothing and does not mark the list as edited.
    if (at == end || *at != partner)
        return;
    std::copy(at + 1, end, at);
    --list.count;
    --mListed;
    Edited(s);
}

void PartnerLists::Assign(int s, const int* ascending, int count)
{
    List& list = mLists[s];
    // Half as much again plus two leaves room for later inserts: 10 partners reserve 17 places.
    if (count > list.capacity)
        MakeRoom(list, count + count / 2 + 2);
    std::copy_n(ascending, count, mItems.begin() + list.offset);
    mListed = mListed - list.count + count;
    list.count = count;
    Edited(s);
}

void PartnerLists::Clear(int s)
{
    mListed -= mLists[s].count;
    mLists[s].count = 0;
    Edited(s);
}

void PartnerLists::Pack()
{
    std::vector<int> packed;
    packed.reserve(mListed + 2 * mLists.size());
    for (List& list : mLists) {
        const int offset = static_cast<int>(packed.size());
        packed.insert(packed.end(), mItems.begin() + list.offset, mItems.begin() + list.offset + list.count);
        // Room for two more, so that a neighbour coming close rarely moves the list.
        packed.resize(packed.size() + 2);
        list.offset = offset;
        list.capacity = list.count + 2;
    }
    mItems.swap(packed);
    mUnused = 0;
}
}  // namespace Orvax::Physics
