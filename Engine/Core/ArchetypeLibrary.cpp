/*
 * Creates archetypes in pooled memory and holds the kept ones as raw pointers until they are
 * released or handed over. Create and Discard must be paired, since the memory belongs to the pool
 * and not to the global heap.
 */
#include "Core/ArchetypeLibrary.h"

#include <cstring>
#include <new>

#include "Core/Archetype.h"
#include "Core/Foundation/PageAllocator.h"

namespace Orvax {

namespace {

// One allocator for every archetype, so its release count (and with it the pool's trimming) accumulates.
PageAllocator<Archetype>& ArchetypePool()
{
    static PageAllocator<Archetype> pool;
    return pool;
}

}  // namespace

ArchetypeLibrary& ArchetypeLibrary::GetInstance()
{
    static ArchetypeLibrary library;
    return library;
}

Archetype* ArchetypeLibrary::Create()
{
    PageAllocator<Archetype>& pool = ArchetypePool();
    Archetype* a = pool.allocate(1);
    try {
        return new (a) Archetype();
    } catch (...) {
        // The constructor threw, so there is no object to destroy and only the raw memory goes
        // back.
        pool.deallocate(a, 1);
        throw;
    }
}

void ArchetypeLibrary::Discard(Archetype* a)
{
    if (a == nullptr)
        return;
    a->~Archetype();
    ArchetypePool().deallocate(a, 1);
}

void ArchetypeLibrary::Keep(Archetype* a)
{
    if (a != nullptr)
        mArchetypes.push_back(a);
}

void ArchetypeLibrary::ReleaseAll()
{
    // TakeAll empties the member list before the first Discard, so the library never lists an
    // archetype that is already destroyed.
    for (Archetype* a : TakeAll())
        Discard(a);
}

std::vector<Archetype*> ArchetypeLibrary::TakeAll()
{
    std::vector<Archetype*> kept;
    kept.swap(mArchetypes);
    return kept;
}

Archetype* ArchetypeLibrary::GetByName(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (Archetype* a : mArchetypes)
        if (std::strcmp(a->GetName(), name) == 0)
            return a;
    return nullptr;
}

}  // namespace Orvax
