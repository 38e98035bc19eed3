/*
 * Turns the page images named by a skeleton atlas into GPU textures and frees them again. load
 * decodes, uploads and filters one image and hangs the resulting Texture on the page; the atlas
 * later hands the same pointer to unload, which deletes it. A page whose image fails to load is
 * left without a texture.
 */
#include "Graphics/Components/OrvaxTextureLoader.h"

#include "Graphics/GraphicsLog.h"
#include "Graphics/Texture.h"

namespace spine {

namespace {

// OpenGL accepts mipmap filters only for minification, so magnification keeps just the
// within-level part: MipMapNearestLinear gives GL_NEAREST_MIPMAP_LINEAR when shrinking and
// GL_NEAREST when enlarging.
GLint GLFilter(TextureFilter filter, bool minification)
{
    switch (filter) {
        case TextureFilter_Nearest:
            return GL_NEAREST;
        case TextureFilter_MipMapNearestNearest:
            return minification ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
        case TextureFilter_MipMapLinearNearest:
            return minification ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
        case TextureFilter_MipMapNearestLinear:
            return minification ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST;
        case TextureFilter_MipMap:
        case TextureFilter_MipMapLinearLinear:
            return minification ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
        default:
            return GL_LINEAR;
    }
}

void ApplyFilters(Orvax::Graphics::Texture& texture, const AtlasPage& page)
{
    texture.SetFilters(GLFilter(page.minFilter, true), GLFilter(page.magFilter, false));
    Orvax::Graphics::Texture::Unbind();
}

// The cast restores the real type, because deleting through void* would not run the destructor.
void DeleteTexture(void* texture) { delete static_cast<Orvax::Graphics::Texture*>(texture); }

}  // namespace

OrvaxTextureLoader& OrvaxTextureLoader::Get()
{
    static OrvaxTextureLoader loader;
    return loader;
}

void OrvaxTextureLoader::load(AtlasPage& page, const String& path)
{
    auto* texture = new Orvax::Graphics::Texture();
    if (!texture->LoadFromFile(path.c_str())) {
        Orvax::Graphics::LogGraphicsProblem("Skeleton atlas page \"" + path +
                                            "\" could not be read; its attachments are not drawn");
        delete texture;
        return;
    }
    texture->UploadToGPU();
    ApplyFilters(*texture, page);
    // Without a disposal callback: the atlas hands the texture back through unload when it goes.
    page.setRendererObject(texture);
    // The page takes its size from the decoded image.
    page.width = static_cast<int>(texture->GetWidth());
    page.height = static_cast<int>(texture->GetHeight());
}

void OrvaxTextureLoader::unload(void* texture) { DeleteTexture(texture); }

}  // namespace spine
