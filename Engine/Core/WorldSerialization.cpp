// The world's scene files: levels, spaces and archetypes as JSON, and cloning through the same shape.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Core/Archetype.h"
#include "Core/ArchetypeLibrary.h"
#include "Core/Component.h"
#include "Core/Factory.h"
#include "Core/Foundation/AtomicFile.h"
#include "Core/Foundation/ConsoleD.h"
#include "Core/Foundation/JsonFile.h"
#include "Core/GameMode.h"
#include "Core/GameObject.h"
#include "Core/Internal/PendingBeginPlay.h"
#include "Core/Space.h"
#include "Core/World.h"
// A space a scene load deletes drops its pipeline layer: this include climbs on purpose.
#include "Graphics/Pipeline.h"
#include "Platform/FileDialog.h"
#include "Platform/FileSystemPath.h"

namespace Orvax {

using json = nlohmann::json;

namespace {

// A missing key reads as null, so its use raises the JSON library's type error (302) like a wrong type
// would, and the caller's document is never modified by reading it. A value that is no object at all
// gets the library's own error for that.
const json& Field(const json& in, const char* key)
{
    static const json none;
    if (!in.is_object() && !in.is_null())
        return in.at(key);  // throws type_error 304
    auto found = in.find(key);
    return found == in.end() ? none : *found;
}

float Number(const json& in, const char* key) { return Field(in, key).get<float>(); }

std::string Text(const json& in, const char* key) { return Field(in, key).get<std::string>(); }

// Scene files never hold NaN: JSON has no such number.
double Stored(float value) { return std::isnan(value) ? 0.0 : static_cast<double>(value); }

void WriteTransform(const GameObject& g, json& out)
{
    const glm::vec3 position = g.GetPosition();
    const glm::vec3 scale = g.GetScale();
    out["Positionx"] = Stored(position.x);
    out["Positiony"] = Stored(position.y);
    out["Positionz"] = Stored(position.z);
    out["Rotation"] = Stored(g.GetRotation());
    out["Scalex"] = Stored(scale.x);
    out["Scaley"] = Stored(scale.y);
    out["Scalez"] = Stored(scale.z);
}

void ReadTransform(GameObject& g, const json& in)
{
    g.SetPosition({Number(in, "Positionx"), Number(in, "Positiony"), Number(in, "Positionz")});
    g.SetRotation(Number(in, "Rotation"));
    g.SetScale({Number(in, "Scalex"), Number(in, "Scaley"), Number(in, "Scalez")});
}

// One component of an object's "Components": created by its registered name, read, then attached.
void ReadComponent(GameObject& g, const json& element)
{
    const std::string name = Text(element, "Name");
    std::unique_ptr<Component> c(Factory::CreateComponent(name.c_str()));
    c->SetName(name.c_str());
    c->FetchComponent(element);
    g.AddComp(c.release());
}

// Components being read, which may import the files they name.
int gComponentReads = 0;

// Every failure of one component is logged and skips just that component.
void ReadComponents(GameObject& g, const json& components)
{
    struct Reading {
        Reading() { ++gComponentReads; }
        ~Reading() { --gComponentReads; }
    } reading;
    for (const json& element : components) {
        try {
            ReadComponent(g, element);
        } catch (const std::exception& e) {
            Console::ConsoleD::GetInstance().Log("%s", e.what());
        }
    }
}

// A failed write never leaves a file that was saved before truncated or half written.
bool WriteText(const std::string& path, const std::string& text)
{
    if (WriteFileAtomically(Platform::ToSystemPath(path), text))
        return true;
    Console::ConsoleD::GetInstance().Log("Could not write the file %s", path.c_str());
    return false;
}

// The name a meta file records: the file name without its folders and without its last extension.
std::string BaseName(const std::string& path)
{
    const std::size_t slash = Platform::LastSeparator(path);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Deletes a space the world no longer lists; the pipeline keeps a layer record per space that drew.
void DeleteSpace(Space* s)
{
    Graphics::Pipeline::ForgetLayer(s);
    delete s;
}

// Destroys a space the world does not list, letting its components leave whatever they joined.
void DiscardSpace(Space* s)
{
    for (std::size_t i = 0; i < s->GetObjectCount(); ++i)
        s->GetObjectById(i)->Destroy();
    DeleteSpace(s);
}

// Destroys an archetype the world never kept, its components leaving whatever they joined.
void DiscardArchetype(Archetype* a)
{
    a->Destroy();
    ArchetypeLibrary::GetInstance().Discard(a);
}

// What one LoadSceneJ changed, undone unless the whole document was read.
class SceneLoad {
public:
    explicit SceneLoad(Array<Space*>& spaces_) : spaces(spaces_), before(spaces_.begin(), spaces_.end()) {}
    ~SceneLoad()
    {
        if (!committed)
            Undo();
    }
    SceneLoad(const SceneLoad&) = delete;
    SceneLoad& operator=(const SceneLoad&) = delete;

    // A lone empty space gives way to each space the document brings.
    void Add(Space* s)
    {
        if (spaces.size() == 1 && spaces[0]->GetObjectCount() == 0) {
            replaced.push_back(spaces[0]);
            spaces.remove(spaces[0]);
        }
        spaces.push_back(s);
        added.push_back(s);
    }
    void Add(Archetype* a) { archetypes.push_back(a); }

    void Commit()
    {
        committed = true;
        for (Space* s : replaced)
            DeleteSpace(s);
        for (Archetype* a : archetypes)
            ArchetypeLibrary::GetInstance().Keep(a);
    }

private:
    void Undo()
    {
        for (Archetype* a : archetypes)
            DiscardArchetype(a);
        for (Space* s : added)
            spaces.remove(s);
        for (Space* s : replaced)
            if (std::find(before.begin(), before.end(), s) != before.end())
                spaces.push_back(s);
        for (Space* s : added)
            DiscardSpace(s);
    }

    Array<Space*>& spaces;
    std::vector<Space*> before;
    std::vector<Space*> added, replaced;
    std::vector<Archetype*> archetypes;
    bool committed = false;
};

void ReadGameObject(GameObject& g, const json& in)
{
    ReadTransform(g, in);
    g.SetName(Text(in, "Name").c_str());
    const json& mobility = Field(in, "Movility");  // optional: older files have none
    if (!mobility.is_null())
        g.SetMobilityType(static_cast<eMovilityType>(ReadInt(mobility)));
    ReadComponents(g, Field(in, "Components"));
}

// Reads a copy of an object (a clone, an archetype's template): a camera read with it may carry the world
// camera's flag, but only the level's own world camera shows the world.
void ReadCopy(GameObject& g, const json& in)
{
    struct KeepWorldCamera {
        Graphics::Camera* camera = GameMode::GetInstance().GetCamera();
        ~KeepWorldCamera() { GameMode::GetInstance().SetCamera(camera); }
    } keep;
    ReadGameObject(g, in);
}

// A template plays no sound and joins no collision pass: only what is spawned from it begins play.
void ReadTemplate(Archetype& a, const json& in)
{
    ReadCopy(a, in);
    for (std::size_t i = 0; i < a.GetComponentCount(); ++i)
        ForgetPendingBeginPlay(a.GetComponent(i));
}

void ReadSpace(Space& s, const json& in)
{
    s.SetName(Text(in, "Name").c_str());
    for (const json& element : Field(in, "GameObjects")) {
        GameObject* obj = s.SpawnObject(Text(element, "Name").c_str());
        ReadGameObject(*obj, element);
    }
}

}  // namespace

void World::SerializeGameObject(const GameObject* g, json& out) const
{
    WriteTransform(*g, out);
    out["Name"] = g->GetName();
    out["Movility"] = static_cast<int>(g->GetMovilityType());
    json& components = out["Components"] = nullptr;
    for (std::size_t i = 0; i < g->GetComponentCount(); ++i) {
        const Component* c = const_cast<GameObject*>(g)->GetComponent(i);  // reading only
        json element = {{"Name", c->GetName()}};
        c->SerializeComponent(element);
        components.push_back(std::move(element));
    }
}

bool World::IsReadingScene() const { return gComponentReads > 0; }

void World::FetchGameObject(GameObject* g, json& in) const { ReadGameObject(*g, in); }

void World::SerializeSpace(const Space* s, json& out) const
{
    out["Name"] = s->GetName();
    json& objects = out["GameObjects"] = nullptr;
    for (std::size_t i = 0; i < s->GetObjectCount(); ++i) {
        json element;
        SerializeGameObject(s->GetObjectById(i), element);
        objects.push_back(std::move(element));
    }
}

void World::FetchSpace(Space* s, json& in) const { ReadSpace(*s, in); }

void World::SerializeArchetype(Archetype* a, json& out) const { SerializeGameObject(a, out); }

void World::FetchArchetype(Archetype* a, json& in) const { ReadGameObject(*a, in); }

void World::SaveSceneJ(json& out) const
{
    json& list = out["Spaces"] = nullptr;
    for (std::size_t i = 0; i < GetSpaces().size(); ++i) {
        json element;
        SerializeSpace(GetSpaces()[i], element);
        list.push_back(std::move(element));
    }
}

void World::SaveScene(const char* path) const
{
    json level;
    SaveSceneJ(level);
    if (!WriteText(path, level.dump(4) + "\n"))
        return;
    const json meta = {{"name", BaseName(path)}, {"path", path}};
    WriteText(std::string(path) + ".meta", meta.dump());
}

// Reads the whole document before anything of it counts: when a space or an archetype fails, the
// world is left exactly as it was and the JSON library's exception reaches the caller.
void World::LoadSceneJ(json& in) const
{
    SceneLoad load(EditSpaces());
    for (const json& element : Field(in, "Spaces")) {
        // A space that fails half read already has components that joined the pipeline or the physics.
        std::unique_ptr<Space, void (*)(Space*)> s(new Space(), DiscardSpace);
        ReadSpace(*s, element);
        load.Add(s.release());
    }
    for (const json& element : Field(in, "Archetypes")) {
        std::unique_ptr<Archetype, void (*)(Archetype*)> a(ArchetypeLibrary::GetInstance().Create(), DiscardArchetype);
        ReadTemplate(*a, element);
        a->InitializeFrom(*a);
        load.Add(a.release());
    }
    load.Commit();
}

void World::SaveSpace(const Space* s) const
{
    json description;
    SerializeSpace(s, description);
    Platform::FileDialogRequest request;
    request.kind = Platform::FileDialogKind::Save;
    request.filters = {{"Orvax Space", "*.ospace"}};
    Platform::ShowFileDialog(request, [&description](const char* chosen) {
        // The dialog may hand back a name that already carries the extension.
        const std::string path = EndsWith(chosen, ".ospace") ? chosen : std::string(chosen) + ".ospace";
        WriteText(path, description.dump());
    });
}

GameObject* World::Clone(const GameObject* src) const
{
    auto copy = std::make_unique<GameObject>();
    copy->SetSpace(src->GetSpace());
    json description;
    SerializeGameObject(src, description);
    ReadCopy(*copy, description);
    return copy.release();
}

}  // namespace Orvax
