#include "Graphics/GraphicsFiles.h"

#include <fstream>
#include <iterator>

#include "Platform/FileSystemPath.h"

namespace Orvax::Graphics {

namespace {

template <typename Container>
bool ReadInto(const std::string& key, Container& out)
{
    std::ifstream file(Platform::ToSystemPath(key), std::ios::binary);
    if (!file)
        return false;
    out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

bool ReadFileBytes(const std::string& key, std::vector<unsigned char>& bytes) { return ReadInto(key, bytes); }

bool ReadFileText(const std::string& key, std::string& text) { return ReadInto(key, text); }

}  // namespace Orvax::Graphics
