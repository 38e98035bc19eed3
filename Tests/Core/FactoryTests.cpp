/*
 * Checks how a component name becomes a new object: which registry answers, which arguments the
 * constructor receives and what is thrown for an unknown name. The first two tests register the
 * shared test components before asking; the third fills the engine and module registries itself
 * and compares their answers. Products come back as raw pointers, which the tests take over and
 * delete.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Support/SceneTestComponents.h"

using namespace Orvax;

namespace {

struct Tinted : Component {
    explicit Tinted(const char* texture_, double weight_) : texture(texture_), weight(weight_) {}
    std::string texture;
    double weight;
};

// Adds nothing to Marker but a type of its own: a plain Marker fails the cast to Replacement, so
// the cast tells which creator ran.
struct Replacement : OrvaxTest::Marker {};

}  // namespace

TEST(Factory, CreatesRegisteredComponentsUnnamedAndUnattached)
{
    OrvaxTest::RegisterTestComponents();
    std::unique_ptr<Component> c(Factory::CreateComponent("Marker"));
    ASSERT_NE(dynamic_cast<OrvaxTest::Marker*>(c.get()), nullptr);
    EXPECT_STREQ(c->GetName(), "No Name");
    EXPECT_EQ(c->GetParent(), nullptr);
}

TEST(Factory, UnknownNamesRaiseNoSuchComponentWithTheNameAppended)
{
    OrvaxTest::RegisterTestComponents();
    // The lookup is exact: a changed case, a trailing space and the empty name all miss.
    for (const char* name : {"marker", "Marker ", "", "Spinner"}) {
        try {
            delete Factory::CreateComponent(name);
            ADD_FAILURE() << "created '" << name << "'";
        } catch (const std::exception& e) {
            // No separator is put in between: "marker" gives "No such componentmarker", and the
            // empty name gives the bare prefix.
            EXPECT_EQ(std::string(e.what()), std::string("No such component") + name);
        }
    }
}

TEST(Factory, CreatorsPassTheirArgumentsAndTheModuleRegistryComesFirst)
{
    Factory::RegisterEngineCreator("Tinted",
                                   new Factory::TCreator<Tinted, const char*, double>("Textures\\Default.png", 0.0));
    std::unique_ptr<Component> tinted(Factory::CreateComponent("Tinted"));
    EXPECT_EQ(static_cast<Tinted*>(tinted.get())->texture, "Textures\\Default.png");

    Factory::RegisterEngineCreator("Marker", new Factory::TCreator<OrvaxTest::Marker>);
    std::unique_ptr<Component> engineMarker(Factory::CreateComponent("Marker"));
    EXPECT_EQ(dynamic_cast<Replacement*>(engineMarker.get()), nullptr);

    Factory::TCreator<Replacement> replacement;
    // The registry now holds the address of a local, so the entry must be erased before the test
    // returns or later lookups would follow a dangling pointer.
    Factory::Creators["Marker"] = &replacement;
    std::unique_ptr<Component> moduleMarker(Factory::CreateComponent("Marker"));
    EXPECT_NE(dynamic_cast<Replacement*>(moduleMarker.get()), nullptr);
    Factory::Creators.erase("Marker");
}
