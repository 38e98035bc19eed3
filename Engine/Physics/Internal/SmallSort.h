#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace Orvax::Physics {
// Ascending order for the short lists of slots a search finds. Those come in the order of the
// cells walked, which no branch can guess: up to 16 go through a fixed network of
// compare-exchanges (minimum and maximum, without branching; a shorter one up to four), up to
// 32 by two such and a merge, more by std::sort. The values lie from 0 to below the largest int (which pads), and
// the list has room for kSmallSortRoom entries past `count`, which are scratch.
constexpr std::size_t kSmallSortRoom = 16;

namespace SmallSortDetail {
struct Pair {
    std::uint8_t low, high;
};

// Batcher's odd-even merge network for 16, ordered so that its first 19 sort 0..7 alone, the
// next 19 sort 8..15, and the rest merge the two.
inline constexpr std::array<Pair, 63> kNetwork16{{
    {0, 1},   {2, 3},   {4, 5},   {6, 7},   {0, 2},   {1, 3},   {4, 6},   {5, 7},   {1, 2},   {5, 6},   {0, 4},
    {1, 5},   {2, 6},   {3, 7},   {2, 4},   {3, 5},   {1, 2},   {3, 4},   {5, 6},   {8, 9},   {10, 11}, {12, 13},
    {14, 15}, {8, 10},  {9, 11},  {12, 14}, {13, 15}, {9, 10},  {13, 14}, {8, 12},  {9, 13},  {10, 14}, {11, 15},
    {10, 12}, {11, 13}, {9, 10},  {11, 12}, {13, 14}, {0, 8},   {1, 9},   {2, 10},  {3, 11},  {4, 12},  {5, 13},
    {6, 14},  {7, 15},  {4, 8},   {5, 9},   {6, 10},  {7, 11},  {2, 4},   {3, 5},   {6, 8},   {7, 9},   {10, 12},
    {11, 13}, {1, 2},   {3, 4},   {5, 6},   {7, 8},   {9, 10},  {11, 12}, {13, 14},
}};

// For up to four, the count a search finds most often.
inline constexpr std::array<Pair, 5> kNetwork4{{{0, 1}, {2, 3}, {0, 2}, {1, 3}, {1, 2}}};

// The compiler turns std::min and std::max into branches here, which the network's data
// mispredicts half the time; conditional moves do without.
inline void Exchange(int& low, int& high)
{
#if defined(__x86_64__) || defined(__i386__)
    int held;
    asm("cmpl %[high], %[low]\n\t"
        "movl %[low], %[held]\n\t"
        "cmovg %[high], %[low]\n\t"
        "cmovg %[held], %[high]"
        : [low] "+r"(low), [high] "+r"(high), [held] "=&r"(held)
        :
        : "cc");
#else
    // The difference of two non-negative ints cannot overflow, and its sign picks.
    const int d = high - low;
    const int lower = d & (d >> 31);  // high - low when high is the smaller, else 0
    low += lower;
    high -= lower;
#endif
}

template <std::size_t Exchanges, const auto& Network = kNetwork16>
inline void RunNetwork(int* v)
{
#pragma GCC unroll 64
    for (std::size_t k = 0; k < Exchanges; ++k)
        Exchange(v[Network[k].low], v[Network[k].high]);
}

// Entries past the count are filled with the largest int, which the network leaves at the end.
template <std::size_t Exchanges, const auto& Network = kNetwork16>
inline void SortByNetwork(int* v, std::size_t count)
{
    std::fill_n(v + count, kSmallSortRoom, std::numeric_limits<int>::max());
    RunNetwork<Exchanges, Network>(v);
}

// More than 16 and up to 32: each half by the network (the second by its first part when it
// holds no more than 8), then merged in place without branching (the first half copied out; a
// write never passes what is left of the second).
inline void SortByNetworksAndMerge(int* v, std::size_t count)
{
    std::fill_n(v + count, kSmallSortRoom, std::numeric_limits<int>::max());
    RunNetwork<kNetwork16.size()>(v);
    if (count <= kSmallSortRoom + kSmallSortRoom / 2)
        RunNetwork<19>(v + kSmallSortRoom);
    else
        RunNetwork<kNetwork16.size()>(v + kSmallSortRoom);
    int first[kSmallSortRoom + 1];
    std::copy_n(v, kSmallSortRoom, first);
    first[kSmallSortRoom] = std::numeric_limits<int>::max();
    const int* second = v + kSmallSortRoom;  // ends in the fill
    std::size_t i = 0, j = 0;
    for (std::size_t k = 0; k < count; ++k) {
        int low = first[i], high = second[j];
        Exchange(low, high);
        v[k] = low;
        const std::size_t tookFirst = low == first[i];
        i += tookFirst;
        j += 1 - tookFirst;
    }
}
}  // namespace SmallSortDetail

inline void SortSmallAscending(int* v, std::size_t count)
{
    if (count <= 4)
        SmallSortDetail::SortByNetwork<5, SmallSortDetail::kNetwork4>(v, count);
    else if (count <= kSmallSortRoom / 2)
        SmallSortDetail::SortByNetwork<19>(v, count);
    else if (count <= kSmallSortRoom)
        SmallSortDetail::SortByNetwork<63>(v, count);
    else if (count <= 2 * kSmallSortRoom)
        SmallSortDetail::SortByNetworksAndMerge(v, count);
    else
        std::sort(v, v + count);
}
}  // namespace Orvax::Physics
