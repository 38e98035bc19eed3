#include "Skeleton/Extension.h"

#include <fstream>
#include <sstream>

namespace spine {

bool SpineExtension::readFile(const String& path, String& outContents)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::stringstream buffer;
    buffer << file.rdbuf();
    outContents = buffer.str();
    return true;
}

__attribute__((weak)) SpineExtension* getDefaultExtension() { return new DefaultSpineExtension(); }

}  // namespace spine
