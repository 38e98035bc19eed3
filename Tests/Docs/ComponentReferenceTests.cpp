// docs/components.md against the engine: every registered component is listed, and every row says what the
// component really writes (key, type, default) and really needs to be read (required).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Assets/ResourceManager.h"
#include "Core/Component.h"
#include "Core/Factory.h"
#include "Core/Runtime/EngineComponents.h"
#include "Support/PipelineFixture.h"

namespace {

using nlohmann::json;

std::string ReadSource(const std::string& relative)
{
    std::ifstream in(std::string(ORVAX_SOURCE_DIR) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The names the engine registers, read from the one table that registers them.
std::set<std::string> RegisteredNames()
{
    const std::string table = ReadSource("Engine/Core/Runtime/EngineComponents.cpp");
    const std::regex registration(R"re(Register<[^>]+>\("([^"]+)")re");
    std::set<std::string> names;
    for (std::sregex_iterator it(table.begin(), table.end(), registration), end; it != end; ++it)
        names.insert((*it)[1]);
    return names;
}

struct Row {
    std::string type;
    json value;
    bool required = false;
};

/// The page's tables: component name -> key -> row.
std::map<std::string, std::map<std::string, Row>> ReferenceTables()
{
    std::istringstream page(ReadSource("docs/components.md"));
    const std::regex heading(R"re(^## "(.+)"$)re");
    const std::regex row(R"re(^\| `"([^"]+)"` \| (\w+) \| `(.*)` \| (yes|no) \|$)re");
    std::map<std::string, std::map<std::string, Row>> tables;
    std::string component;
    std::smatch match;
    for (std::string line; std::getline(page, line);) {
        if (std::regex_match(line, match, heading))
            tables[component = match[1]];
        else if (std::regex_match(line, match, row))
            tables[component][match[1]] = {match[2], json::parse(match[3].str()), match[4] == "yes"};
    }
    return tables;
}

std::string TypeOf(const json& value) { return value.is_number_integer() ? "integer" : value.type_name(); }

/// Defaults on the page are written as a game maker reads them: floats to a few digits, and the engine's
/// own folder as "<engine>".
bool SameDefault(const json& page, const json& written)
{
    if (page.is_number_float() && written.is_number_float())
        return float(page.get<double>()) == float(written.get<double>());
    if (page.is_string() && written.is_string()) {
        std::string text = page.get<std::string>();
        const std::string mark = "<engine>\\Content\\";
        if (text.rfind(mark, 0) == 0)
            text = Orvax::ResourceManager::GetInstance().GetEnginePath() + text.substr(mark.size());
        return text == written.get<std::string>();
    }
    return page == written;
}

/// Whether the component cannot be read from what it wrote once key is taken out.
bool NeedsKey(const std::string& name, json written, const std::string& key)
{
    written.erase(key);
    std::unique_ptr<Orvax::Component> fresh(Orvax::Factory::CreateComponent(name.c_str()));
    try {
        fresh->FetchComponent(written);
    } catch (const std::exception&) {
        return true;
    }
    return false;
}

// Some components load their images and shaders as they are made: a real window and context.
class ComponentReference : public OrvaxTest::PipelineTest {};

TEST_F(ComponentReference, ListsEveryRegisteredComponentWithTheKeysItReallyWritesAndNeeds)
{
    Orvax::Factory::RegisterComponents();
    const auto tables = ReferenceTables();
    const std::set<std::string> registered = RegisteredNames();
    ASSERT_FALSE(registered.empty());
    std::set<std::string> listed;
    for (const auto& [name, rows] : tables)
        listed.insert(name);
    EXPECT_EQ(listed, registered);

    for (const std::string& name : registered) {
        SCOPED_TRACE(name);
        std::unique_ptr<Orvax::Component> component(Orvax::Factory::CreateComponent(name.c_str()));
        json written = json::object();
        component->SerializeComponent(written);
        const auto found = tables.find(name);
        if (found == tables.end())
            continue;
        const std::map<std::string, Row>& rows = found->second;
        std::set<std::string> writtenKeys, listedKeys;
        for (const auto& [key, value] : written.items())
            writtenKeys.insert(key);
        for (const auto& [key, row] : rows)
            listedKeys.insert(key);
        EXPECT_EQ(listedKeys, writtenKeys);
        for (const auto& [key, row] : rows) {
            if (!written.contains(key))
                continue;
            EXPECT_EQ(row.type, TypeOf(written[key])) << key;
            EXPECT_TRUE(SameDefault(row.value, written[key]))
                << key << ": the page says " << row.value.dump() << ", the component writes " << written[key].dump();
            EXPECT_EQ(row.required, NeedsKey(name, written, key)) << key;
        }
    }
}

}  // namespace
