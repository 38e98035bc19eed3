#include "Graphics/Texture.h"

#include <stb_image.h>

#include "Graphics/GraphicsFiles.h"
#include "Graphics/GraphicsLog.h"
#include "Graphics/Internal/GLAvailable.h"

namespace Orvax::Graphics {

Texture::Texture() { CreateOpenGLTexture(); }

Texture::Texture(std::uint64_t width, std::uint64_t height, std::vector<unsigned char> pixels)
    : mPixels(std::move(pixels)), mWidth(width), mHeight(height)
{
    CreateOpenGLTexture();
}

Texture::Texture(const char* path) { LoadFromFile(path); }

Texture::~Texture() { DeleteOpenGLTexture(); }

bool Texture::LoadFromFile(const char* path)
{
    if (path == nullptr)
        return false;
    FreeData();
    // A texture without pixels reports no size either, so nothing reads pixels it does not have.
    mWidth = 0;
    mHeight = 0;
    std::vector<unsigned char> bytes;
    if (!ReadFileBytes(path, bytes)) {
        mLoadProblem = std::string("Texture \"") + path + "\" could not be opened";
        return false;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* decoded =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (decoded == nullptr) {
        const char* reason = stbi_failure_reason();
        mLoadProblem = std::string("Texture \"") + path + "\" is not a readable PNG image (" +
                       (reason ? reason : "unknown reason") + "); it is left without pixels";
        return false;
    }
    mWidth = static_cast<std::uint64_t>(width);
    mHeight = static_cast<std::uint64_t>(height);
    mPixels.assign(decoded, decoded + mWidth * mHeight * 4);
    stbi_image_free(decoded);
    mLoadProblem.clear();
    return true;
}

void Texture::UploadToGPU()
{
    if (!mLoadProblem.empty()) {
        LogGraphicsProblem(mLoadProblem);
        mLoadProblem.clear();
    }
    // A pixel buffer shorter than its stated size would make GL read past its end.
    if (mHandle == 0 || mWidth * mHeight == 0 || mPixels.size() < mWidth * mHeight * 4)
        return;
    glBindTexture(GL_TEXTURE_2D, mHandle);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(mWidth), static_cast<GLsizei>(mHeight), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, mPixels.data());
    BuildMipmapsIfSampled();
}

void Texture::SetFilters(GLint minification, GLint magnification)
{
    if (mHandle == 0)
        return;
    glBindTexture(GL_TEXTURE_2D, mHandle);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minification);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnification);
    if (mWidth * mHeight != 0)
        BuildMipmapsIfSampled();
}

void Texture::BuildMipmapsIfSampled()
{
    // Linear and nearest filtering read level 0 alone: building levels nobody samples costs a software
    // driver a shader compile and a pass over every image, at start-up and at every level change.
    GLint filter = GL_LINEAR;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    if (filter != GL_LINEAR && filter != GL_NEAREST)
        glGenerateMipmap(GL_TEXTURE_2D);
}

void Texture::EnsureOpenGLTexture()
{
    if (mHandle == 0)
        CreateOpenGLTexture();
}

void Texture::CreateOpenGLTexture()
{
    DeleteOpenGLTexture();
    if (!GLAvailable())
        return;
    glGenTextures(1, &mHandle);
    glBindTexture(GL_TEXTURE_2D, mHandle);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    UploadToGPU();
}

void Texture::FreeData()
{
    mPixels.clear();
    mPixels.shrink_to_fit();
}

void Texture::DeleteOpenGLTexture()
{
    if (mHandle == 0)
        return;
    glBindTexture(GL_TEXTURE_2D, mHandle);
    glDeleteTextures(1, &mHandle);
    glBindTexture(GL_TEXTURE_2D, 0);
    mHandle = 0;
}

void Texture::Bind() const { glBindTexture(GL_TEXTURE_2D, mHandle); }

void Texture::Unbind() { glBindTexture(GL_TEXTURE_2D, 0); }

}  // namespace Orvax::Graphics
