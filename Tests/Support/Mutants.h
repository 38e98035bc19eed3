#pragma once
// Deterministic mutants of a file's bytes: for JSON, every value deleted and replaced by each other JSON
// type, and the text cut short; for binary files, cuts and flipped header bytes.
#include <string>
#include <vector>

namespace OrvaxTest {

struct Mutant {
    std::string what;  // how it differs from the original, for the failure message
    std::string bytes;
};

std::string ReadBytes(const std::string& path);

/// The text cut at a handful of offsets spread over its length (empty and one byte short included).
std::vector<Mutant> Truncations(const std::string& bytes);

/// For every key path of the document: the key deleted, and its value replaced by each JSON type it is
/// not (the root is only replaced), numbers also by zero, negative and huge ones,
/// texts also by empty ones and by file names of other kinds. Then the truncations of
/// the text.
std::vector<Mutant> JsonMutants(const std::string& text);

/// The truncations, each of the first `headerBytes` bytes inverted, and a few bytes further in.
std::vector<Mutant> BinaryMutants(const std::string& bytes, std::size_t headerBytes);

}  // namespace OrvaxTest
