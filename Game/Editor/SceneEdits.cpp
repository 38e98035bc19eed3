/*
 * Carries out the editor's changes on the world's objects and keeps no state of its own.
 * ReadTransform and ApplyTransform are a pair over the same three local values. Adding and
 * removing pass the work on to the space, the parent or the component factory.
 */
#include "SceneEdits.h"

#include <exception>

namespace Game::Editor {

TransformFields ReadTransform(Orvax::GameObject& object)
{
    return {object.GetPosition(), object.GetRotation(), object.GetScale()};
}

void ApplyTransform(Orvax::GameObject& object, const TransformFields& fields)
{
    object.SetPosition(fields.position);
    object.SetRotation(fields.rotation);
    object.SetScale(fields.scale);
}

Orvax::GameObject* AddObject(Orvax::Space& space)
{
    // With three objects in the space, the new one is called "Object 4".
    const std::string name = "Object " + std::to_string(space.GetObjectCount() + 1);
    return space.SpawnObject(name.c_str());
}

void RemoveObject(Orvax::GameObject& object)
{
    // The parent is asked first; an object with neither parent nor space is left as it is.
    if (Orvax::GameObject* parent = object.GetParent())
        parent->RemoveChild(&object);
    else if (Orvax::Space* space = object.GetSpace())
        space->RemoveObject(&object);
}

Orvax::Component* AddComponent(Orvax::GameObject& object, const std::string& name)
{
    Orvax::Component* component = nullptr;
    try {
        // The factory reports failure by throwing; the exception ends here as a log line and a
        // null result, before the object is touched.
        component = Orvax::Factory::CreateComponent(name.c_str());
    } catch (const std::exception& e) {
        Orvax::Console::ConsoleD::GetInstance().LogFrom("Editor", "Cannot add the component \"%s\" to \"%s\": %s",
                                                        name.c_str(), object.GetName(), e.what());
        return nullptr;
    }
    component->SetName(name.c_str());
    object.AddComp(component);
    return component;
}

void RemoveComponent(Orvax::GameObject& object, Orvax::Component& component) { object.RemoveComp(&component); }

}  // namespace Game::Editor
