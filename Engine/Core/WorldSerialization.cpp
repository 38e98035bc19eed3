// The world's scene files: levels, spaces and archetypes as JSON, and cloning through the same shape.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Core/Archetype.h"
#include "Core/ArchetypeLibrary.h"
#include "Core/Component.h"
#include "Core/Factory.h"
#include "Core/Foundation/AtomicFile.h"
#include "Core/Foundation/ConsoleD.h"
#include "Core/Foundation/JsonFile.h"
#include "Core/Foundation/JsonWriter.h"
#include "Core/GameMode.h"
#include "Core/GameObject.h"
#include "Core/Internal/PendingBeginPlay.h"
#include "Core/KeptComponent.h"
#include "Core/LevelFile.h"
#include "Core/SceneProblems.h"
#include "Core/Space.h"
#include "Core/World.h"
// A space a scene load deletes drops its pipeline layer: this include climbs on purpose.
#include "Graphics/Pipeline.h"
#include "Platform/EventPump.h"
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

const std::string& Text(const json& in, const char* key)
{
    const json& text = Field(in, key);
    if (!text.is_string())
        throw json::type_error::create(302, std::string("type must be string, but is ") + text.type_name(), &text);
    return text.get_ref<const std::string&>();
}

[[noreturn]] void KeyMissing(const char* key)
{
    throw json::out_of_range::create(403, std::string("key \"") + key + "\" not found", nullptr);
}

[[noreturn]] void KeyOfWrongType(const char* key, const char* expected, const json& value)
{
    throw json::type_error::create(
        302, std::string("key \"") + key + "\": type must be " + expected + ", but is " + value.type_name(), &value);
}

// A list of the document ("Spaces", "GameObjects", "Components", "Archetypes"): an array, or null for none.
const json& ListOf(const json& in, const char* key)
{
    const json& list = Field(in, key);
    if (!list.is_array() && !list.is_null())
        KeyOfWrongType(key, "array", list);
    return list;
}

// Scene files never hold NaN or infinities: JSON has no such numbers (the library would write null, which
// no reader takes for a number).
double Stored(double value) { return std::isfinite(value) ? value : 0.0; }

void ZeroNonFinite(json& value)
{
    if (value.is_number_float())
        value = Stored(value.get<double>());
    else if (value.is_structured())
        for (json& inner : value)
            ZeroNonFinite(inner);
}

// The object's own keys after "Components", in ascending byte order as the library's objects keep them.
using OwnKeyValues = std::array<std::pair<const char*, json>, 9>;

OwnKeyValues OwnKeys(const GameObject& g)
{
    const glm::vec3 p = g.GetPosition();
    const glm::vec3 s = g.GetScale();
    return {{
        {"Movility", static_cast<int>(g.GetMovilityType())},
        {"Name", g.GetName()},
        {"Positionx", Stored(p.x)},
        {"Positiony", Stored(p.y)},
        {"Positionz", Stored(p.z)},
        {"Rotation", Stored(g.GetRotation())},
        {"Scalex", Stored(s.x)},
        {"Scaley", Stored(s.y)},
        {"Scalez", Stored(s.z)},
    }};
}

// The object's own keys, appended in ascending order so that no insertion searches; into an object that
// already holds keys they are set one by one. Answers the "Components" value.
json& WriteObjectKeys(const GameObject& g, json& out)
{
    OwnKeyValues keys = OwnKeys(g);
    if (out.is_null() || (out.is_object() && out.empty())) {
        json::object_t& object = (out = json::object()).get_ref<json::object_t&>();
        json& components = object.emplace_hint(object.end(), "Components", nullptr)->second;
        for (auto& [key, value] : keys)
            object.emplace_hint(object.end(), key, std::move(value));
        return components;
    }
    for (auto& [key, value] : keys)
        out[key] = std::move(value);
    return out["Components"] = nullptr;
}

// A component as its object of "Components": its name, then the keys it writes itself.
json ComponentObject(const Component& c)
{
    json element = json::object();
    element["Name"] = c.GetName();
    c.SerializeComponent(element);
    ZeroNonFinite(element);
    return element;
}

const Component& ComponentAt(const GameObject& g, std::size_t i)
{
    return *const_cast<GameObject&>(g).GetComponent(i);  // reading only
}

