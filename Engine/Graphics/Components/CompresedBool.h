#pragma once
// A boolean carried in the lowest bit of one byte. The spelling is part of the exported interface.
#include <cstdint>

namespace Orvax {

struct compresed_bool {
    compresed_bool(bool on = false) : value(on ? 1u : 0u) {}
    operator bool() const { return value != 0; }

    std::uint8_t value : 1;
};

static_assert(sizeof(compresed_bool) == 1, "one byte");

}  // namespace Orvax
