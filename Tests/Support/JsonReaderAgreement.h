#pragma once
// Whether the engine's JSON reader gives what the library's parser gives, for the tests and the fuzz targets.
#include <cstring>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Core/Foundation/JsonReader.h"

namespace OrvaxTest {

/// Where two documents first differ, stricter than the library's ==: 1 unsigned, 1 signed and 1.0 are three
/// different documents here, and so are 0.0 and -0.0. Empty when the documents are the same; otherwise the path of the first difference and the two values.
inline std::string JsonDocumentDifference(const nlohmann::json& a, const nlohmann::json& b, const std::string& where = "")
{
    const auto differ = [&] {
        return where + ": " + a.dump() + " of kind " + std::to_string(int(a.type())) + " against " + b.dump() +
               " of kind " + std::to_string(int(b.type()));
    };
    if (a.type() != b.type())
        return differ();
    if (a.is_number_float()) {
        const double x = a.get<double>(), y = b.get<double>();
        return std::memcmp(&x, &y, sizeof x) == 0 ? "" : differ();
    }
    if (a.is_object()) {
        if (a.size() != b.size())
            return differ();
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
            if (i.key() != j.key())
                return differ();
            if (std::string difference = JsonDocumentDifference(*i, *j, where + "/" + i.key()); !difference.empty())
                return difference;
        }
        return "";
    }
    if (a.is_array()) {
        if (a.size() != b.size())
            return differ();
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::string difference = JsonDocumentDifference(a[i], b[i], where + "/" + std::to_string(i));
                !difference.empty())
                return difference;
        return "";
    }
    return a == b ? "" : differ();
}

/// Empty when the reader and the library give the same document, or fail with the same words.
inline std::string ReaderDisagreement(std::string_view text)
{
    std::string libraryError, readerError;
    nlohmann::json library, reader;
    try {
        library = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        libraryError = e.what();
    }
    try {
        reader = Orvax::ParseJson(text);
    } catch (const nlohmann::json::exception& e) {
        readerError = e.what();
    }
    if (readerError != libraryError)
        return "the reader says \"" + readerError + "\", the library \"" + libraryError + "\"";
    return libraryError.empty() ? JsonDocumentDifference(reader, library) : "";
}

}  // namespace OrvaxTest
