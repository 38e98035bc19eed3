#pragma once
// RGBA pixels (8 bits per channel, rows in file order) mirrored in a GL 2D texture.
// Decoding (LoadFromFile) touches no GL state, so the background loader may run it on its worker;
// everything else runs on the main thread.
#include <cstdint>
#include <string>
#include <vector>

#include <GL/glew.h>

namespace Orvax::Graphics {

class Texture {
public:
    /// No image yet; creates the GL texture (nothing uploaded).
    Texture();
    /// Takes the pixels (width x height x 4 bytes), creates the GL texture and uploads.
    Texture(std::uint64_t width, std::uint64_t height, std::vector<unsigned char> pixels);
    /// Decodes the file; creates no GL texture.
    explicit Texture(const char* path);
    ~Texture();
    // One owner per GL texture and pixel buffer: a copy would free both twice.
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Replaces the pixels with the decoded image; on failure the texture has no pixels and the reason is
    /// kept for the next upload to log (decoding may run off the main thread, logging may not). Only a
    /// regular PNG file is read, and only when its declared size is within the engine's limits.
    /// Returns whether the image decoded.
    bool LoadFromFile(const char* path);
    /// Stores the pixels as level 0, if there is a GL texture and an image, builds mipmaps when the
    /// minification filter samples them, then frees the pixels. Logs a pending decode failure first.
    void UploadToGPU();
    /// Sets the minification and magnification filters; a filter that samples mipmaps gets them built.
    void SetFilters(GLint minification, GLint magnification);
    /// Creates the GL texture if there is none (the background loader's records start without pixels).
    void EnsureOpenGLTexture();

    void Bind() const;
    static void Unbind();

    std::uint64_t GetWidth() const { return mWidth; }
    std::uint64_t GetHeight() const { return mHeight; }
    GLuint GetGLHandle() const { return mHandle; }
    /// Whether the decoded pixels are in memory (they are freed once uploaded).
    bool HasPixels() const { return !mPixels.empty(); }
    /// Whether an image was decoded into the texture (in memory or on the GPU).
    bool HasImage() const { return mWidth * mHeight != 0; }
    /// Address of pixel (x, y), y = 0 being the first row of the file; no range check. Null once the pixels
    /// are on the GPU.
    unsigned char* GetPixels(std::uint64_t x = 0, std::uint64_t y = 0)
    {
        return mPixels.empty() ? nullptr : mPixels.data() + (x + y * mWidth) * 4;
    }

private:
    bool Decode(const char* path);
    bool Refuse(const char* path, const std::string& problem);
    void CreateOpenGLTexture();
    /// Builds the mipmaps of the bound texture if its minification filter samples them.
    static void BuildMipmapsIfSampled();
    void FreeData();
    void DeleteOpenGLTexture();

    std::vector<unsigned char> mPixels;
    std::uint64_t mWidth = 0;
    std::uint64_t mHeight = 0;
    GLuint mHandle = 0;
    std::string mLoadProblem;
};

}  // namespace Orvax::Graphics
