#include "Assets/AssetLog.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "Core/Foundation/ConsoleD.h"

namespace Orvax::Assets {

void LogAssetProblem(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list sizing;
    va_copy(sizing, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    std::vector<char> line(static_cast<std::size_t>(length > 0 ? length : 0) + 1);
    std::vsnprintf(line.data(), line.size(), format, arguments);
    va_end(arguments);
    // The console has its own directives; the line is already formatted.
    Console::ConsoleD::GetInstance().Log("%s", line.data());
}

}  // namespace Orvax::Assets
