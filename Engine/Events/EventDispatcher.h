#pragma once
// The engine's event bus: events are addressed to one game object (the null object included) and reach
// the handlers subscribed on that object for the event's exact type. Main thread only.
#include <map>

#include "Events/EventHandler.h"
#include "Events/MemberFunctionHandler.h"

namespace Orvax {
class GameObject;
}

namespace Orvax::Engine::Events {

class EventDispatcher {
public:
    /// The singleton, created empty on first use and never destroyed.
    static EventDispatcher& get_instance();
    static EventDispatcher* instance;

    /// Delivers e to the handlers on object for e's dynamic type; creates no entry.
    void trigger_event(const Event& e, GameObject* object);

    /// Removes every entry, deleting every handler.
    void Reset();

    /// The table of object, created empty when absent.
    EventHandler& GetHandler(GameObject* object);

    /// The table of object, or none; never creates one. Inline: most senders meet no table at all.
    EventHandler* FindHandler(GameObject* object) { return handlers.empty() ? nullptr : FindTable(object); }

    /// A deleted object takes its table with it, so an object born later at the same address starts with
    /// none. Nothing when no dispatcher exists yet.
    static void ForgetObject(GameObject* object);
    /// Deletes every handler whose subscribed object is target, under every object: a component deleted
    /// without unsubscribing must not be called. Nothing when no dispatcher exists yet.
    static void ForgetTarget(const void* target);

private:
    EventDispatcher() = default;
    EventHandler* FindTable(GameObject* object);
    std::map<GameObject*, EventHandler> handlers;
};

/// Subscribes target's method on object for events of type EventT. Duplicates are not filtered.
template <typename T, typename EventT>
void subscribe(GameObject* object, T* target, void (T::*method)(const EventT&))
{
    EventDispatcher::get_instance().GetHandler(object).AddHandler(EventKey<EventT>(),
                                                                  new MemberFunctionHandler<T, EventT>(target, method));
}

/// Deletes every handler on object for EventT, whichever component subscribed it.
template <typename EventT>
void unsubscribe_all(GameObject* object)
{
    EventDispatcher::get_instance().GetHandler(object).RemoveHandlers(EventKey<EventT>());
}

/// Deletes only target's handlers on object for EventT; other subscribers keep theirs. Creates no entry.
template <typename EventT>
void unsubscribe(GameObject* object, const void* target)
{
    if (EventHandler* table = EventDispatcher::get_instance().FindHandler(object))
        table->RemoveHandlersOf(EventKey<EventT>(), target);
}

}  // namespace Orvax::Engine::Events
