#pragma once
// Parses JSON text into the library's document, the same document nlohmann::json::parse gives (the same
// values and the same kinds of number), in a fraction of its time. The library's lexer reads one character
// at a time through an adapter and copies every string and number into a buffer first: a level written
// with indentation is mostly whitespace, which this reader skips in place. Text it does not vouch for
// (any JSON error, numbers at the edge of their range, very deep nesting) is parsed by the library itself,
// so a file that is not JSON gets the library's own error, with its line and column.
#include <string_view>

#include <nlohmann/json.hpp>

namespace Orvax {

/// The document of the text; throws the library's parse_error (or out_of_range 406 for a number too large)
/// exactly as nlohmann::json::parse would.
nlohmann::json ParseJson(std::string_view text);

}  // namespace Orvax
