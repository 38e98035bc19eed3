/*
 * Every reader goes through EnvText, so an empty variable counts as unset throughout.
 */
#include "Platform/Environment.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace Orvax::Platform {

std::optional<std::string> EnvText(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::string(value);
}

bool EnvFlag(const char* name)
{
    auto text = EnvText(name);
    if (!text)
        return false;
    std::string lower = *text;
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF, which plain char can produce.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == "1" || lower == "true" || lower == "yes" || lower == "on";
}

std::optional<std::uint64_t> EnvCount(const char* name)
{
    auto text = EnvText(name);
    if (!text)
        return std::nullopt;
    std::uint64_t value = 0;
    const char* end = text->data() + text->size();
    auto [last, error] = std::from_chars(text->data(), end, value);
    // The whole text must be digits that fit in 64 bits. "60" gives 60, while "60s" stops early,
    // "-1" does not parse and an overlong number reports a range error.
    if (error != std::errc() || last != end)
        return std::nullopt;
    return value;
}

bool IsHeadless() { return EnvFlag("ORVAX_HEADLESS"); }

}  // namespace Orvax::Platform
