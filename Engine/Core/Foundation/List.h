/*
 * Keeps separately allocated nodes chained by next, with a pointer to the last one so that
 * push_back takes constant time. Iterators are bare node pointers, and the end is null. mFirst and
 * mLast are both null when the list is empty, and push_back and clear rely on that.
 */
#pragma once
// The engine's singly linked list: push at the end, walk from the first node. Query results of World use it.
#include <cstddef>
#include <iterator>
#include <new>
#include <utility>

#include "Core/Foundation/Allocator.h"

namespace Orvax {

template <typename T>
struct Node {
    Node* next = nullptr;
    T value;
};

template <typename T, typename Alloc = allocator<Node<T>>>
class List {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = T*;
        using reference = T&;

        // The default null node makes an end iterator, which must not be dereferenced or advanced.
        explicit Iterator(Node<T>* node = nullptr) : mNode(node) {}
        T& operator*() const { return mNode->value; }
        T* operator->() const { return &mNode->value; }
        Iterator& operator++()
        {
            mNode = mNode->next;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            mNode = mNode->next;
            return before;
        }
        bool operator==(const Iterator& other) const { return mNode == other.mNode; }

    private:
        Node<T>* mNode;
    };

    List() = default;
    // Builds new nodes in the same order, so the two lists share none.
    List(const List& other)
    {
        for (const T& value : other)
            push_back(value);
    }
    List(List&& other) noexcept
        : mFirst(std::exchange(other.mFirst, nullptr)),
          mLast(std::exchange(other.mLast, nullptr)),
          mCount(std::exchange(other.mCount, 0))
    {}
    ~List() { clear(); }

    // Taking other by value makes the copy or move before anything here changes. After the swap
    // the parameter holds the old nodes and frees them on return, so assigning a list to itself
    // also works.
    List& operator=(List other) noexcept
    {
        std::swap(mFirst, other.mFirst);
        std::swap(mLast, other.mLast);
        std::swap(mCount, other.mCount);
        return *this;
    }

    void push_back(const T& value)
    {
        Node<T>* node = mAllocator.allocate(1);
        // allocate gives raw storage, so the node is constructed in place; clear mirrors this with
        // an explicit destructor call before deallocate.
        new (node) Node<T>{nullptr, value};
        if (mLast != nullptr)
            mLast->next = node;
        else
            mFirst = node;
        // Moved only after the old last node has been linked to the new one; otherwise the chain
        // would break.
        mLast = node;
        ++mCount;
    }

    std::size_t size() const { return mCount; }
    bool empty() const { return mCount == 0; }
    Node<T>* first() const { return mFirst; }

    Iterator begin() const { return Iterator(mFirst); }
    Iterator end() const { return Iterator(nullptr); }

    /// Releases every node.
    void clear()
    {
        while (mFirst != nullptr) {
            // Read before the node is destroyed, as the link goes away with it.
            Node<T>* next = mFirst->next;
            mFirst->~Node<T>();
            mAllocator.deallocate(mFirst, 1);
            mFirst = next;
        }
        // Without this reset the next push_back would write its link into a released node.
        mLast = nullptr;
        mCount = 0;
    }

private:
    Node<T>* mFirst = nullptr;
    Node<T>* mLast = nullptr;
    std::size_t mCount = 0;
    [[no_unique_address]] Alloc mAllocator;
};

}  // namespace Orvax
