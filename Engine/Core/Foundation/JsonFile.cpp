#include "Core/Foundation/JsonFile.h"

#include "Core/Foundation/JsonReader.h"
#include "Core/Foundation/RegularFile.h"

namespace Orvax {

namespace {

// Far above any level a person builds; a bigger file is more likely a mistake than a scene.
constexpr std::size_t kJsonFileCap = 512 * kMegabyte;

}  // namespace

JsonFile ReadJsonFile(const std::filesystem::path& file)
{
    JsonFile result;
    RegularFile read = ReadRegularFile(file, kJsonFileCap);
    result.opened = read.opened;
    if (!read.Read()) {
        result.problem = std::move(read.problem);
        return result;
    }
    try {
        result.document = ParseJson(read.bytes);
    } catch (const nlohmann::json::exception& error) {
        result.problem = error.what();
    }
    return result;
}

}  // namespace Orvax
