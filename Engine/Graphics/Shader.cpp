/*
 * Reads a stage's source from disk and compiles it. LoadFromFile fixes the path and type, then
 * Reload makes a new GL object, reads the file and hands over to Compile. Each failure is logged
 * and returned as false.
 */
#include "Graphics/Shader.h"

#include "Assets/FilePath.h"
#include "Graphics/GraphicsFiles.h"
#include "Graphics/GraphicsLog.h"
#include "Graphics/Internal/GLAvailable.h"

namespace Orvax::Graphics {

namespace {

// A GLSL stage is a page or two of text; megabytes of it are not a shader.
constexpr std::size_t kShaderFileCap = 16 * kMegabyte;

}  // namespace

Shader::Shader(const char* path) { LoadFromFile(path); }

Shader::~Shader()
{
    if (mHandle != 0)
        glDeleteShader(mHandle);
}

Shader::EType Shader::TypeForPath(const std::string& path)
{
    return Assets::FilePath(path).GetExtension() == ".frag" ? fragment : vertex;
}

bool Shader::LoadFromFile(const char* path)
{
    mPath = path ? path : "";
    mType = TypeForPath(mPath);
    return Reload();
}

bool Shader::Reload()
{
    if (!GLAvailable()) {
        LogGraphicsProblem("Shader \"" + mPath + "\" is not compiled: there is no OpenGL context");
        return false;
    }
    // The handle may change on reload, so a program must attach the new one. GL keeps a deleted
    // shader alive while it is still attached to a program.
    if (mHandle != 0)
        glDeleteShader(mHandle);
    mHandle = glCreateShader(mType == fragment ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER);
    // Reset before reading, so the early returns below cannot leave an earlier success standing.
    mCompiled = false;
    RegularFile file = ReadGraphicsFile(mPath, kShaderFileCap);
    mSource = std::move(file.bytes);
    if (!file.Read()) {
        LogGraphicsProblem("Shader \"" + mPath + "\" " + file.problem + "; the stage stays empty");
        return false;
    }
    return Compile();
}

bool Shader::Compile()
{
    if (mSource.empty()) {
        LogGraphicsProblem("Shader \"" + mPath + "\" is empty; the stage stays uncompiled");
        return false;
    }
    const char* text = mSource.c_str();
    // A null length array makes GL read the text up to its terminating zero.
    glShaderSource(mHandle, 1, &text, nullptr);
    glCompileShader(mHandle);
    GLint status = GL_FALSE;
    glGetShaderiv(mHandle, GL_COMPILE_STATUS, &status);
    mCompiled = status == GL_TRUE;
    if (!mCompiled)
        LogGraphicsProblem("Shader \"" + mPath + "\" did not compile: " + ShaderInfoLog(mHandle));
    return mCompiled;
}

}  // namespace Orvax::Graphics
