#pragma once
// A text that every holder of the same text shares: one copy per distinct text, however many sprites name
// the same image. A level of thousands of sprites over a handful of images keeps a handful of names instead
// of one heap copy per sprite. The copy lives while any holder names it. Thread-safe.
#include <cstddef>
#include <string>
#include <string_view>

namespace Orvax::Graphics {

class SharedName {
public:
    SharedName() = default;
    SharedName(std::string_view text) { Assign(text); }  // NOLINT: stands in for a std::string member
    SharedName(const char* text) { Assign(text ? std::string_view(text) : std::string_view()); }  // NOLINT
    SharedName(const std::string& text) { Assign(text); }                                         // NOLINT
    SharedName(const SharedName& other);
    SharedName& operator=(const SharedName& other);
    ~SharedName() { Release(); }

    SharedName& operator=(std::string_view text)
    {
        Assign(text);
        return *this;
    }
    SharedName& operator=(const char* text) { return *this = (text ? std::string_view(text) : std::string_view()); }
    SharedName& operator=(const std::string& text) { return *this = std::string_view(text); }

    const std::string& str() const;
    const char* c_str() const { return str().c_str(); }
    bool empty() const { return mEntry == nullptr; }
    operator const std::string&() const { return str(); }  // NOLINT: reads like the std::string it replaces

    friend bool operator==(const SharedName& a, const SharedName& b) { return a.mEntry == b.mEntry; }
    friend bool operator==(const SharedName& a, std::string_view b) { return std::string_view(a.str()) == b; }
    friend bool operator==(const SharedName& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const SharedName& a, const char* b) { return a == std::string_view(b ? b : ""); }

    /// Distinct texts held now (for tests).
    static std::size_t DistinctCount();

    struct Entry;

private:
    void Assign(std::string_view text);
    void Release();

    // None for the empty text.
    Entry* mEntry = nullptr;
};

}  // namespace Orvax::Graphics
