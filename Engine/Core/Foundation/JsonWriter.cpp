#include "Core/Foundation/JsonWriter.h"

namespace Orvax {

namespace {

// Text the library writes as it stands between quotes: printable ASCII without quote or backslash. Other
// bytes (control characters, UTF-8 it checks) go through the library.
bool WrittenAsItStands(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x80 || c == '"' || c == '\\')
            return false;
    return true;
}

}  // namespace

JsonWriter::JsonWriter(std::string& out, unsigned indent)
    : mOut(out), mSerializer(nlohmann::detail::output_adapter<char>(out), ' '), mIndent(indent)
{}

void JsonWriter::BeginObject() { Open('{'); }

void JsonWriter::EndObject() { Close('}'); }

void JsonWriter::BeginArray() { Open('['); }

void JsonWriter::EndArray() { Close(']'); }

void JsonWriter::Key(std::string_view key)
{
    NextItem();
    Quoted(key);
    mOut += ": ";
    mAfterKey = true;
}

void JsonWriter::Value(const nlohmann::json& value)
{
    BeforeValue();
    mSerializer.dump(value, true, false, mIndent, static_cast<unsigned>(mIndent * mOpenHasItems.size()));
}

void JsonWriter::String(std::string_view text)
{
    BeforeValue();
    Quoted(text);
}

void JsonWriter::Null()
{
    BeforeValue();
    mOut += "null";
}

void JsonWriter::Open(char bracket)
{
    BeforeValue();
    mOut += bracket;
    mOpenHasItems.push_back(false);
}

// An empty object or array stays on one line ("{}", "[]"), as the library writes it.
void JsonWriter::Close(char bracket)
{
    const bool hadItems = mOpenHasItems.back();
    mOpenHasItems.pop_back();
    if (hadItems) {
        mOut += '\n';
        Indent(mOpenHasItems.size());
    }
    mOut += bracket;
}

// A value follows its key on the same line; in an array it starts an item of its own.
void JsonWriter::BeforeValue()
{
    if (mAfterKey)
        mAfterKey = false;
    else if (!mOpenHasItems.empty())
        NextItem();
}

void JsonWriter::NextItem()
{
    mOut += mOpenHasItems.back() ? ",\n" : "\n";
    mOpenHasItems.back() = true;
    Indent(mOpenHasItems.size());
}

void JsonWriter::Quoted(std::string_view text)
{
    if (!WrittenAsItStands(text)) {
        mSerializer.dump(nlohmann::json(text), false, false, 0);
        return;
    }
    mOut += '"';
    mOut += text;
    mOut += '"';
}

void JsonWriter::Indent(std::size_t levels)
{
    const std::size_t width = levels * mIndent;
    if (mSpaces.size() < width)
        mSpaces.resize(width, ' ');
    mOut.append(mSpaces, 0, width);
}

}  // namespace Orvax
