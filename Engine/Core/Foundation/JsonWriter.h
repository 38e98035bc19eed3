#pragma once
// Writes indented JSON text as it goes, byte for byte what the JSON library's dump(indent) gives for the
// same document, without the document being built first. Leaves (numbers, strings, small values) are
// written by the library's own serializer, so number formatting and escaping are the library's.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Orvax {

class JsonWriter {
public:
    /// Appends to out; indent is the spaces per level, as in dump(indent).
    explicit JsonWriter(std::string& out, unsigned indent = 4);

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    /// The key of the next value. The library's objects keep their keys in ascending byte order: a caller
    /// that wants the same text gives them in that order.
    void Key(std::string_view key);
    /// A whole value (of any kind) at the current place.
    void Value(const nlohmann::json& value);
    void String(std::string_view text);
    void Null();

private:
    void Open(char bracket);
    void Close(char bracket);
    void BeforeValue();
    void NextItem();
    void Quoted(std::string_view text);
    void Indent(std::size_t levels);

    std::string& mOut;
    nlohmann::detail::serializer<nlohmann::json> mSerializer;
    unsigned mIndent;
    std::string mSpaces;
    std::vector<bool> mOpenHasItems;  // per open object or array: whether anything was written in it
    bool mAfterKey = false;
};

}  // namespace Orvax
