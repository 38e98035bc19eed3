/*
 * Looks for a pointer by comparing addresses only, so a stale one is never dereferenced.
 */
#include "WorldWalk.h"

namespace Game::Editor {

bool WorldHolds(const Orvax::GameObject* object)
{
    bool found = false;
    if (object != nullptr)
        ForEachObject([&](Orvax::GameObject* candidate) { found = found || candidate == object; });
    return found;
}

}  // namespace Game::Editor
