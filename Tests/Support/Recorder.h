/*
 * Journal entries have the form "name.Call" and are appended as the calls happen, so a test can
 * compare their order across several components and objects. RunFrame drives the passes of one
 * frame, and CountOf then searches what they left behind. The recorders hold the journal by
 * reference and still write to it from their destructors, so it has to outlive them.
 */
#pragma once
// A component and an object that write every lifecycle call into one shared journal.
#include <functional>
#include <string>
#include <vector>

#include "Core/GameObject.h"
#include "Core/Internal/PendingBeginPlay.h"
#include "Core/Runtime/FramePasses.h"
#include "Core/World.h"

namespace OrvaxTest {

using Journal = std::vector<std::string>;

class RecordingComponent : public Orvax::Component {
public:
    RecordingComponent(Journal& journal, const char* name) : mJournal(journal) { SetName(name); }
    ~RecordingComponent() override { Note("deleted"); }
    void Construct() override { Note("Construct"); }
    void BeginPlay() override
    {
        // The note comes before the hook, so entries the hook causes land after "name.BeginPlay";
        // Tick, LateTick and Destroy keep the same order. An unset hook is skipped because calling
        // an empty std::function throws.
        Note("BeginPlay");
        if (onBeginPlay)
            onBeginPlay();
    }
    void Tick(float) override
    {
        Note("Tick");
        if (onTick)
            onTick();
    }
    void LateTick() override
    {
        Note("LateTick");
        if (onLateTick)
            onLateTick();
    }
    void EditorTick() override { Note("EditorTick"); }
    void Destroy() override
    {
        Note("Destroy");
        if (onDestroy)
            onDestroy();
    }

    std::function<void()> onBeginPlay, onTick, onLateTick, onDestroy;

private:
    void Note(const char* what) { mJournal.push_back(std::string(GetName()) + "." + what); }
    Journal& mJournal;
};

class RecordingObject : public Orvax::GameObject {
public:
    RecordingObject(Journal& journal, const char* name) : mJournal(journal) { SetName(name); }
    ~RecordingObject() override { Note("deleted"); }
    void Tick(float) override { Note("Tick"); }
    void LateTick() override { Note("LateTick"); }
    void Destroy() override
    {
        // Noted before the base call, so entries that GameObject::Destroy causes follow this one.
        Note("Destroy");
        GameObject::Destroy();
    }

private:
    void Note(const char* what) { mJournal.push_back(std::string(GetName()) + "." + what); }
    Journal& mJournal;
};

/// The object-model steps of one main-loop iteration, in the loop's order.
inline void RunFrame(float dt = 1.0f / 60.0f)
{
    Orvax::RunBeginPlayPass();
    Orvax::RunTickPass(dt);
    Orvax::RunLateTickPass();
    Orvax::World::GetInstance().DestroyPendingRemovals();
}

// Counts exact matches: "A.Tick" does not count "A.LateTick".
inline std::size_t CountOf(const Journal& journal, const std::string& entry)
{
    std::size_t n = 0;
    for (const std::string& e : journal)
        n += e == entry;
    return n;
}

}  // namespace OrvaxTest
