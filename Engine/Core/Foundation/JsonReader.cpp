#include "Core/Foundation/JsonReader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace Orvax {

namespace {

using json = nlohmann::json;

// Reads the text the library accepts, in the common forms a file holds. Every reading function answers
// false where the text is not such JSON, or is JSON this reader leaves to the library: the caller then
// drops what was built and the library parses the whole text again, so its result and its errors hold.
class QuickReader {
public:
    explicit QuickReader(std::string_view text) : mAt(text.data()), mEnd(text.data() + text.size()) {}

    bool Document(json& out)
    {
        static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
        if (std::string_view(mAt, static_cast<std::size_t>(mEnd - mAt)).starts_with(kByteOrderMark))
            mAt += kByteOrderMark.size();
        SkipSpace();
        if (!Value(out))
            return false;
        SkipSpace();
        return mAt == mEnd;
    }

private:
    // The library nests without limit; recursion here stops well short of the stack's end.
    static constexpr int kDeepest = 200;

    bool Value(json& out)
    {
        if (mAt == mEnd)
            return false;
        switch (*mAt) {
            case '{':
                return Nested(&QuickReader::ObjectBody, out);
            case '[':
                return Nested(&QuickReader::ArrayBody, out);
            case '"':
                out = json::string_t();
                return String(out.get_ref<json::string_t&>());
            case 't':
                return Word("true", true, out);
            case 'f':
                return Word("false", false, out);
            case 'n':
                return Word("null", nullptr, out);
            default:
                return Number(out);
        }
    }

    bool Nested(bool (QuickReader::*body)(json&), json& out)
    {
        if (mDepth == kDeepest)
            return false;
        ++mDepth;
        ++mAt;
        const bool read = (this->*body)(out);
        --mDepth;
        return read;
    }

    bool ObjectBody(json& out)
    {
        out = json::object();
        json::object_t& members = out.get_ref<json::object_t&>();
        return Items('}', [&] {
            std::string key;
            if (!Take('"') || !StringBody(key))
                return false;
            SkipSpace();
            if (!Take(':'))
                return false;
            SkipSpace();
            // Saved files list keys in ascending order, so the end is the right hint; a key given twice
            // keeps its place and takes the later value, as the library does.
            return Value(members.try_emplace(members.end(), std::move(key))->second);
        });
    }

    bool ArrayBody(json& out)
    {
        out = json::array();
        json::array_t& items = out.get_ref<json::array_t&>();
        return Items(']', [&] { return Value(items.emplace_back()); });
    }

    // The items of an object or array, separated by commas, up to its closing bracket.
    template <typename ReadItem>
    bool Items(char close, ReadItem&& readItem)
    {
        SkipSpace();
        if (Take(close))
            return true;
        do {
            SkipSpace();
            if (!readItem())
                return false;
            SkipSpace();
        } while (Take(','));
        return Take(close);
    }

    template <typename T>
    bool Word(std::string_view word, T value, json& out)
    {
        if (static_cast<std::size_t>(mEnd - mAt) < word.size() || std::string_view(mAt, word.size()) != word)
            return false;
        mAt += word.size();
        out = value;
        return true;
    }

    bool String(std::string& out)
    {
        ++mAt;
        return StringBody(out);
    }

    // After the opening quote. Plain runs are copied whole; escapes and UTF-8 sequences are checked as the
    // library checks them.
    bool StringBody(std::string& out)
    {
        for (;;) {
            const char* run = mAt;
            while (mAt != mEnd && IsPlain(static_cast<unsigned char>(*mAt)))
                ++mAt;
            out.append(run, mAt);
            if (mAt == mEnd)
                return false;
            const unsigned char c = static_cast<unsigned char>(*mAt);
            if (c == '"') {
                ++mAt;
                return true;
            }
            if (c == '\\') {
                if (!Escape(out))
                    return false;
            } else if (!Utf8Sequence(out)) {
                return false;
            }
        }
    }

