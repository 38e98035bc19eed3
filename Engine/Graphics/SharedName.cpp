#include "Graphics/SharedName.h"

#include <mutex>
#include <unordered_map>

namespace Orvax::Graphics {

struct SharedName::Entry {
    std::string text;
    std::size_t holders = 0;
};

namespace {

struct Table {
    std::mutex mutex;
    // Keyed by a view of the entry's own text; entries never move while they live.
    std::unordered_map<std::string_view, SharedName::Entry*> entries;
};

Table& Names()
{
    // Never destroyed: sprites released during process exit, after any static destructor, still find it.
    static Table* table = new Table;
    return *table;
}

const std::string& EmptyText()
{
    static const std::string* empty = new std::string;
    return *empty;
}

}  // namespace

SharedName::SharedName(const SharedName& other) : mEntry(other.mEntry)
{
    if (mEntry == nullptr)
        return;
    std::lock_guard lock(Names().mutex);
    ++mEntry->holders;
}

SharedName& SharedName::operator=(const SharedName& other)
{
    if (mEntry == other.mEntry)
        return *this;
    // Taken before the old one is let go: `other` may be held only through this name.
    if (other.mEntry != nullptr) {
        std::lock_guard lock(Names().mutex);
        ++other.mEntry->holders;
    }
    Release();
    mEntry = other.mEntry;
    return *this;
}

const std::string& SharedName::str() const { return mEntry ? mEntry->text : EmptyText(); }

void SharedName::Assign(std::string_view text)
{
    if (mEntry != nullptr && std::string_view(mEntry->text) == text)
        return;
    Entry* entry = nullptr;
    if (!text.empty()) {
        Table& names = Names();
        std::lock_guard lock(names.mutex);
        const auto found = names.entries.find(text);
        if (found != names.entries.end()) {
            entry = found->second;
        } else {
            entry = new Entry{std::string(text), 0};
            names.entries.emplace(std::string_view(entry->text), entry);
        }
        ++entry->holders;
    }
    // `text` may be this name's own text: it is let go only now.
    Release();
    mEntry = entry;
}

void SharedName::Release()
{
    if (mEntry == nullptr)
        return;
    Table& names = Names();
    {
        std::lock_guard lock(names.mutex);
        if (--mEntry->holders != 0) {
            mEntry = nullptr;
            return;
        }
        names.entries.erase(std::string_view(mEntry->text));
    }
    delete mEntry;
    mEntry = nullptr;
}

std::size_t SharedName::DistinctCount()
{
    Table& names = Names();
    std::lock_guard lock(names.mutex);
    return names.entries.size();
}

}  // namespace Orvax::Graphics
