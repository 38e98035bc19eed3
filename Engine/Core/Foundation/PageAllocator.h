#pragma once
// A standard-library allocator drawing single blocks from one shared pool per value type, trimming that
// pool's empty pages after every 64 releases. Node containers (maps of pending removals, registries) use it.
#include <cstddef>
#include <memory>

#include "Core/Foundation/ObjectAllocator.h"

namespace Orvax {

/// The pool of every PageAllocator<T> in the program for this T; created on first use. It is never
/// destroyed: containers with static storage may still release nodes into it while the process exits.
template <typename T>
object_allocator& PoolFor()
{
    static object_allocator* pool = new object_allocator(sizeof(T), object_allocator::oa_config{});
    return *pool;
}

template <typename T>
class PageAllocator {
public:
    using value_type = T;
    static constexpr unsigned kReleasesPerTrim = 64;

    PageAllocator() = default;
    template <typename U>
    PageAllocator(const PageAllocator<U>&) noexcept
    {}

    T* allocate(std::size_t count)
    {
        // Only single nodes are pooled; a run of several (never asked for by node containers) uses the heap.
        if (count != 1)
            return std::allocator<T>().allocate(count);
        return static_cast<T*>(PoolFor<T>().allocate());
    }

    void deallocate(T* p, std::size_t count)
    {
        if (count != 1) {
            std::allocator<T>().deallocate(p, count);
            return;
        }
        PoolFor<T>().deallocate(p);
        if (++mReleases == kReleasesPerTrim) {
            PoolFor<T>().free_empty_pages();
            mReleases = 0;
        }
    }

    template <typename U>
    bool operator==(const PageAllocator<U>&) const noexcept
    {
        return true;
    }

private:
    unsigned mReleases = 0;
};

}  // namespace Orvax
