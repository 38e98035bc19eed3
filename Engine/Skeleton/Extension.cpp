/*
 * Reads files through Orvax::ReadRegularFile and supplies the weak extension factory.
 */
#include "Skeleton/Extension.h"

#include "Core/Foundation/RegularFile.h"

namespace spine {

bool SpineExtension::readFile(const String& path, String& outContents)
{
    Orvax::RegularFile file = Orvax::ReadRegularFile(path, 256 * Orvax::kMegabyte);
    // Overwritten even when the read fails; the returned flag decides.
    outContents = std::move(file.bytes);
    return file.Read();
}

__attribute__((weak)) SpineExtension* getDefaultExtension() { return new DefaultSpineExtension(); }

}  // namespace spine