// A list of the document written as it is made: null when it has no items, as the document would hold.
template <typename WriteItem>
void WriteList(JsonWriter& out, std::size_t count, WriteItem&& writeItem)
{
    if (count == 0) {
        out.Null();
        return;
    }
    out.BeginArray();
    for (std::size_t i = 0; i < count; ++i)
        writeItem(i);
    out.EndArray();
}

// The text of SerializeGameObject's object. Each component still writes into its own small object, which
// the library's serializer turns into text in place.
void WriteGameObject(const GameObject& g, JsonWriter& out)
{
    out.BeginObject();
    out.Key("Components");
    WriteList(out, g.GetComponentCount(), [&](std::size_t i) { out.Value(ComponentObject(ComponentAt(g, i))); });
    for (const auto& [key, value] : OwnKeys(g)) {
        out.Key(key);
        out.Value(value);
    }
    out.EndObject();
}

void WriteSpace(const Space& s, JsonWriter& out)
{
    out.BeginObject();
    out.Key("GameObjects");
    WriteList(out, s.GetObjectCount(), [&](std::size_t i) { WriteGameObject(*s.GetObjectById(i), out); });
    out.Key("Name");
    out.String(s.GetName());
    out.EndObject();
}

// Where in a document a reading problem lies, put into words only when there is one.
struct Place {
    const Place* outer = nullptr;
    const char* kind = "object";  // "space", "object", "archetype", "component"
    std::ptrdiff_t index = -1;    // position in the file's list; -1 when it stands alone
    const json* self = nullptr;   // its JSON, whose "Name" (when it has one) names it
};

const json* NameOf(const json& in)
{
    if (!in.is_object())
        return nullptr;
    const json::object_t& members = in.get_ref<const json::object_t&>();
    auto found = members.find(std::string_view("Name"));  // its length taken once, not at every comparison
    return found == members.end() ? nullptr : &found->second;
}

std::string Describe(const Place* place)
{
    if (place == nullptr)
        return {};
    std::string text = Describe(place->outer);
    if (!text.empty())
        text += ", ";
    text += place->kind;
    if (place->index >= 0)
        text += " " + std::to_string(place->index);
    const json* name = place->self != nullptr ? NameOf(*place->self) : nullptr;
    if (name != nullptr && name->is_string())
        text += " \"" + name->get_ref<const std::string&>() + "\"";
    return text;
}

// An object's own keys, gathered in one pass over its members.
constexpr const char* kTransformKeys[7] = {"Positionx", "Positiony", "Positionz", "Rotation",
                                           "Scalex",    "Scaley",    "Scalez"};
enum ObjectKey { Rotation = 3, Name = 7, Mobility, Components, Other };

ObjectKey Classify(const std::string& key)
{
    switch (key.size()) {
        case 9:
            if (key.compare(0, 8, "Position") == 0 && key[8] >= 'x' && key[8] <= 'z')
                return static_cast<ObjectKey>(key[8] - 'x');
            break;
        case 8:
            if (key == "Rotation")
                return Rotation;
            if (key == "Movility")
                return Mobility;
            break;
        case 6:
            if (key.compare(0, 5, "Scale") == 0 && key[5] >= 'x' && key[5] <= 'z')
                return static_cast<ObjectKey>(4 + key[5] - 'x');
            break;
        case 4:
            if (key == "Name")
                return Name;
            break;
        case 10:
            if (key == "Components")
                return Components;
            break;
    }
    return Other;
}

float Number(const json* value, const char* key)
{
    if (value == nullptr)
        KeyMissing(key);
    if (!value->is_number() && !value->is_boolean())
        KeyOfWrongType(key, "number", *value);
    return value->get<float>();
}

// What a game-object object says of the object itself, checked before anything is made of it.
struct ObjectValues {
    float transform[7];
    const std::string* name;
    std::optional<int> mobility;  // optional: older files have none
    const json* components;
};

