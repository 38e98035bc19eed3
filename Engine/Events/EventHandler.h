#pragma once
// The handler table of one addressed object: for each event type, its handlers in subscription order.
#include <map>
#include <string>
#include <typeinfo>

#include "Core/Foundation/Array.h"
#include "Core/Foundation/PageAllocator.h"
#include "Events/HandlerFunction.h"

namespace Orvax::Engine::Events {

/// The table key of an event type: its run-time type name, unique per type and never shared with a base.
template <typename EventT>
std::string EventKey()
{
    return typeid(EventT).name();
}
inline std::string EventKey(const Event& e) { return typeid(e).name(); }

class EventHandler {
public:
    using HandlerList = Array<HandlerFunction*>;
    // One pool serves the nodes of every table.
    using Table = std::map<std::string, HandlerList, std::less<std::string>,
                           PageAllocator<std::pair<const std::string, HandlerList>>>;

    EventHandler() = default;
    ~EventHandler();
    // The table owns its handlers: a copy would delete them twice.
    EventHandler(const EventHandler&) = delete;
    EventHandler& operator=(const EventHandler&) = delete;

    /// Calls every handler filed under the exact dynamic type of e, first subscribed first. Handlers may
    /// subscribe and unsubscribe while it runs: this delivery still reaches the handlers it started with,
    /// and the change holds from the next delivery on.
    void handle(const Event& e);

    /// Deletes every handler, last subscribed first, and empties the table.
    void Destroy();

    /// Appends h to the list under key; the table takes ownership.
    void AddHandler(const std::string& key, HandlerFunction* h);

    /// Deletes every handler under key, whoever subscribed it; the other types' lists are kept.
    void RemoveHandlers(const std::string& key);

    /// Deletes the handlers under key whose subscribed object is target; the others keep their order.
    void RemoveHandlersOf(const std::string& key, const void* target);

    /// Deletes target's handlers of every type.
    void RemoveAllHandlersOf(const void* target);

    /// Number of handlers under key.
    std::size_t GetHandlerCount(const std::string& key) const;

    /// Whether any table holds a handler whose subscribed object is target.
    static bool HasHandlersOf(const void* target);

private:
    Table table;
};

}  // namespace Orvax::Engine::Events
