#include "Core/Foundation/JsonFile.h"

#include <fstream>

namespace Orvax {

JsonFile ReadJsonFile(const std::filesystem::path& file)
{
    JsonFile result;
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
        result.problem = "cannot be opened";
        return result;
    }
    result.opened = true;
    try {
        result.document = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& error) {
        result.problem = error.what();
    }
    return result;
}

}  // namespace Orvax
