#pragma once
#include "Events/Event.h"

namespace Orvax::Engine::Events {

/// One subscribed callback. Owned by the EventHandler table it was subscribed into.
class HandlerFunction {
public:
    virtual ~HandlerFunction() = default;
    virtual void call(const Event& e) = 0;
};

}  // namespace Orvax::Engine::Events
