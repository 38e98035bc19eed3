#pragma once

#include <cstdint>

namespace Orvax::Physics {
// Counts rigid bodies made, attached and destroyed, so that the collision pass may keep the
// body it found on an object for as long as neither this count nor the object's number of
// components has changed.
std::uint64_t BodyChanges();
void NoteBodyChange();
}  // namespace Orvax::Physics
