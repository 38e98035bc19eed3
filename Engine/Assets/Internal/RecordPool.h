#pragma once
// Resource records all have one size (TResource<T> adds no fields), so they come from one pool of
// record-sized blocks. Importers create records here and the resource manager returns them here.
#include <new>

#include "Assets/IResource.h"

namespace Orvax::Assets {

/// A block of the record pool, large enough for any TResource<T>.
void* AllocateRecordBlock();
/// Gives a block back to the pool (after the record in it was destroyed).
void FreeRecordBlock(void* block);

/// A new record of kind T, with mbUsed set and no payload.
template <typename T>
TResource<T>* CreateRecord()
{
    static_assert(sizeof(TResource<T>) == sizeof(IResource), "records must fit the record pool");
    return new (AllocateRecordBlock()) TResource<T>();
}

/// Destroys a record (never its payload) and returns its block.
inline void DestroyRecord(IResource* record)
{
    if (record == nullptr)
        return;
    record->~IResource();
    FreeRecordBlock(record);
}

}  // namespace Orvax::Assets
