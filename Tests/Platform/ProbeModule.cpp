// A module that reports which engine it sees: it registers a component, and answers with the addresses of
// the singletons and registries it resolved, so a test can compare them with its own.
#include <nlohmann/json.hpp>

#include "Core/Component.h"
#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Core/World.h"
#include "Events/EventDispatcher.h"
#include "Events/EventList.h"

namespace {

struct Probe : Orvax::Component {
    void Tick(float) override { ++mTicks; }
    void SerializeComponent(nlohmann::json& out) const override { out["Ticks"] = mTicks; }
    void FetchComponent(const nlohmann::json& in) override { mTicks = in.at("Ticks").get<int>(); }
    int mTicks = 0;
};

struct Listener {
    int* count;
    void OnStarted(const Orvax::Eventlist::OnCollisionStartedEvent&) { ++*count; }
};

Orvax::Factory::ModuleRegistration<Probe> probe("Probe");
Listener listener{nullptr};

}  // namespace

extern "C" {

const void* ProbeWorld() { return &Orvax::World::GetInstance(); }

const void* ProbeCreators() { return &Orvax::Factory::Creators; }

const void* ProbeDispatcher() { return &Orvax::Engine::Events::EventDispatcher::get_instance(); }

// Spawns a space from inside the module: the engine must see it in its own world.
void ProbeSpawnSpace(const char* name) { Orvax::World::GetInstance().SpawnSpace(name); }

// Subscribes a module-side handler on object; every OnCollisionStartedEvent sent there counts.
void ProbeListen(Orvax::GameObject* object, int* count)
{
    listener.count = count;
    Orvax::Engine::Events::subscribe(object, &listener, &Listener::OnStarted);
}

int ProbeTicks(Orvax::Component* c) { return static_cast<Probe*>(c)->mTicks; }
}