    static bool IsPlain(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

    bool Escape(std::string& out)
    {
        if (mEnd - mAt < 2)
            return false;
        const char kind = mAt[1];
        mAt += 2;
        switch (kind) {
            case '"': out += '"'; return true;
            case '\\': out += '\\'; return true;
            case '/': out += '/'; return true;
            case 'b': out += '\b'; return true;
            case 'f': out += '\f'; return true;
            case 'n': out += '\n'; return true;
            case 'r': out += '\r'; return true;
            case 't': out += '\t'; return true;
            case 'u': return CodePoint(out);
            default: return false;
        }
    }

    // After "\u": one code point, or a surrogate pair written as two escapes.
    bool CodePoint(std::string& out)
    {
        std::uint32_t first = 0;
        if (!Hex4(first) || (first >= 0xDC00 && first <= 0xDFFF))
            return false;
        std::uint32_t point = first;
        if (first >= 0xD800 && first <= 0xDBFF) {
            std::uint32_t second = 0;
            if (mEnd - mAt < 2 || mAt[0] != '\\' || mAt[1] != 'u')
                return false;
            mAt += 2;
            if (!Hex4(second) || second < 0xDC00 || second > 0xDFFF)
                return false;
            point = 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
        }
        AppendUtf8(point, out);
        return true;
    }

    bool Hex4(std::uint32_t& value)
    {
        if (mEnd - mAt < 4)
            return false;
        for (int i = 0; i < 4; ++i) {
            const char c = *mAt++;
            std::uint32_t digit;
            if (c >= '0' && c <= '9')
                digit = static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                digit = static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                digit = static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return false;
            value = value * 16 + digit;
        }
        return true;
    }

    static void AppendUtf8(std::uint32_t point, std::string& out)
    {
        if (point < 0x80) {
            out += static_cast<char>(point);
        } else if (point < 0x800) {
            out += static_cast<char>(0xC0 | (point >> 6));
            out += static_cast<char>(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            out += static_cast<char>(0xE0 | (point >> 12));
            out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (point & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (point >> 18));
            out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (point & 0x3F));
        }
    }

    // A well-formed UTF-8 sequence of two to four bytes (no overlong forms, no surrogates, nothing past
    // U+10FFFF); a control character or a stray byte is no string at all.
    bool Utf8Sequence(std::string& out)
    {
        const unsigned char lead = static_cast<unsigned char>(*mAt);
        int followers;
        unsigned char low = 0x80, high = 0xBF;  // the range of the byte after the lead
        if (lead >= 0xC2 && lead <= 0xDF) {
            followers = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            followers = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            followers = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (mEnd - mAt <= followers)
            return false;
        for (int i = 1; i <= followers; ++i) {
            const unsigned char c = static_cast<unsigned char>(mAt[i]);
            if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF))
                return false;
        }
        out.append(mAt, mAt + followers + 1);
        mAt += followers + 1;
        return true;
    }

    // JSON's number grammar. An integer of up to 18 digits is exact in either of the library's integer
    // kinds (unsigned unless negative, as it chooses); longer ones, and fractions or exponents whose value
    // is out of range, are left to it.
    bool Number(json& out)
    {
        const char* start = mAt;
        const bool negative = Take('-');
        const char* digits = mAt;
        if (Take('0')) {
        } else if (!SkipDigits()) {
            return false;
        }
        const std::ptrdiff_t integerDigits = mAt - digits;
        bool integer = true;
        if (Take('.')) {
            integer = false;
            if (!SkipDigits())
                return false;
        }
        if (mAt != mEnd && (*mAt == 'e' || *mAt == 'E')) {
            integer = false;
            ++mAt;
            if (!Take('+'))
                Take('-');
            if (!SkipDigits())
                return false;
        }
        if (integer)
            return integerDigits <= 18 && Integer(digits, negative, out);
        double value = 0.0;
        const std::from_chars_result read = std::from_chars(start, mAt, value);
        if (read.ec != std::errc() || read.ptr != mAt || !std::isfinite(value))
            return false;
        out = value;
        return true;
    }

    bool Integer(const char* digits, bool negative, json& out)
    {
        std::uint64_t value = 0;
        for (const char* d = digits; d != mAt; ++d)
            value = value * 10 + static_cast<std::uint64_t>(*d - '0');
        if (negative)
            out = -static_cast<json::number_integer_t>(value);
        else
            out = static_cast<json::number_unsigned_t>(value);
        return true;
    }

    bool SkipDigits()
    {
        const char* from = mAt;
        while (mAt != mEnd && *mAt >= '0' && *mAt <= '9')
            ++mAt;
        return mAt != from;
    }

    bool Take(char c)
    {
        if (mAt == mEnd || *mAt != c)
            return false;
        ++mAt;
        return true;
    }

    // Indented text is mostly runs of spaces, taken eight at a time.
    void SkipSpace()
    {
        static constexpr std::uint64_t kEightSpaces = 0x2020202020202020;
        for (;;) {
            std::uint64_t eight;
            if (mEnd - mAt >= 8 && (std::memcpy(&eight, mAt, 8), eight == kEightSpaces)) {
                mAt += 8;
                continue;
            }
            if (mAt == mEnd || (*mAt != ' ' && *mAt != '\n' && *mAt != '\r' && *mAt != '\t'))
                return;
            ++mAt;
        }
    }

    const char* mAt;
    const char* mEnd;
    int mDepth = 0;
};

}  // namespace

json ParseJson(std::string_view text)
{
    json document;
    if (QuickReader(text).Document(document))
        return document;
    document = nullptr;  // what was built is dropped before the library builds its own
    return json::parse(text.data(), text.data() + text.size());
}

}  // namespace Orvax
