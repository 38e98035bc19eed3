#include "Core/Component.h"

#include "Core/Internal/PendingBeginPlay.h"

namespace Orvax {

Component::~Component() { ForgetPendingBeginPlay(this); }

}  // namespace Orvax
