#pragma once
#include "Events/Event.h"

namespace Orvax::Engine::Events {

/// One subscribed callback. Owned by the EventHandler table it was subscribed into.
class HandlerFunction {
public:
    virtual ~HandlerFunction() = default;
    virtual void call(const Event& e) = 0;
    /// The subscribed object, so that a subscriber can take back its own handlers only.
    virtual const void* GetTarget() const { return nullptr; }
};

}  // namespace Orvax::Engine::Events
