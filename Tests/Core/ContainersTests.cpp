/*
 * Checks the block pool, the allocator built on it and the two containers, with exact sizes and
 * counts. The pool tests follow blocks from page to free list and back, and show when a page is
 * added or released. The container tests cover growth, order and copying.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Core/Foundation/Array.h"
#include "Core/Foundation/List.h"
#include "Core/Foundation/ObjectAllocator.h"
#include "Core/Foundation/PageAllocator.h"

using namespace Orvax;

namespace {
// With the one-byte header a block takes 25 bytes, so the pool has to pad it to 32 to keep the
// next one aligned to 8.
struct Block24 {
    char bytes[24];
};
}  // namespace

TEST(ObjectAllocator, NewPoolHasOnePageAndHandsOutItsLastBlockFirst)
{
    object_allocator pool(sizeof(Block24), object_allocator::oa_config{});
    EXPECT_EQ(pool.pages_in_use(), 1u);
    EXPECT_EQ(pool.free_objects(), 64u);
    // 24 + 1 header + 7 inter padding per block, 7 left padding, 8 for the page link.
    EXPECT_EQ(pool.page_size(), std::size_t(25 * 64 + 7 + 7 * 63 + 8));

    auto* first = static_cast<unsigned char*>(pool.allocate("first"));
    auto* second = static_cast<unsigned char*>(pool.allocate(nullptr));
    EXPECT_EQ(first - second, 32) << "blocks go out from the last one down";
    // The header is the single byte right before the block's data. It can still be read after the
    // release because the page stays with the pool.
    EXPECT_EQ(first[-1], 1) << "allocated flag in the header";
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % 8, 0u);
    pool.deallocate(first);
    EXPECT_EQ(first[-1], 0);
    // The free list works as a stack, so the block released last comes out first.
    EXPECT_EQ(pool.allocate(nullptr), first) << "a released block is the next one handed out";
}

TEST(ObjectAllocator, PageLimitAndAllocationFailureRaiseTheirCodes)
{
    object_allocator::oa_config onePage;
    onePage.max_pages = 1;
    object_allocator pool(8, onePage);
    // Uses up the 64 blocks of the only page allowed, so that the next request needs a second one.
    for (int i = 0; i < 64; ++i)
        pool.allocate(nullptr);
    try {
        pool.allocate(nullptr);
        FAIL() << "65th block from a one-page pool";
    } catch (const object_allocator::oa_exception& e) {
        EXPECT_EQ(e.code(), 1);
        EXPECT_STREQ(e.what(), "No more free objects on page");
    }

#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer ends the process on a 64-petabyte request instead of letting new throw";
#endif
    try {
        // 2^50 bytes times 64 blocks is 2^56 bytes, far more than new can deliver. The pool turns
        // that failure into its own exception with code 0, while the page limit has code 1.
        object_allocator huge(std::size_t(1) << 50, object_allocator::oa_config{});
        FAIL() << "a page of 64 petabytes was allocated";
    } catch (const object_allocator::oa_exception& e) {
        EXPECT_EQ(e.code(), 0);
        EXPECT_STREQ(e.what(), "Keyword new raised an Exception");
    }
}

TEST(PageAllocator, SecondPageOn65thAndTrimmingAtThe64thRelease)
{
    PageAllocator<Block24> alloc;
    // The pool is shared by type, so these counts hold only while nothing else in the process has
    // taken Block24 from it.
    object_allocator& pool = PoolFor<Block24>();
    std::vector<Block24*> blocks;
    for (int i = 0; i < 65; ++i)
        blocks.push_back(alloc.allocate(1));
    EXPECT_EQ(pool.pages_in_use(), 2u);

    // The first 64 blocks filled the first page; releasing them empties it, and the 64th release trims.
    for (int i = 0; i < 63; ++i)
        alloc.deallocate(blocks[i], 1);
    EXPECT_EQ(pool.pages_in_use(), 2u) << "no trimming before the 64th release";
    alloc.deallocate(blocks[63], 1);
    EXPECT_EQ(pool.pages_in_use(), 1u);
    // The page that stayed has 64 blocks, and one of them is the 65th block, which is still in
    // use.
    EXPECT_EQ(pool.free_objects(), 63u);
    // Every block still on the free list belongs to the page that stayed.
    for (int i = 0; i < 63; ++i) {
        // These 63 requests use up the free list. Had trimming left blocks of the released page on
        // it, one of them would come out here and fail the ownership check.
        Block24* again = alloc.allocate(1);
        EXPECT_TRUE(pool.owns(again));
        EXPECT_NE(again, blocks[0]);
    }
    EXPECT_EQ(pool.pages_in_use(), 1u);
}

TEST(Array, GrowsByDoublingRemovesInOrderAndCopiesToLength)
{
    Array<int> values;
    for (int v : {10, 20, 30, 40, 50})
        values.push_back(v);
    // Doubling goes through 1, 2 and 4 to 8 for five values. The copy below is sized to its four
    // remaining values instead.
    EXPECT_EQ(values.capacity(), 8u);
    EXPECT_TRUE(values.remove(20));
    EXPECT_FALSE(values.remove(99));
    EXPECT_EQ(std::vector<int>(values.begin(), values.end()), (std::vector<int>{10, 30, 40, 50}));
    EXPECT_EQ(values.capacity(), 8u) << "removal never shrinks";

    Array<int> copy = values;
    EXPECT_EQ(copy.capacity(), 4u);
    EXPECT_EQ(copy[3], 50);

    Array<std::string> texts;
    texts.push_back("a");
    // The new element must be copied before the old storage is released, or the source would be
    // gone.
    texts.push_back(texts[0]);  // the source lives in the storage that grows
    EXPECT_EQ(texts[1], "a");

    texts.reserve(5);
    EXPECT_EQ(texts.capacity(), 5u);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.end()), (std::vector<std::string>{"a", "a"}));
    texts.reserve(1);
    EXPECT_EQ(texts.capacity(), 5u) << "reserving never shrinks";
    // Two values are present, so the fourth push is the sixth value. It no longer fits into 5, and
    // the capacity doubles to 10.
    for (const char* more : {"b", "c", "d", "e"})
        texts.push_back(more);
    EXPECT_EQ(texts.capacity(), 10u) << "doubling goes on from the reserved size";
    EXPECT_EQ(texts[5], "e");
}

TEST(List, KeepsPushOrderAndCount)
{
    List<int> list;
    for (int v : {3, 1, 2})
        list.push_back(v);
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(std::vector<int>(list.begin(), list.end()), (std::vector<int>{3, 1, 2}));
    List<int> copy = list;
    // Clearing the original must not touch the copy, which has its own nodes.
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(copy.first()->value, 3);
}
