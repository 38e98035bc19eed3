#pragma once
// The skeleton runtime's door to engine textures: every atlas page becomes an engine Texture, uploaded at
// once so that a page read by a reload reaches the GPU too. The atlas owns its pages' textures: unload
// frees them when the atlas goes.
#include "Skeleton/Atlas.h"

namespace spine {

struct OrvaxTextureLoader : public TextureLoader {
    /// The one loader every skeleton atlas is read with.
    static OrvaxTextureLoader& Get();

    /// Decodes and uploads the page image; an unreadable image is logged and leaves the page without texture.
    void load(AtlasPage& page, const String& path) override;
    void unload(void* texture) override;
};

}  // namespace spine
