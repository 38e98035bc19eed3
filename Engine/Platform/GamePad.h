#pragma once
// Reads game controller 0 through SDL into the pad-state ranges (thumbs -32768..32767 with y up,
// triggers 0..255).
#include "Platform/PadState.h"

namespace Orvax::Platform {

/// Fills `state` from controller 0 and answers true; answers false (state untouched) when no
/// controller is attached.
bool ReadGamepad(PadState& state);

}  // namespace Orvax::Platform