ObjectValues ReadObjectValues(const json& in)
{
    if (!in.is_object())
        throw json::type_error::create(302, std::string("type must be object, but is ") + in.type_name(), &in);
    const json* found[Other] = {};
    for (const auto& [name, value] : in.get_ref<const json::object_t&>()) {
        const ObjectKey key = Classify(name);
        if (key != Other)
            found[key] = &value;
    }
    ObjectValues values;
    for (int i = 0; i < 7; ++i)
        values.transform[i] = Number(found[i], kTransformKeys[i]);
    if (found[Name] == nullptr)
        KeyMissing("Name");
    if (!found[Name]->is_string())
        KeyOfWrongType("Name", "string", *found[Name]);
    values.name = &found[Name]->get_ref<const std::string&>();
    if (found[Mobility] != nullptr && !found[Mobility]->is_null()) {
        if (!found[Mobility]->is_number() && !found[Mobility]->is_boolean())
            KeyOfWrongType("Movility", "number", *found[Mobility]);
        values.mobility = ReadInt(*found[Mobility]);
    }
    static const json none;
    values.components = found[Components] != nullptr ? found[Components] : &none;
    if (!values.components->is_array() && !values.components->is_null())
        KeyOfWrongType("Components", "array", *values.components);
    return values;
}

void ApplyObjectValues(GameObject& g, const ObjectValues& values)
{
    const float* t = values.transform;
    g.SetLocalTransform({t[0], t[1], t[2]}, t[3], {t[4], t[5], t[6]});
    if (values.mobility)
        g.SetMobilityType(static_cast<eMovilityType>(*values.mobility));
}

// One component of an object's "Components": created by its registered name, read, then attached. One
// that cannot be made or read is kept as written, in its place, so saving gives it back unchanged.
void ReadComponent(GameObject& g, const json& element, const Place& object)
{
    const json* name = NameOf(element);
    bool attached = false;
    try {
        if (name == nullptr)
            KeyMissing("Name");
        if (!name->is_string())
            KeyOfWrongType("Name", "string", *name);
        const std::string& text = name->get_ref<const std::string&>();
        std::unique_ptr<Component> c(Factory::CreateComponent(text.c_str()));
        c->SetName(text.c_str());
        c->FetchComponent(element);
        attached = true;
        g.AddComp(c.release());
    } catch (const std::exception& e) {
        const Place component{&object, "component", -1, &element};
        ReportSceneProblem(Describe(&component), DescribeReadError(e) + " (kept as written)");
        if (!attached)
            g.AddComp(new KeptComponent(element));
    }
}

// Components being read, which may import the files they name.
int gComponentReads = 0;

void ReadComponents(GameObject& g, const json& components, const Place& object)
{
    struct Reading {
        Reading() { ++gComponentReads; }
        ~Reading() { --gComponentReads; }
    } reading;
    g.ReserveComponents(g.GetComponentCount() + components.size());
    for (const json& element : components)
        ReadComponent(g, element, object);
}

// A level's objects are read in the order of its list, but their values are not read in the order the parser
// laid them out (it places an object's components before its own keys, which the readers take first), and
// waiting on memory at every node cost more than the rest of the reading. The parser allocates an object's
// values one after the other, before the next object's: when the next object's map lies a little further
// on, what lies between is this object's, and it is asked for while the object before is read. One laid out
// otherwise (a heap that gave the parse scattered pieces) is walked in memory order before it is read.
class ObjectReadAhead {
public:
    explicit ObjectReadAhead(const json& objects)
        : mList(objects.is_array() ? &objects.get_ref<const json::array_t&>() : nullptr)
    {}

    // Called before the object at index is read.
    void Before(std::size_t index) const
    {
        const Bytes ahead = LaidOut(index + kAhead);
        if (ahead.size != 0)
            Prefetch(ahead);
        if (LaidOut(index).size == 0 && mList != nullptr && index < mList->size())
            sTouched = sTouched + TouchInMemoryOrder((*mList)[index]);
    }

private:
    static constexpr std::size_t kAhead = 1;
    static constexpr std::uintptr_t kLine = 64, kLongest = 16384;
    // Deeper than a scene's values go; a file may nest arrays a million deep.
    static constexpr int kTouchDepth = 8;

    struct Bytes {
        const char* from;
        std::uintptr_t size;
    };

    // The memory from the object's map to the next object's, or none when it is not laid out in order.
    Bytes LaidOut(std::size_t index) const
    {
        if (mList == nullptr || index + 1 >= mList->size())
            return {nullptr, 0};
        const std::uintptr_t from = MapOf((*mList)[index]), to = MapOf((*mList)[index + 1]);
        if (from == 0 || to <= from || to - from > kLongest)
            return {nullptr, 0};
        return {reinterpret_cast<const char*>(from), to - from};
    }

