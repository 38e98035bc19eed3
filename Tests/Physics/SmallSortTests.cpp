#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include "Physics/Internal/SmallSort.h"

using Orvax::Physics::kSmallSortRoom;
using Orvax::Physics::SortSmallAscending;

namespace {
constexpr int kGuard = -7;

// Values at `count` places, then the sort's room, then guards that must stay untouched.
std::vector<int> Sorted(std::vector<int> values)
{
    const std::size_t count = values.size();
    values.resize(count + kSmallSortRoom + 4, kGuard);
    SortSmallAscending(values.data(), count);
    for (std::size_t k = count + kSmallSortRoom; k < values.size(); ++k)
        EXPECT_EQ(values[k], kGuard) << "written past the room at " << k << " for " << count;
    values.resize(count);
    return values;
}
}  // namespace

// Every length through each way of sorting (up to 8, up to 16, two halves merged with a short
// or a full second half, and longer), with values spread, crowded with repeats, or near the
// largest int that pads the networks.
TEST(SmallSort, OrdersEveryLengthLikeStdSort)
{
    std::mt19937 random(16);
    struct Spread {
        const char* name;
        int low, high;
    };
    const Spread spreads[] = {
        {"spread", 0, 5000},
        {"repeats", 0, 3},
        {"near the largest", std::numeric_limits<int>::max() - 40, std::numeric_limits<int>::max() - 1},
    };
    for (const Spread& spread : spreads) {
        std::uniform_int_distribution<int> value(spread.low, spread.high);
        for (std::size_t count = 0; count <= 40; ++count) {
            for (int round = 0; round < 50; ++round) {
                std::vector<int> values(count);
                for (int& v : values)
                    v = value(random);
                std::vector<int> expected = values;
                std::sort(expected.begin(), expected.end());
                ASSERT_EQ(Sorted(values), expected) << spread.name << ", " << count << " values";
            }
        }
    }
}

// Already ascending and descending input: the order a walk of cells may give.
TEST(SmallSort, OrdersAscendingAndDescendingRuns)
{
    for (std::size_t count = 0; count <= 40; ++count) {
        std::vector<int> up(count), down(count);
        for (std::size_t k = 0; k < count; ++k) {
            up[k] = static_cast<int>(3 * k);
            down[k] = static_cast<int>(3 * (count - k));
        }
        std::vector<int> expectedDown = down;
        std::sort(expectedDown.begin(), expectedDown.end());
        EXPECT_EQ(Sorted(up), up) << count;
        EXPECT_EQ(Sorted(down), expectedDown) << count;
    }
}
