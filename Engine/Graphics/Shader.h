#pragma once
// One compiled GLSL stage read from a .vert or .frag file (".frag" is a fragment stage, anything else vertex).
#include <cstdint>
#include <string>

#include <GL/glew.h>

namespace Orvax::Graphics {

class Shader {
public:
    enum EType : std::uint8_t { vertex = 0, fragment = 1 };

    Shader() = default;
    /// Reads and compiles the stage at `path` (see LoadFromFile).
    explicit Shader(const char* path);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    /// Creates a fresh GL stage of the kind the extension names, reads the file and compiles it.
    /// An unreadable file or a compile error is logged with the file name; the stage stays uncompiled.
    /// Returns whether the stage compiled.
    bool LoadFromFile(const char* path);
    /// Reads the stage's file again and recompiles it (used by program reloads).
    bool Reload();

    static EType TypeForPath(const std::string& path);

    GLuint GetOpenGLHandle() const { return mHandle; }
    EType GetType() const { return mType; }
    const std::string& GetSource() const { return mSource; }
    const std::string& GetPath() const { return mPath; }
    bool IsCompiled() const { return mCompiled; }

private:
    bool Compile();

    GLuint mHandle = 0;
    std::string mSource;
    EType mType = vertex;
    std::string mPath;
    bool mCompiled = false;
};

}  // namespace Orvax::Graphics
