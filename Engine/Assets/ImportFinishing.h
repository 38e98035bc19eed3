#pragma once
// The last step every record-producing importer shares: kind, size text and last-write time.
#include "Assets/IResource.h"

namespace Orvax::Assets {

/// Sets mType = kind, mSize = the file's size text ("0 B" when it has none), mLastWrite = its time.
void FinishImport(IResource& record, const char* kind, const char* path);

}  // namespace Orvax::Assets
