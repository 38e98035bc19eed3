#include "Core/Internal/PendingBeginPlay.h"

#include <cstddef>
#include <unordered_map>
#include <utility>

#include "Core/Component.h"
#include "Core/World.h"

namespace Orvax {

namespace {

// The entries in attachment order and where each component stands, so that deleting a component (a
// level clear deletes thousands that never began play) finds its entries without scanning the list.
struct WaitingList {
    Array<Component*> entries;
    std::unordered_multimap<Component*, std::size_t> positions;
    std::size_t alive = 0;

    void Add(Component* c)
    {
        positions.emplace(c, entries.size());
        entries.push_back(c);
        ++alive;
    }

    void Forget(Component* c)
    {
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

    void Clear()
    {
        entries.clear();
        positions = {};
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
