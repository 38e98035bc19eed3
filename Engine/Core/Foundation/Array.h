#pragma once
// The engine's growable sequence, used across the exported interface. Capacity doubles when full (0 becomes
// 1) and never shrinks until the array is released; a copy is sized exactly to the source's length.
#include <cstddef>
#include <new>
#include <utility>

#include "Core/Foundation/Allocator.h"

namespace Orvax {

template <typename T, typename Alloc = allocator<T>>
class Array {
public:
    Array() = default;
    Array(const Array& other) { CopyFrom(other); }
    Array(Array&& other) noexcept { Steal(other); }
    ~Array() { Release(); }

    Array& operator=(const Array& other)
    {
        if (this != &other) {
            Release();
            CopyFrom(other);
        }
        return *this;
    }

    Array& operator=(Array&& other) noexcept
    {
        if (this != &other) {
            Release();
            Steal(other);
        }
        return *this;
    }

    /// Unchecked index access.
    T& operator[](std::size_t i) { return mData[i]; }
    const T& operator[](std::size_t i) const { return mData[i]; }

    std::size_t size() const { return mLength; }
    std::size_t capacity() const { return mCapacity; }
    bool empty() const { return mLength == 0; }

    T* begin() { return mData; }
    T* end() { return mData + mLength; }
    const T* begin() const { return mData; }
    const T* end() const { return mData + mLength; }

    void push_back(const T& value)
    {
        if (mLength == mCapacity) {
            T copy(value);  // value may live inside the storage about to move
            Grow();
            new (mData + mLength) T(std::move(copy));
        } else {
            new (mData + mLength) T(value);
        }
        ++mLength;
    }

    /// Makes room for at least capacity elements, so that appending up to there allocates nothing.
    void reserve(std::size_t capacity)
    {
        if (capacity > mCapacity)
            MoveTo(capacity);
    }

    /// Removes the first element equal to value, keeping the order of the others. Answers whether one was found.
    bool remove(const T& value)
    {
        for (std::size_t i = 0; i < mLength; ++i) {
            if (mData[i] == value) {
                erase_at(i);
                return true;
            }
        }
        return false;
    }

    /// Removes the element at i, shifting the following ones down by one.
    void erase_at(std::size_t i)
    {
        for (std::size_t j = i; j + 1 < mLength; ++j)
            mData[j] = std::move(mData[j + 1]);
        --mLength;
        mData[mLength].~T();
    }

    bool contains(const T& value) const
    {
        for (std::size_t i = 0; i < mLength; ++i)
            if (mData[i] == value)
                return true;
        return false;
    }

    /// Destroys the elements and gives the storage back.
    void clear() { Release(); }

private:
    void Grow() { MoveTo(mCapacity == 0 ? 1 : mCapacity * 2); }

    void MoveTo(std::size_t capacity)
    {
        T* storage = mAllocator.allocate(capacity);
        for (std::size_t i = 0; i < mLength; ++i) {
            new (storage + i) T(std::move(mData[i]));
            mData[i].~T();
        }
        mAllocator.deallocate(mData, mCapacity);
        mData = storage;
        mCapacity = capacity;
    }

    void CopyFrom(const Array& other)
    {
        if (other.mLength == 0)
            return;
        mData = mAllocator.allocate(other.mLength);
        for (std::size_t i = 0; i < other.mLength; ++i)
            new (mData + i) T(other.mData[i]);
        mLength = mCapacity = other.mLength;
    }

    void Steal(Array& other)
    {
        mData = std::exchange(other.mData, nullptr);
        mLength = std::exchange(other.mLength, 0);
        mCapacity = std::exchange(other.mCapacity, 0);
    }

    void Release()
    {
        for (std::size_t i = 0; i < mLength; ++i)
            mData[i].~T();
        if (mData != nullptr)
            mAllocator.deallocate(mData, mCapacity);
        mData = nullptr;
        mLength = mCapacity = 0;
    }

    T* mData = nullptr;
    std::size_t mLength = 0;
    std::size_t mCapacity = 0;
    [[no_unique_address]] Alloc mAllocator;
};

}  // namespace Orvax
