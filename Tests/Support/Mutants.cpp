/*
 * Turns one good file into a list of damaged copies, each paired with a description of its damage.
 * JsonMutants parses the text, gathers a pointer to every value and edits a fresh copy of the
 * document for each change, while BinaryMutants inverts single bytes; both also take in the cuts
 * made by Truncations. Nothing is random, so the same input gives the same list in the same order.
 */
#include "Support/Mutants.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include <nlohmann/json.hpp>

namespace OrvaxTest {

using json = nlohmann::json;

namespace {

// One value of each JSON type; a number of either kind counts as the number type.
const std::vector<json>& Replacements()
{
    static const std::vector<json> values = {nullptr, true, 1.5, "x", json::array(), json::object()};
    return values;
}

// Numbers a reader may divide by, index with or size a buffer by.
const std::vector<json>& NumberEdges()
{
    // 3e9 lies above 2147483647, the largest signed 32-bit integer, and is held as a
    // floating-point number.
    static const std::vector<json> values = {0, -1, 100000, 3e9};
    return values;
}

// Texts a reader may take for a file name: nothing, and files of other kinds than it expects (a level
// file changes the level when imported, a space or archetype file adds to the world).
const std::vector<json>& TextEdges()
{
    static const std::vector<json> values = {"",          "Other.olevel",      "Other.ospace",
                                             "Other.arc", "Sounds\\Click.mp3", "Textures\\Hero.png"};
    return values;
}

// The library keeps signed, unsigned and floating-point numbers as separate types, so without the
// first test 3 and 1.5 would count as different.
bool SameType(const json& a, const json& b) { return (a.is_number() && b.is_number()) || a.type() == b.type(); }

// Lists a parent before its children, starting with the empty pointer for the root: {"a": [1, 2]}
// gives the root, /a, /a/0 and /a/1.
void CollectPaths(const json& value, const json::json_pointer& at, std::vector<json::json_pointer>& out)
{
    out.push_back(at);
    if (value.is_object())
        for (auto it = value.begin(); it != value.end(); ++it)
            CollectPaths(it.value(), at / it.key(), out);
    else if (value.is_array())
        for (std::size_t i = 0; i < value.size(); ++i)
            CollectPaths(value[i], at / i, out);
}

// Works on its own copy, so the caller's document stays whole. The root must not be passed, as it
// has no parent to be erased from.
json Deleted(json document, const json::json_pointer& at)
{
    json& parent = document[at.parent_pointer()];
    if (parent.is_object())
        parent.erase(at.back());
    else
        parent.erase(std::stoul(at.back()));
    return document;
}

}  // namespace

std::string ReadBytes(const std::string& path)
{
    // A file that cannot be opened gives an empty string and no error, so callers have to check
    // for that.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::vector<Mutant> Truncations(const std::string& bytes)
{
    const std::size_t n = bytes.size();
    // The set merges offsets that coincide in short input: 3 bytes leave only the cuts at 0, 1 and
    // 2. The min calls keep the unsigned subtraction from wrapping, and empty input yields no
    // mutants.
    std::set<std::size_t> cuts = {0,
                                  1,
                                  2,
                                  8,
                                  16,
                                  32,
                                  n / 8,
                                  n / 4,
                                  n / 3,
                                  n / 2,
                                  2 * n / 3,
                                  3 * n / 4,
                                  n - std::min<std::size_t>(n, 2),
                                  n - std::min<std::size_t>(n, 1)};
    std::vector<Mutant> out;
    for (std::size_t cut : cuts)
        if (cut < n)
            out.push_back({"cut at byte " + std::to_string(cut), bytes.substr(0, cut)});
    return out;
}

std::vector<Mutant> JsonMutants(const std::string& text)
{
    // Throws if the text is not valid JSON, so the input has to be a good file.
    const json document = json::parse(text);
    std::vector<json::json_pointer> paths;
    CollectPaths(document, json::json_pointer(), paths);
    std::vector<Mutant> out;
    for (const json::json_pointer& at : paths) {
        const std::string where = at.empty() ? std::string("the root") : at.to_string();
        if (!at.empty())
            out.push_back({"deleted " + where, Deleted(document, at).dump(4)});
        for (const json& value : Replacements()) {
            if (SameType(document[at], value))
                continue;
            // A new copy for each value keeps every mutant to a single change.
            json changed = document;
            changed[at] = value;
            out.push_back({where + " = " + value.dump(), changed.dump(4)});
        }
        const json& original = document[at];
        const std::vector<json>* edges = original.is_number()   ? &NumberEdges()
                                         : original.is_string() ? &TextEdges()
                                                                : nullptr;
        if (edges != nullptr)
            for (const json& value : *edges) {
                // Numbers compare by value across their types, so an original 0.0 gets no mutant
                // for 0.
                if (original == value)
                    continue;
                json changed = document;
                changed[at] = value;
                out.push_back({where + " = " + value.dump(), changed.dump(4)});
            }
    }
    for (Mutant& cut : Truncations(text))
        out.push_back(std::move(cut));
    return out;
}

std::vector<Mutant> BinaryMutants(const std::string& bytes, std::size_t headerBytes)
{
    std::vector<Mutant> out = Truncations(bytes);
    const std::size_t n = bytes.size();
    // With 100 bytes and an 8-byte header, this inverts bytes 0 to 7, 25, 33, 50, 75 and 99.
    std::set<std::size_t> flips = {n / 4, n / 3, n / 2, 3 * n / 4, n - std::min<std::size_t>(n, 1)};
    for (std::size_t i = 0; i < std::min(headerBytes, n); ++i)
        flips.insert(i);
    for (std::size_t i : flips) {
        // Empty input still puts offset 0 in the set, and this drops it.
        if (i >= n)
            continue;
        std::string flipped = bytes;
        flipped[i] = static_cast<char>(~flipped[i]);
        out.push_back({"byte " + std::to_string(i) + " inverted", flipped});
    }
    return out;
}

}  // namespace OrvaxTest
