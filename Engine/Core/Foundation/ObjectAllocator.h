#pragma once
// A block pool: pages of equal-sized blocks, each with a small header whose last byte says whether the
// block is handed out, and a free list threaded through the free blocks. Main thread only, no locking.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

namespace Orvax {

class object_allocator {
public:
    struct oa_config {
        std::uint32_t objects_per_page = 64;
        std::uint32_t max_pages = 65535;  ///< 0 means no limit
        std::uint64_t header_size = 1;    ///< the last header byte is the block's allocated flag
        std::uint32_t alignment = 8;      ///< 2 or more: the paddings below are computed
        std::uint32_t left_alignment = 0;
        std::uint32_t inter_alignment = 0;
    };

    class oa_exception : public std::exception {
    public:
        enum { E_NO_MEMORY = 0, E_NO_PAGES = 1 };

        oa_exception(int code, std::string message) : mCode(code), mMessage(std::move(message)) {}
        virtual ~oa_exception() = default;
        virtual const char* what() const noexcept override { return mMessage.c_str(); }
        int code() const { return mCode; }

    private:
        int mCode;
        std::string mMessage;
    };

    object_allocator(std::size_t object_size, const oa_config& config);
    ~object_allocator();
    object_allocator(const object_allocator&) = delete;
    object_allocator& operator=(const object_allocator&) = delete;

    /// One block; the label is accepted for callers that name their allocations and ignored.
    void* allocate(const char* label = nullptr);
    /// p goes back to the head of the free list. p must come from this pool and be allocated.
    void deallocate(void* p);
    /// Releases every page whose blocks are all free; answers how many.
    unsigned free_empty_pages();

    const oa_config& config() const { return mConfig; }
    std::size_t object_size() const { return mObjectSize; }
    std::size_t page_size() const { return mPageSize; }
    unsigned free_objects() const { return mFreeObjects; }
    unsigned pages_in_use() const { return mPagesInUse; }
    /// Whether p lies inside one of the pool's pages.
    bool owns(const void* p) const;

private:
    struct link {
        link* next;
    };

    void allocate_new_page_();
    unsigned char* block_object_(unsigned char* page, std::size_t index) const;
    bool page_is_empty_(unsigned char* page) const;
    void unlink_free_blocks_in_(unsigned char* page);
    static unsigned char& allocated_flag_(void* object) { return static_cast<unsigned char*>(object)[-1]; }

    oa_config mConfig;
    std::size_t mObjectSize;
    std::size_t mPageSize = 0;
    unsigned mFreeObjects = 0;
    unsigned mPagesInUse = 0;
    link* mPageList = nullptr;
    link* mFreeList = nullptr;
};

}  // namespace Orvax
