// Skeleton runtime: the texture atlas (".atlas" text).
// An Atlas owns its pages and regions; page textures come only through a TextureLoader the engine supplies.
#pragma once

#include <memory>

#include "Skeleton/SpineCommon.h"

namespace spine {

/// Pixel format hint of a page; Unknown first, as in the C/C++ runtimes.
enum Format {
    Format_Unknown = 0,
    Format_Alpha,
    Format_Intensity,
    Format_LuminanceAlpha,
    Format_RGB565,
    Format_RGBA4444,
    Format_RGB888,
    Format_RGBA8888
};

/// Page filters, numbered as the C/C++ runtimes (Unknown 0, Nearest 1, Linear 2, ...).
enum TextureFilter {
    TextureFilter_Unknown = 0,
    TextureFilter_Nearest,
    TextureFilter_Linear,
    TextureFilter_MipMap,
    TextureFilter_MipMapNearestNearest,
    TextureFilter_MipMapLinearNearest,
    TextureFilter_MipMapNearestLinear,
    TextureFilter_MipMapLinearLinear
};

enum TextureWrap { TextureWrap_MirroredRepeat = 0, TextureWrap_ClampToEdge, TextureWrap_Repeat };

/// One image of the atlas. Its renderer object is whatever the TextureLoader stored (the engine's texture).
class AtlasPage : public HasRendererObject {
public:
    explicit AtlasPage(const String& inName) : name(inName) {}

    String name;         ///< image file name as written in the atlas
    String texturePath;  ///< name joined to the atlas file's folder: what the loader is given
    Format format = Format_RGBA8888;
    TextureFilter minFilter = TextureFilter_Nearest;
    TextureFilter magFilter = TextureFilter_Nearest;
    TextureWrap uWrap = TextureWrap_ClampToEdge;
    TextureWrap vWrap = TextureWrap_ClampToEdge;
    bool pma = false;  ///< 4.x `pma` line only; 3.8 atlases never say
    int width = 0;     ///< pixels: the `size` line, replaced by the loader with the image's own size
    int height = 0;
};

/// One packed image on a page. Coordinates: pixels, y down from the page top; u/v likewise normalised.
class AtlasRegion : public HasRendererObject {
public:
    AtlasPage* page = nullptr;
    String name;
    int x = 0, y = 0;           ///< top-left on the page
    int width = 0, height = 0;  ///< packed size, in the image's own (unrotated) orientation
    float u = 0, v = 0, u2 = 0, v2 = 0;
    int offsetX = 0, offsetY = 0;               ///< pixels stripped at the left and the bottom
    int originalWidth = 0, originalHeight = 0;  ///< size before stripping
    int index = -1;                             ///< frame number of an image sequence, -1 for none
    bool rotate = false;                        ///< stored turned 90 degrees counter-clockwise
    int degrees = 0;                            ///< 0, 90 (rotate: true), or a hand-written angle
    Vector<int> splits;                         ///< nine-patch data, unused by skeletons
    Vector<int> pads;
};

/// The engine's side of page textures. load() is called once per page while the atlas is read;
/// it stores the texture with page.setRendererObject(...) and may set page.width/height from the image.
class TextureLoader {
public:
    virtual ~TextureLoader() = default;
    virtual void load(AtlasPage& page, const String& path) = 0;
    /// Called by ~Atlas for every page holding a renderer object (when the atlas created textures).
    virtual void unload(void* texture) = 0;
};

class Atlas {
public:
    /// Reads an atlas file. On failure the atlas has no pages and getError() says why.
    Atlas(const String& path, TextureLoader* textureLoader, bool createTexture = true);
    /// Reads atlas text from memory; page images are looked up in `dir`.
    Atlas(const char* data, int length, const String& dir, TextureLoader* textureLoader, bool createTexture = true);
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;
    ~Atlas();

    /// The first region of that name in file order, or null.
    AtlasRegion* findRegion(const String& name);
    Vector<AtlasPage*>& getPages() { return mPages; }
    Vector<AtlasRegion*>& getRegions() { return mRegions; }
    /// Empty when the atlas was read; otherwise the file name and the problem.
    const String& getError() const { return mError; }
    /// Problems that did not stop the read (e.g. a page image whose size differs from its `size` line), one
    /// message per problem, for the caller to log.
    const Vector<String>& getWarnings() const { return mWarnings; }
    /// Turns v into 1 - v for every region (for renderers whose textures start at the bottom row).
    void flipV();

private:
    void load(const char* data, size_t length, const String& dir, const String& fileName);
    void clear();
    void loadPage(AtlasPage& page, const String& fileName);

    TextureLoader* mTextureLoader;
    bool mCreateTexture;
    std::vector<std::unique_ptr<AtlasPage>> mOwnedPages;
    std::vector<std::unique_ptr<AtlasRegion>> mOwnedRegions;
    Vector<AtlasPage*> mPages;
    Vector<AtlasRegion*> mRegions;
    String mError;
    Vector<String> mWarnings;
};

}  // namespace spine