    static std::uintptr_t MapOf(const json& object)
    {
        return reinterpret_cast<std::uintptr_t>(object.get_ptr<const json::object_t*>());
    }

    static void Prefetch(Bytes bytes)
    {
        for (std::uintptr_t offset = 0; offset < bytes.size; offset += kLine) {
            __builtin_prefetch(bytes.from + offset);  // never faults, whatever it names
            // The compiler counts a prefetch as doing nothing and would drop the whole loop otherwise.
            asm volatile("" : : "r"(bytes.from + offset));
        }
    }

    static std::size_t TouchInMemoryOrder(const json& value, int depth = 0)
    {
        std::size_t sum = 0;
        if (depth == kTouchDepth)
            return sum;
        if (const auto* members = value.get_ptr<const json::object_t*>()) {
            for (const auto& [name, inner] : *members)
                sum += name.size() + TouchInMemoryOrder(inner, depth + 1);
        } else if (const auto* items = value.get_ptr<const json::array_t*>()) {
            for (const json& inner : *items)
                sum += TouchInMemoryOrder(inner, depth + 1);
        } else if (const auto* text = value.get_ptr<const std::string*>()) {
            sum += static_cast<unsigned char>(*text->data());
        }
        return sum;
    }

    // What the walks add up to, kept so that the compiler cannot leave them out.
    static inline volatile std::size_t sTouched = 0;

    const json::array_t* mList;
};

// The window answers the desktop now and then while a long level is read.
constexpr std::size_t kObjectsBetweenPumps = 1024;
std::size_t gObjectsRead = 0;

void CountObjectRead()
{
    if (++gObjectsRead % kObjectsBetweenPumps == 0)
        Platform::KeepWindowResponsive();
}

// Reads the object's own keys (the JSON library's error names a bad one), then its components.
void ReadGameObject(GameObject& g, const json& in, const Place& place)
{
    const ObjectValues values = ReadObjectValues(in);
    g.SetName(values.name->c_str());
    ApplyObjectValues(g, values);
    ReadComponents(g, *values.components, place);
}

// The values of one object of a list, or none (with the problem logged) when the object is to be skipped.
std::optional<ObjectValues> ReadListedObject(const json& in, const Place& place)
{
    try {
        return ReadObjectValues(in);
    } catch (const json::exception& e) {
        ReportSceneProblem(Describe(&place), DescribeReadError(e) + " (the object is skipped)");
        return std::nullopt;
    }
}

// A space's own keys are the document's shape: a bad one raises the JSON library's error. A bad object is
// skipped, and every other object of the space loads.
void ReadSpace(Space& s, const json& in)
{
    s.SetName(Text(in, "Name").c_str());
    const json& objects = ListOf(in, "GameObjects");
    const Place space{nullptr, "space", -1, &in};
    ObjectReadAhead ahead(objects);
    std::ptrdiff_t index = 0;
    for (const json& element : objects) {
        ahead.Before(static_cast<std::size_t>(index));
        const Place place{&space, "object", index++, &element};
        CountObjectRead();
        std::optional<ObjectValues> values = ReadListedObject(element, place);
        if (!values)
            continue;
        GameObject* obj = s.SpawnObject(values->name->c_str());
        ApplyObjectValues(*obj, *values);
        ReadComponents(*obj, *values->components, place);
    }
}

// What the person saving must see even when the log is not shown.
void ReportSaveProblem(const std::string& line)
{
    Console::ConsoleD::GetInstance().Report(nullptr, "%s", line.c_str());
}

// A failed write never leaves a file that was saved before truncated or half written.
bool WriteText(const std::string& path, const std::string& text, std::string* problem = nullptr)
{
    std::string why;
    if (WriteFileAtomically(Platform::ToSystemPath(path), text, &why))
        return true;
    const std::string line = "Could not write the file " + path + ": " + why;
    ReportSaveProblem(line);
    if (problem != nullptr)
        *problem = line;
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

// A camera read with a copy (a clone, an archetype's template) may carry the world camera's flag, but only
// the level's own world camera shows the world.
class KeepWorldCamera {
public:
    KeepWorldCamera() : mCamera(GameMode::GetInstance().GetCamera()) {}
    ~KeepWorldCamera() { GameMode::GetInstance().SetCamera(mCamera); }
    KeepWorldCamera(const KeepWorldCamera&) = delete;
    KeepWorldCamera& operator=(const KeepWorldCamera&) = delete;

private:
    Graphics::Camera* mCamera;
};

// A template plays no sound and joins no collision pass: only what is spawned from it begins play.
void KeepTemplateFromPlay(Archetype& a)
{
    for (std::size_t i = 0; i < a.GetComponentCount(); ++i)
        ForgetPendingBeginPlay(a.GetComponent(i));
}

}  // namespace

