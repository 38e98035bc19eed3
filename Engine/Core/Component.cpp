#include "Core/Component.h"

#include "Core/Internal/PendingBeginPlay.h"
#include "Events/EventDispatcher.h"

namespace Orvax {

Component::~Component()
{
    ForgetPendingBeginPlay(this);
    // A component deleted without its Destroy (a discarded clone, a cleared level) leaves no handler behind.
    Engine::Events::EventDispatcher::ForgetTarget(this);
}

}  // namespace Orvax
