#pragma once
#include "Events/HandlerFunction.h"

namespace Orvax::Engine::Events {

/// Binds one object to one of its member functions taking a `const EventT&`.
template <typename T, typename EventT>
class MemberFunctionHandler : public HandlerFunction {
public:
    using Method = void (T::*)(const EventT&);

    MemberFunctionHandler(T* target_, Method method_) : target(target_), method(method_) {}

    // The table files handlers under the exact dynamic type, so only an EventT arrives here.
    void call(const Event& e) override { (target->*method)(static_cast<const EventT&>(e)); }

    const void* GetTarget() const override { return target; }

    T* target;  ///< Not owned.
    Method method;
};

}  // namespace Orvax::Engine::Events