void World::SerializeGameObject(const GameObject* g, json& out) const
{
    json& components = WriteObjectKeys(*g, out);
    for (std::size_t i = 0; i < g->GetComponentCount(); ++i)
        components.push_back(ComponentObject(ComponentAt(*g, i)));
}

bool World::IsReadingScene() const { return gComponentReads > 0; }

void World::FetchGameObject(GameObject* g, json& in) const
{
    ReadGameObject(*g, in, Place{nullptr, "object", -1, &in});
}

void World::SerializeSpace(const Space* s, json& out) const
{
    out["Name"] = s->GetName();
    json& objects = out["GameObjects"] = nullptr;
    for (std::size_t i = 0; i < s->GetObjectCount(); ++i)
        SerializeGameObject(s->GetObjectById(i), objects.emplace_back(json::object()));
}

void World::FetchSpace(Space* s, json& in) const { ReadSpace(*s, in); }

void World::SerializeArchetype(Archetype* a, json& out) const { SerializeGameObject(a, out); }

void World::FetchArchetype(Archetype* a, json& in) const
{
    ReadGameObject(*a, in, Place{nullptr, "archetype", -1, &in});
}

void World::SaveSceneJ(json& out) const
{
    json& list = out["Spaces"] = nullptr;
    for (std::size_t i = 0; i < GetSpaces().size(); ++i)
        SerializeSpace(GetSpaces()[i], list.emplace_back(json::object()));
}

std::string World::SaveSceneText() const
{
    std::string text;
    JsonWriter out(text);
    out.BeginObject();
    out.Key("Spaces");
    WriteList(out, GetSpaces().size(), [&](std::size_t i) { WriteSpace(*GetSpaces()[i], out); });
    out.EndObject();
    return text;
}

bool World::SaveScene(const char* path, std::string* problem) const
{
    std::string file = path != nullptr ? path : "";
    if (!EndsWith(file, kLevelExtension))
        file += kLevelExtension;
    if (!WriteText(file, SaveSceneText() + "\n", problem))
        return false;
    const json meta = {{"name", BaseName(file)}, {"path", file}};
    return WriteText(file + ".meta", meta.dump(), problem);
}

// Reads the whole document before anything of it counts: when the document's shape is wrong (a list that
// is no list, a space without its name), the world is left exactly as it was and the JSON library's
// exception reaches the caller. A bad object is skipped with a log line, as a bad component is kept.
void World::LoadSceneJ(json& in) const
{
    const json& spaces = ListOf(in, "Spaces");
    const json& archetypes = ListOf(in, "Archetypes");
    SceneLoad load(EditSpaces());
    for (const json& element : spaces) {
        // A space that fails half read already has components that joined the pipeline or the physics.
        std::unique_ptr<Space, void (*)(Space*)> s(new Space(), DiscardSpace);
        ReadSpace(*s, element);
        load.Add(s.release());
    }
    std::ptrdiff_t index = 0;
    for (const json& element : archetypes) {
        const Place place{nullptr, "archetype", index++, &element};
        std::optional<ObjectValues> values = ReadListedObject(element, place);
        if (!values)
            continue;
        std::unique_ptr<Archetype, void (*)(Archetype*)> a(ArchetypeLibrary::GetInstance().Create(), DiscardArchetype);
        {
            const KeepWorldCamera keep;
            a->SetName(values->name->c_str());
            ApplyObjectValues(*a, *values);
            ReadComponents(*a, *values->components, place);
        }
        KeepTemplateFromPlay(*a);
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
    const KeepWorldCamera keep;
    ReadGameObject(*copy, description, Place{nullptr, "object", -1, &description});
    return copy.release();
}

}  // namespace Orvax
