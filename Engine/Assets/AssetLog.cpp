#include "Assets/AssetLog.h"

#include <cstdarg>
#include <cstdio>

namespace Orvax::Assets {

void LogAssetProblem(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
}

}  // namespace Orvax::Assets
