/*
 * Carves heap pages into equal blocks and serves them from one last-in, first-out free list that
 * spans all pages. A page holds the link to the next page, the left padding, then header and
 * object for each block, with padding between blocks. The constructor fixes this layout and makes
 * the first page; allocate adds another when no block is free. Pages go back through
 * free_empty_pages or the destructor.
 */
#include "Core/Foundation/ObjectAllocator.h"

#include <cstring>
#include <new>

namespace Orvax {

namespace {
constexpr std::size_t kPageLinkSize = sizeof(void*);
}

object_allocator::object_allocator(std::size_t object_size, const oa_config& config)
    : mConfig(config), mObjectSize(object_size)
{
    // A free block stores the next free block in its object area.
    if (mObjectSize < sizeof(link))
        mObjectSize = sizeof(link);
    // Pads so that each object starts on a multiple of alignment from the page start. With
    // alignment 8, a 1-byte header, 16-byte objects and 8-byte pointers, 17 % 8 = 1 gives 7 bytes
    // between blocks, and (1 + 8) % 8 = 1 gives 7 on the left. The first object then sits at 8 + 7
    // + 1 = 16 and the next at 40.
    if (mConfig.alignment >= 2) {
        // A remainder of 0 still gives a full alignment of padding.
        mConfig.inter_alignment =
            mConfig.alignment - static_cast<std::uint32_t>((mObjectSize + mConfig.header_size) % mConfig.alignment);
        mConfig.left_alignment =
            mConfig.alignment - static_cast<std::uint32_t>((mConfig.header_size + kPageLinkSize) % mConfig.alignment);
    }
    // The last block has no padding after it, hence objects_per_page - 1. The 16-byte example with
    // 64 blocks takes 17 * 64 + 7 + 7 * 63 + 8 = 1544 bytes.
    mPageSize = (mObjectSize + mConfig.header_size) * mConfig.objects_per_page + mConfig.left_alignment +
                std::size_t(mConfig.inter_alignment) * (mConfig.objects_per_page - 1) + kPageLinkSize;
    allocate_new_page_();
}

// Releases the pages whole, including blocks still handed out, and runs no destructor for objects
// living in them.
object_allocator::~object_allocator()
{
    while (mPageList != nullptr) {
        link* next = mPageList->next;
        ::operator delete(static_cast<void*>(mPageList));
        mPageList = next;
    }
}

// Gives the address of the object, not of its header; the header lies in the header_size bytes
// just below.
unsigned char* object_allocator::block_object_(unsigned char* page, std::size_t index) const
{
    std::size_t stride = mConfig.header_size + mObjectSize + mConfig.inter_alignment;
    return page + kPageLinkSize + mConfig.left_alignment + index * stride + mConfig.header_size;
}

void object_allocator::allocate_new_page_()
{
    ++mPagesInUse;
    // The nothrow form returns null on failure, so the count can be undone and the pool's own
    // exception thrown.
    unsigned char* page = static_cast<unsigned char*>(::operator new(mPageSize, std::nothrow));
    if (page == nullptr) {
        --mPagesInUse;
        throw oa_exception(oa_exception::E_NO_MEMORY, "Keyword new raised an Exception");
    }
    // Fresh memory has arbitrary content, and page_is_empty_ reads these flags, so every block
    // must start out marked free.
    for (std::size_t i = 0; i < mConfig.objects_per_page; ++i)
        std::memset(block_object_(page, i) - mConfig.header_size, 0, mConfig.header_size);

    link* pageLink = reinterpret_cast<link*>(page);
    pageLink->next = mPageList;
    mPageList = pageLink;

    // Pushed in index order, so the page's last block is handed out first.
    for (std::size_t i = 0; i < mConfig.objects_per_page; ++i) {
        link* block = reinterpret_cast<link*>(block_object_(page, i));
        block->next = mFreeList;
        mFreeList = block;
    }
    mFreeObjects += mConfig.objects_per_page;
}

void* object_allocator::allocate(const char*)
{
    if (mFreeObjects == 0 || mFreeList == nullptr) {
        // Thrown before anything changes, so the pool stays usable and a later deallocate makes
        // allocation possible again.
        if (mConfig.max_pages != 0 && mPagesInUse >= mConfig.max_pages)
            throw oa_exception(oa_exception::E_NO_PAGES, "No more free objects on page");
        allocate_new_page_();
    }
    link* block = mFreeList;
    mFreeList = block->next;
    // The flag lies in the header, outside the object area that held the link. The block is not
    // cleared, so its first bytes still contain the old free-list pointer.
    allocated_flag_(block) = 1;
    --mFreeObjects;
    return block;
}

// Writes the free-list link over the start of the block, so the object in it must already be
// destroyed.
void object_allocator::deallocate(void* p)
{
    link* block = static_cast<link*>(p);
    allocated_flag_(block) = 0;
    block->next = mFreeList;
    mFreeList = block;
    ++mFreeObjects;
}

bool object_allocator::page_is_empty_(unsigned char* page) const
{
    for (std::size_t i = 0; i < mConfig.objects_per_page; ++i)
        if (allocated_flag_(block_object_(page, i)) != 0)
            return false;
    return true;
}

// Walks the whole free list, because blocks of different pages are mixed in it. slot points at the
// link that leads to the current block, so the head and later blocks are removed the same way.
void object_allocator::unlink_free_blocks_in_(unsigned char* page)
{
    link** slot = &mFreeList;
    while (*slot != nullptr) {
        unsigned char* address = reinterpret_cast<unsigned char*>(*slot);
        if (address >= page && address < page + mPageSize)
            *slot = (*slot)->next;
        else
            slot = &(*slot)->next;
    }
}

unsigned object_allocator::free_empty_pages()
{
    unsigned released = 0;
    link** slot = &mPageList;
    while (*slot != nullptr) {
        unsigned char* page = reinterpret_cast<unsigned char*>(*slot);
        if (!page_is_empty_(page)) {
            slot = &(*slot)->next;
            continue;
        }
        *slot = (*slot)->next;
        // Must come before the page is released, or the free list would keep pointing into it.
        unlink_free_blocks_in_(page);
        // In an empty page every block is on the free list, so the count drops by exactly one
        // page's worth.
        mFreeObjects -= mConfig.objects_per_page;
        ::operator delete(static_cast<void*>(page));
        ++released;
    }
    mPagesInUse -= released;
    return released;
}

// Tests whole pages, so addresses in headers, padding and free blocks also count as owned.
bool object_allocator::owns(const void* p) const
{
    const unsigned char* address = static_cast<const unsigned char*>(p);
    for (link* page = mPageList; page != nullptr; page = page->next) {
        const unsigned char* start = reinterpret_cast<const unsigned char*>(page);
        if (address >= start && address < start + mPageSize)
            return true;
    }
    return false;
}

}  // namespace Orvax
