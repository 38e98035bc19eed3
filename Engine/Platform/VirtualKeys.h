#pragma once
// Game code names keys and mouse buttons by Windows virtual-key numbers ('A' = 0x41, Space 0x20,
// Control 0x11, left button 0x01, ...). This maps them onto SDL's keyboard and mouse state.
namespace Orvax::Platform {

/// True while the key or mouse button with this virtual-key number is down, as SDL last saw it.
/// Numbers without a key on this platform answer false.
bool IsVirtualKeyDown(unsigned char key);

}  // namespace Orvax::Platform
