/*
 * Converts an asset key to a system path just before the capped read.
 */
#include "Graphics/GraphicsFiles.h"

#include "Platform/FileSystemPath.h"

namespace Orvax::Graphics {

RegularFile ReadGraphicsFile(const std::string& key, std::size_t cap)
{
    return ReadRegularFile(Platform::ToSystemPath(key), cap);
}

}  // namespace Orvax::Graphics
