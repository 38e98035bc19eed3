/*
 * Stamps a record with its kind, size and time, using the error_code overload of file_size so that
 * a missing file counts as 0 bytes instead of throwing.
 */
#include "Assets/ImportFinishing.h"

#include <filesystem>

#include "Assets/FilePath.h"
#include "Assets/SizeText.h"

namespace Orvax::Assets {

void FinishImport(IResource& record, const char* kind, const char* path)
{
    // Only the pointer is stored, so the kind text must outlive the record.
    record.mType = kind;
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(FilePath::Native(path), error);
    record.mSize = SizeText(error ? 0 : bytes);
    record.mLastWrite = FilePath(path).LastAccessTime();
}

}  // namespace Orvax::Assets
