#include "Events/EventDispatcher.h"

namespace Orvax::Engine::Events {

EventDispatcher* EventDispatcher::instance = nullptr;

EventDispatcher& EventDispatcher::get_instance()
{
    if (instance == nullptr)
        instance = new EventDispatcher();
    return *instance;
}

void EventDispatcher::trigger_event(const Event& e, GameObject* object)
{
    if (EventHandler* table = FindHandler(object))
        table->handle(e);
}

void EventDispatcher::Reset()
{
    // Taken out of the map first, so a handler destructor that subscribes again finds a valid map.
    std::map<GameObject*, EventHandler> old;
    old.swap(handlers);
}

EventHandler& EventDispatcher::GetHandler(GameObject* object) { return handlers[object]; }

EventHandler* EventDispatcher::FindTable(GameObject* object)
{
    auto found = handlers.find(object);
    return found == handlers.end() ? nullptr : &found->second;
}

void EventDispatcher::ForgetObject(GameObject* object)
{
    if (instance == nullptr)
        return;
    // The table goes with its handlers; a delivery running on it walks its own copy.
    auto found = instance->handlers.find(object);
    if (found != instance->handlers.end())
        instance->handlers.erase(found);
}

void EventDispatcher::ForgetTarget(const void* target)
{
    // Most deleted components never subscribed: a count answers that without walking the tables.
    if (instance == nullptr || !EventHandler::HasHandlersOf(target))
        return;
    for (auto& [object, table] : instance->handlers)
        table.RemoveAllHandlersOf(target);
}

}  // namespace Orvax::Engine::Events
