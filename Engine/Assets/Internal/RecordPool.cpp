#include "Assets/Internal/RecordPool.h"

#include "Core/Foundation/PageAllocator.h"

namespace Orvax::Assets {

namespace {

// One allocator for all records, so its count of releases (which trims the pool) is shared.
PageAllocator<IResource>& Records()
{
    static PageAllocator<IResource> allocator;
    return allocator;
}

}  // namespace

void* AllocateRecordBlock() { return Records().allocate(1); }

void FreeRecordBlock(void* block) { Records().deallocate(static_cast<IResource*>(block), 1); }

}  // namespace Orvax::Assets
