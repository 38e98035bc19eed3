// The module the reload tests swap under a running engine, built several times from this one file.
// RELOAD_PROBE_BUILD says which build the code is; RELOAD_PROBE_FAULT makes builds that must be refused:
// 1 needs a function nobody defines, 2 aborts while it registers, 3 throws while it registers.
#include <cstdlib>
#include <stdexcept>

#include "Orvax.h"

namespace ReloadProbe {

// Game code keeps state in inline functions' statics; every build must get its own, not the first one's.
inline int& Build()
{
    static int build = RELOAD_PROBE_BUILD;
    return build;
}

// Writes a line to the engine log; the tests read the log.
template <typename... Args>
void Say(const char* format, Args... args)
{
    Orvax::Console::ConsoleD::GetInstance().LogFrom("Probe", format, args...);
}

// Counts its ticks into a persisted key and walks its owner along x by its build's step each tick, saying
// where it stands whenever it saves and begins, and every 30 ticks which build ticks it.
struct Walker : Orvax::Component {
    void BeginPlay() override
    {
        const glm::vec3 at = GetParent()->GetPosition();
        Say("probe %s began in build %d: ticks %d, at %.1f %.1f, %zu components", mLabel.c_str(), Build(), mTicks, at.x,
            at.y, GetParent()->GetComponentCount());
        Orvax::Engine::Events::subscribe(GetParent(), this, &Walker::OnTouched);
    }
    void Tick(float) override
    {
        GetParent()->SetPosition(GetParent()->GetPosition() + glm::vec3(0.5f * Build(), 0.0f, 0.0f));
        if (++mTicks % 30 == 0)
            Say("probe %s tick %d in build %d", mLabel.c_str(), mTicks, Build());
    }
    void SerializeComponent(nlohmann::json& out) const override
    {
        out["Label"] = mLabel;
        out["Ticks"] = mTicks;
        const glm::vec3 at = GetParent()->GetPosition();
        Say("probe %s saved: ticks %d, at %.1f %.1f, %zu components", mLabel.c_str(), mTicks, at.x, at.y,
            GetParent()->GetComponentCount());
    }
    void FetchComponent(const nlohmann::json& in) override
    {
        mLabel = in.at("Label").get<std::string>();
        mTicks = in.value("Ticks", 0);
    }
    void OnTouched(const Orvax::Eventlist::OnCollisionStartedEvent&) {}

    std::string mLabel;
    int mTicks = 0;
};

#if RELOAD_PROBE_FAULT == 1
extern "C" void ReloadProbeNoSuchFunction();
struct NeedsMissingFunction {
    NeedsMissingFunction() { ReloadProbeNoSuchFunction(); }
} needsMissingFunction;
#elif RELOAD_PROBE_FAULT == 2
struct Aborts {
    Aborts() { std::abort(); }
} aborts;
#elif RELOAD_PROBE_FAULT == 3
struct Throws {
    Throws() { throw std::runtime_error("the probe refuses to register"); }
} throws;
#endif

Orvax::Factory::ModuleRegistration<Walker> walker("Reload Walker");

}  // namespace ReloadProbe

extern "C" int ReloadProbeBuild() { return ReloadProbe::Build(); }

// A key source of the module's own, as a scripted player installs.
extern "C" bool ReloadProbeKeys(unsigned char) { return true; }
