/*
 * Wraps the variadic arguments in a va_list and forwards them to the console singleton under the
 * label "Assets".
 */
#include "Assets/AssetLog.h"

#include <cstdarg>

#include "Core/Foundation/ConsoleD.h"

namespace Orvax::Assets {

void LogAssetProblem(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    Console::ConsoleD::GetInstance().LogFromList("Assets", format, arguments);
    va_end(arguments);
}

}  // namespace Orvax::Assets
