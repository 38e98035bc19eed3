#pragma once
// Small components the scene tests register under their own names.
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "Core/Component.h"
#include "Core/Factory.h"

namespace OrvaxTest {

// Persists a text and a number; a wrong JSON type in either makes its read fail.
struct Marker : Orvax::Component {
    std::string mLabel = "plain";
    int mValue = 0;

    void SerializeComponent(nlohmann::json& out) const override
    {
        out["Label"] = mLabel;
        out["Value"] = mValue;
    }
    void FetchComponent(const nlohmann::json& in) override
    {
        mLabel = in.at("Label").get<std::string>();
        mValue = in.at("Value").get<int>();
    }
};

// Always fails to read, as a component with a broken file would.
struct Broken : Orvax::Component {
    void FetchComponent(const nlohmann::json&) override { throw std::runtime_error("Broken could not read its keys"); }
};

// Counts its Destroy calls, to show which discarded objects let their components leave cleanly.
struct Counted : Orvax::Component {
    static inline int destroyed = 0;
    void Destroy() override { ++destroyed; }
};

inline void RegisterTestComponents()
{
    static Orvax::Factory::TCreator<Marker> marker;
    static Orvax::Factory::TCreator<Broken> broken;
    static Orvax::Factory::TCreator<Counted> counted;
    Orvax::Factory::Creators["Marker"] = &marker;
    Orvax::Factory::Creators["Broken"] = &broken;
    Orvax::Factory::Creators["Counted"] = &counted;
}

}  // namespace OrvaxTest
