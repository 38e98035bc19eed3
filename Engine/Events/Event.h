#pragma once
// Root of every event type. Events are built by their sender on its stack and passed by const reference;
// handlers are chosen by the event's exact dynamic type, so a type never receives its derived types' events.

namespace Orvax::Engine::Events {

class Event {
public:
    virtual ~Event() = default;
};

}  // namespace Orvax::Engine::Events
