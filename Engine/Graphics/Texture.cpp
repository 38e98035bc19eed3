#include "Graphics/Texture.h"

#include <memory>

#include <stb_image.h>

#include "Graphics/GraphicsFiles.h"
#include "Graphics/GraphicsLog.h"
#include "Graphics/Internal/GLAvailable.h"

namespace Orvax::Graphics {

namespace {

// Limits that keep a small file from asking for gigabytes: a decompression bomb declares a huge image in a
// few bytes, so the declared size is checked before anything is decoded.
constexpr std::size_t kImageFileCap = 256 * kMegabyte;
constexpr std::uint64_t kMaxImageSide = 16384;
constexpr std::uint64_t kMaxImageBytes = 256 * kMegabyte;

bool HasPngSignature(const std::string& bytes)
{
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    return bytes.compare(0, 8, kSignature, 8) == 0;
}

const char* FailureReason()
{
    const char* reason = stbi_failure_reason();
    return reason ? reason : "unknown reason";
}

std::string SizeProblem(int width, int height)
{
    const auto w = static_cast<std::uint64_t>(width), h = static_cast<std::uint64_t>(height);
    if (w <= kMaxImageSide && h <= kMaxImageSide && w * h * 4 <= kMaxImageBytes)
        return {};
    return "declares " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than the engine takes (" +
           std::to_string(kMaxImageSide) + " on a side, " + std::to_string(kMaxImageBytes / kMegabyte) +
           " MB of pixels)";
}

}  // namespace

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
    // This may run on the loader's worker, where nothing would catch what escapes.
    try {
        return Decode(path);
    } catch (const std::exception& error) {
        FreeData();
        mWidth = 0;
        mHeight = 0;
        return Refuse(path, std::string("could not be decoded (") + error.what() + ")");
    }
}

bool Texture::Decode(const char* path)
{
    const RegularFile file = ReadGraphicsFile(path, kImageFileCap);
    if (!file.Read())
        return Refuse(path, file.problem);
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.bytes.data());
    if (!HasPngSignature(file.bytes))
        return Refuse(path, "is not a PNG image");
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(bytes, static_cast<int>(file.bytes.size()), &width, &height, &channels))
        return Refuse(path, std::string("is not a readable PNG image (") + FailureReason() + ")");
    if (std::string tooBig = SizeProblem(width, height); !tooBig.empty())
        return Refuse(path, tooBig);
    unsigned char* decoded =
        stbi_load_from_memory(bytes, static_cast<int>(file.bytes.size()), &width, &height, &channels, 4);
    if (decoded == nullptr)
        return Refuse(path, std::string("is not a readable PNG image (") + FailureReason() + ")");
    std::unique_ptr<unsigned char, void (*)(void*)> owner(decoded, stbi_image_free);
    mPixels.assign(decoded, decoded + std::size_t(width) * std::size_t(height) * 4);
    mWidth = static_cast<std::uint64_t>(width);
    mHeight = static_cast<std::uint64_t>(height);
    mLoadProblem.clear();
    return true;
}

bool Texture::Refuse(const char* path, const std::string& problem)
{
    mLoadProblem = std::string("Texture \"") + path + "\" " + problem + "; it is left without pixels";
    return false;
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
    // The GPU has its own copy now; keeping this one would double what every image costs.
    FreeData();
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
