#include "Assets/RecordPool.h"

#include <vector>

namespace Orvax::Assets {

namespace {

// Free blocks are kept for reuse; a level change frees and re-creates many records at once.
struct RecordBlocks {
    std::vector<void*> free;
    ~RecordBlocks()
    {
        for (void* block : free)
            ::operator delete(block);
    }
};

RecordBlocks& Blocks()
{
    static RecordBlocks blocks;
    return blocks;
}

}  // namespace

void* AllocateRecordBlock()
{
    RecordBlocks& blocks = Blocks();
    if (blocks.free.empty())
        return ::operator new(sizeof(IResource));
    void* block = blocks.free.back();
    blocks.free.pop_back();
    return block;
}

void FreeRecordBlock(void* block)
{
    Blocks().free.push_back(block);
}

}  // namespace Orvax::Assets
