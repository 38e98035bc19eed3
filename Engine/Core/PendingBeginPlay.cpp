#include "Core/PendingBeginPlay.h"

#include <utility>

#include "Core/Component.h"

namespace Orvax {

namespace {
// The entries of the pass that is running, so that a component deleted meanwhile is not called.
Array<Component*>* runningPass = nullptr;
}

Array<Component*>& PendingBeginPlay()
{
    static Array<Component*> pending;
    return pending;
}

void RunBeginPlayPass()
{
    Array<Component*> pass = std::move(PendingBeginPlay());
    runningPass = &pass;
    for (std::size_t i = 0; i < pass.size(); ++i)
        if (pass[i] != nullptr)
            pass[i]->BeginPlay();
    runningPass = nullptr;
}

void ForgetPendingBeginPlay(Component* c)
{
    Array<Component*>& pending = PendingBeginPlay();
    while (pending.remove(c)) {
    }
    if (runningPass != nullptr)
        for (Component*& entry : *runningPass)
            if (entry == c)
                entry = nullptr;
}

}  // namespace Orvax
