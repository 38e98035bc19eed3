/*
 * Keeps one process-wide counter that grows by one with each noted change.
 */
#include "Physics/Internal/BodyChanges.h"

namespace Orvax::Physics {
namespace {
std::uint64_t gBodyChanges = 0;
}  // namespace

std::uint64_t BodyChanges() { return gBodyChanges; }

void NoteBodyChange() { ++gBodyChanges; }
}  // namespace Orvax::Physics
