// The engine's JSON reader against the library's parser: any text must give both the same document (with
// the same kinds of number) or both the same error.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "../Support/JsonReaderAgreement.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!OrvaxTest::ReaderDisagreement(std::string_view(reinterpret_cast<const char*>(data), size)).empty())
        std::abort();
    return 0;
}
