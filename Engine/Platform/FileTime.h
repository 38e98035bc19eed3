#pragma once
// Last-write times of files, for noticing that an asset changed on disk.
#include <cstdint>
#include <string>

namespace Orvax::Platform {

/// Last-write time in 100-nanosecond ticks since the Unix epoch; 0 when the file does not exist.
/// Either separator is accepted.
std::uint64_t GetFileWriteTime(const std::string& path);

}  // namespace Orvax::Platform
