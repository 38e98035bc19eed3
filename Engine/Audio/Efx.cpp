/*
 * Looks up the four filter functions by name and publishes them only as a complete set.
 */
#include "Audio/Efx.h"

namespace Orvax::Audio {
namespace {
template <typename Function>
Function Entry(const char* name)
{
    return reinterpret_cast<Function>(alGetProcAddress(name));
}
}  // namespace

bool Efx::Load(ALCdevice* device)
{
    *this = Efx{};
    if (!alcIsExtensionPresent(device, "ALC_EXT_EFX"))
        return false;
    // Filled on the side so a partial set is never kept; IsAvailable can then test a single
    // pointer for all four.
    Efx loaded;
    loaded.alGenFilters = Entry<LPALGENFILTERS>("alGenFilters");
    loaded.alDeleteFilters = Entry<LPALDELETEFILTERS>("alDeleteFilters");
    loaded.alFilteri = Entry<LPALFILTERI>("alFilteri");
    loaded.alFilterf = Entry<LPALFILTERF>("alFilterf");
    if (!loaded.alGenFilters || !loaded.alDeleteFilters || !loaded.alFilteri || !loaded.alFilterf)
        return false;
    *this = loaded;
    return true;
}
}  // namespace Orvax::Audio
