#include "Assets/SizeText.h"

#include <cmath>
#include <sstream>

namespace Orvax::Assets {

std::string SizeText(std::uint64_t bytes)
{
    static const char* const units[] = {"B", "KB", "MB", "GB"};
    std::uint64_t value = bytes;
    std::uint64_t remainder = 0;
    std::size_t unit = 0;
    // Stops at GB: larger files still print in GB rather than running off the unit table.
    while (value >= 1024 && unit + 1 < std::size(units)) {
        ++unit;
        remainder = value % 1024;
        value /= 1024;
    }
    const double shown = std::floor((static_cast<double>(value) + remainder / 1024.0) * 100.0 + 0.5) / 100.0;
    std::ostringstream text;
    text << shown << ' ' << units[unit];
    return text.str();
}

}  // namespace Orvax::Assets
