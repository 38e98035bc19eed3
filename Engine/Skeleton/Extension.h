// The default-extension hook (getDefaultExtension / DefaultSpineExtension) that skeleton components expect.
// Elsewhere such an extension supplies memory and file reading. This runtime uses plain C++ ownership and
// std::ifstream, so the hook is minimal: nothing in the runtime calls it. It exists so that the
// component's factory has something to return. The runtime's own definition of getDefaultExtension is weak;
// an engine file may define its own (strong) one instead.
#pragma once

#include "Skeleton/SpineCommon.h"

namespace spine {

class SpineExtension {
public:
    virtual ~SpineExtension() = default;
    /// Reads a whole file; false if it cannot be read.
    virtual bool readFile(const String& path, String& outContents);
};

class DefaultSpineExtension : public SpineExtension {};

/// A new extension owned by the caller (the runtime's default returns a new DefaultSpineExtension).
SpineExtension* getDefaultExtension();

}  // namespace spine
