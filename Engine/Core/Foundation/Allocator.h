/*
 * Minimal standard-style allocator over malloc and free, holding no state of its own.
 */
#pragma once
// The C-heap allocator behind the engine's own containers (Array, List).
#include <cstddef>
#include <cstdlib>
#include <new>

namespace Orvax {

template <typename T>
struct allocator {
    using value_type = T;

    allocator() = default;
    template <typename U>
    allocator(const allocator<U>&) noexcept
    {}

    T* allocate(std::size_t count)
    {
        void* memory = std::malloc(count * sizeof(T));
        // malloc may return null for zero bytes, which is no failure, so only a non-zero count
        // throws.
        if (memory == nullptr && count != 0)
            throw std::bad_alloc();
        return static_cast<T*>(memory);
    }

    void deallocate(T* memory, std::size_t = 0) noexcept { std::free(memory); }

    template <typename U>
    bool operator==(const allocator<U>&) const noexcept
    {
        // Equal because memory from one instance can be freed by another.
        return true;
    }
};

}  // namespace Orvax
