#pragma once
// The filter entry points of the OpenAL effects extension, loaded when the device offers it.

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

namespace Orvax::Audio {
struct Efx {
    LPALGENFILTERS alGenFilters = nullptr;
    LPALDELETEFILTERS alDeleteFilters = nullptr;
    LPALFILTERI alFilteri = nullptr;
    LPALFILTERF alFilterf = nullptr;

    // Fills the entry points from the device; false (and all null) when it has no effects extension.
    bool Load(ALCdevice* device);
    bool IsAvailable() const { return alGenFilters != nullptr; }
};
}  // namespace Orvax::Audio
