/*
 * Checks that the streaming JSON writer produces exactly the text of the library's own dump.
 * Replay walks a parsed document and issues the matching writer calls, Written collects the text,
 * and the tests compare it with dump at several indentations or expect the same exception type.
 * The library therefore serves as the reference and no expected text is spelled out.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "Core/Foundation/JsonWriter.h"

using json = nlohmann::json;

namespace {

// Writes a document through the writer piece by piece, as the scene save does.
void Replay(const json& value, Orvax::JsonWriter& out)
{
    // Containers recurse between their Begin and End calls, and a key is written immediately
    // before its value. Members come in the library's iteration order, which dump follows as well.
    if (value.is_object()) {
        out.BeginObject();
        for (const auto& [key, inner] : value.items()) {
            out.Key(key);
            Replay(inner, out);
        }
        out.EndObject();
    } else if (value.is_array()) {
        out.BeginArray();
        for (const json& inner : value)
            Replay(inner, out);
        out.EndArray();
    } else if (value.is_string()) {
        out.String(value.get_ref<const std::string&>());
    } else if (value.is_null()) {
        out.Null();
    } else {
        // Numbers and booleans are left, and they go to the writer as they are.
        out.Value(value);
    }
}

std::string Written(const json& value, unsigned indent)
{
    std::string text;
    Orvax::JsonWriter out(text, indent);
    Replay(value, out);
    return text;
}

// Wraps a small array in depth objects. With depth 200 and an indent of 4, the array's elements
// stand 201 levels deep, behind 804 spaces.
json Nested(int depth)
{
    json value = json::array({1, json::object(), "deep"});
    for (int i = 0; i < depth; ++i)
        value = json{{"Inner", value}, {"Level", i}};
    return value;
}

}  // namespace

// The writer's text is the library's dump, whatever the document holds.
TEST(JsonWriter, WritesTheLibrarysDumpByteForByte)
{
    // Picked for places where writers tend to differ: empty containers, integer limits, negative
    // zero, floats, control characters, an empty key, and NaN, which the library dumps as null.
    const json documents[] = {
        json::parse(R"({})"),
        json::parse(R"([])"),
        json::parse(R"({"A": {}, "B": [], "C": [[], {}, [[]]], "D": null})"),
        json::parse(R"({"Numbers": [0, -1, 18446744073709551615, -9223372036854775808, 0.1, -0.0, 1e300, 2.5e-8,
                        1.0, 123456789.125]})"),
        json{{"Quote\"Key", "a\"b"},
             {"Back\\slash", "c\\d"},
             {"Control", "\t\n\r\b\f\x01\x1f"},
             {"Del", "\x7f"},
             {"Unicode é", "été ✓ 😀"},
             {"", ""}},
        json{{"Float", 0.25f}, {"NaN", NAN}, {"Bool", true}, {"False", false}},
        json::parse(R"("lone string")"),
        json(3.5),
        Nested(200),  // deeper than the library's first indentation buffer
    };
    // An indent of 0 is not the compact form: dump still breaks lines, just without leading
    // spaces.
    for (const json& document : documents)
        for (unsigned indent : {4u, 2u, 0u})
            EXPECT_EQ(Written(document, indent), document.dump(static_cast<int>(indent)))
                << document.dump() << " indented by " << indent;
}

TEST(JsonWriter, RefusesTextThatIsNoUtf8AsTheLibraryDoes)
{
    // A byte that UTF-8 never uses, a two-byte sequence cut short, and an encoded surrogate. The
    // json object accepts such strings, so the error arises only when they are written out.
    for (const char* bad : {"\xff", "a\xc3", "\xed\xa0\x80"}) {
        EXPECT_THROW(Written(json{{"Name", bad}}, 4), json::type_error) << "as a value";
        EXPECT_THROW(Written(json{{bad, 1}}, 4), json::type_error) << "as a key";
    }
}
