#include "Core/Component.h"

#include "Core/PendingBeginPlay.h"

namespace Orvax {

Component::~Component()
{
    ForgetPendingBeginPlay(this);
}

}  // namespace Orvax
