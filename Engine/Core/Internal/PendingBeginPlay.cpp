#include "Core/Internal/PendingBeginPlay.h"

#include <cstddef>
#include <unordered_map>
#include <utility>

#include "Core/Component.h"
#include "Core/World.h"

namespace Orvax {

namespace {

// The entries in attachment order. Deleting a waiting component (a level clear deletes thousands that
// never began play) must find its entries without scanning the list, but attaching one must cost no more
// than the append: the index of where each component stands is built only when a deletion first asks,
// and brought up to date from where it stopped.
struct WaitingList {
    Array<Component*> entries;
    std::unordered_multimap<Component*, std::size_t> positions;
    std::size_t indexed = 0;  // entries[0, indexed) are in positions
    std::size_t alive = 0;

    void Add(Component* c)
    {
        entries.push_back(c);
        ++alive;
    }

    void Forget(Component* c)
    {
        if (alive == 0)
            return;
        IndexTheRest();
        auto [first, last] = positions.equal_range(c);
        if (first == last)
            return;
        for (auto it = first; it != last; ++it) {
            entries[it->second] = nullptr;
            --alive;
        }
        positions.erase(first, last);
        if (alive == 0)
            Clear();
    }

    void IndexTheRest()
    {
        if (indexed == 0)
            positions.reserve(entries.size());
        for (; indexed < entries.size(); ++indexed)
            if (entries[indexed] != nullptr)
                positions.emplace(entries[indexed], indexed);
    }

    void Clear()
    {
        entries.clear();
        positions = {};
        indexed = 0;
        alive = 0;
    }
};

WaitingList& Waiting()
{
    static WaitingList waiting;
    return waiting;
}

// The entries of the pass that is running, so that a component deleted meanwhile is not called.
WaitingList* runningPass = nullptr;

}  // namespace

const Array<Component*>& PendingBeginPlay() { return Waiting().entries; }

void AddPendingBeginPlay(Component* c) { Waiting().Add(c); }

void ClearPendingBeginPlay() { Waiting().Clear(); }

void RunBeginPlayPass()
{
    // A BeginPlay that clears the level must not free the component it runs in.
    WorldWalk walk;
    WaitingList pass = std::move(Waiting());
    Waiting().Clear();
    runningPass = &pass;
    for (std::size_t i = 0; i < pass.entries.size(); ++i)
        if (pass.entries[i] != nullptr)
            pass.entries[i]->BeginPlay();
    runningPass = nullptr;
}

void ForgetPendingBeginPlay(Component* c)
{
    Waiting().Forget(c);
    if (runningPass != nullptr)
        runningPass->Forget(c);
}

}  // namespace Orvax
