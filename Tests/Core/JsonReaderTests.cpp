#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "Support/JsonReaderAgreement.h"

using namespace Orvax;
using json = nlohmann::json;

namespace {

// The reader gives what the library gives: the same document, or the same error in the same words.
void ExpectAsTheLibrary(const std::string& text)
{
    EXPECT_EQ(OrvaxTest::ReaderDisagreement(text), "") << ::testing::PrintToString(text.substr(0, 120));
}

// A document with every kind of value, nested, with keys out of order and numbers of every size.
json RandomDocument(std::mt19937& random, int depth = 0)
{
    std::uniform_int_distribution<int> kind(0, depth > 3 ? 5 : 7);
    switch (kind(random)) {
        case 0: return nullptr;
        case 1: return random() % 2 == 0;
        case 2: return static_cast<std::int64_t>(random()) - static_cast<std::int64_t>(random()) * 4096;
        case 3: return static_cast<std::uint64_t>(random()) << (random() % 40);
        case 4: {
            double d;
            const std::uint64_t bits = (static_cast<std::uint64_t>(random()) << 32) | random();
            std::memcpy(&d, &bits, sizeof d);
            return std::isfinite(d) ? d : 0.5;
        }
        case 5: {
            static const char* pieces[] = {"Crate", " ", "\\", "\"", "\n", "\x01", "\xC3\xA9", "\xE2\x82\xAC",
                                           "\xF0\x9F\x8E\xAE", "/", "Textures\\Default.png", ""};
            std::string text;
            for (unsigned i = random() % 5; i > 0; --i)
                text += pieces[random() % std::size(pieces)];
            return text;
        }
        case 6: {
            json items = json::array();
            for (unsigned i = random() % 5; i > 0; --i)
                items.push_back(RandomDocument(random, depth + 1));
            return items;
        }
        default: {
            json members = json::object();
            for (unsigned i = random() % 6; i > 0; --i)
                members["k" + std::to_string(random() % 20)] = RandomDocument(random, depth + 1);
            return members;
        }
    }
}

}  // namespace

TEST(JsonReader, ReadsEveryFormAsTheLibraryDoes)
{
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    const char* texts[] = {
        // values and whitespace
        "null", " true ", "\t\r\nfalse\n", "{}", "[]", "[ ]", "{ }", R"({"a": [1, {"b": null}], "c": {}})",
        "\xEF\xBB\xBF{\"a\": 1}", "[1,        2]", "{}        ", "{}       \t", "\n                 [\r\n]",
        "        ",
        // numbers: the library's kinds (unsigned, signed, float) and where each ends
        "0", "-0", "7", "-7", "123456789012345678", "-123456789012345678", "1234567890123456789",
        "18446744073709551615", "18446744073709551616", "-9223372036854775808", "-9223372036854775809",
        "0.0", "-0.0", "1.5", "1e5", "1E+5", "1e-5", "-2.5e-3", "0.1", "3.141592653589793238462643383279",
        "1.7976931348623157e308", "4.9e-324", "2.2250738585072011e-308", "1e-400", "1e400", "-1e400",
        "123456789012345678901234567890", "1.00000000000000011102230246251565404236316680908203125",
        // strings: escapes, code points, surrogate pairs, UTF-8 of every length
        R"("plain")", R"("")", R"("\"\\\/\b\f\n\r\t")", R"("\u0041\u00e9\u20AC\u0000")", R"("\ud83c\udfae")",
        "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAE\x7F\"", R"({"b": 1, "a": 2, "b": 3})",
        // not JSON (or JSON the library refuses): each must give the library's own error
        "", " ", "{", "[1, 2", R"({"Spaces": [1, 2)", "[1,]", "{\"a\" 1}", "{\"a\": 1,}", "{1: 2}", "01", "1.",
        ".5", "-", "+1", "1e", "1e+", "nul", "truex", "[1 2]", "{} {}", "\"abc", "\"\\x\"", "\"\\u12\"",
        R"("\ud83c")", R"("\ud83cx")", R"("\ud83c\u0041")", R"("\udfae")", "\"a\nb\"", "\"\x01\"",
        "\"\xC0\x80\"", "\"\xC2\"", "\"\xED\xA0\x80\"", "\"\xE0\x9F\xBF\"", "\"\xF4\x90\x80\x80\"",
        "\"\xF0\x8F\xBF\xBF\"", "\"\xFF\"", "\xEF\xBB{}", "[1] x", "NaN", "Infinity",
        "[1e400]", "{\"a\": -1e999}",
    };
    for (const char* text : texts)
        ExpectAsTheLibrary(text);
    ExpectAsTheLibrary(std::string("[1]\0", 4));
    ExpectAsTheLibrary(std::string("{\"a\": \"\0\"}", 10));
    ExpectAsTheLibrary(deep);
    ExpectAsTheLibrary(deep.substr(0, 450));
}

// Random documents as compact and indented text, then each text cut short and with a byte changed:
// whatever the library accepts the reader reads alike, and whatever it refuses the reader refuses in its words.
TEST(JsonReader, AgreesWithTheLibraryOnRandomAndDamagedText)
{
    std::mt19937 random(16);
    const char damage[] = {'"', '\\', ',', ':', '[', ']', '{', '}', '0', '-', 'e', '.', ' ', '\x80', '\xC3', 'u'};
    for (int round = 0; round < 300; ++round) {
        const json document = RandomDocument(random);
        for (const std::string& text : {document.dump(), document.dump(4)}) {
            ExpectAsTheLibrary(text);
            if (text.empty())
                continue;
            ExpectAsTheLibrary(text.substr(0, random() % text.size()));
            std::string damaged = text;
            damaged[random() % damaged.size()] = damage[random() % std::size(damage)];
            ExpectAsTheLibrary(damaged);
        }
    }
}
