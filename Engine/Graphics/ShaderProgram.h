#pragma once
// A vertex and a fragment stage linked into one GL program, with uniforms set by name. Programs are described
// by .shader files: JSON {"Vertex Shader": file, "Fragment Shader": file}, files relative to the .shader file.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <GL/glew.h>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Graphics/Color.h"
#include "Graphics/Shader.h"

namespace Orvax::Graphics {

class ShaderProgram {
public:
    /// Creates the GL program; no stages.
    ShaderProgram();
    /// Puts each non-null stage into the slot of its own kind, then links. The stages are not owned.
    ShaderProgram(Shader* a, Shader* b);
    /// Deletes the GL program and the stages it read from its .shader file.
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Reads a .shader file and links its two stages. Null (with a log line naming the file) when the file
    /// cannot be opened or is not an object naming both stages by file name.
    static ShaderProgram* LoadFromFile(const char* path);

    /// Ignores null. Otherwise replaces the stage of that kind (not owned), relinking if asked.
    void SetShader(Shader* shader, bool relink);
    Shader* GetShader(Shader::EType type) const { return mShaders[type]; }

    void Bind() const;
    static void Unbind();
    GLuint GetOpenGLHandle() const { return mHandle; }
    bool IsLinked() const { return mLinked; }
    const std::string& GetName() const { return mName; }

    /// Re-reads every stage from its file, recompiles and relinks.
    void Load();

    /// Location of a uniform, looked up once per link (-1 when the program has no such uniform).
    GLint GetUniformLocation(std::string_view name);

    // Uploads `count` elements; the program must be current.
    void SetShaderUniform(const char* name, const int* values, int count);
    void SetShaderUniform(const char* name, const float* values, int count);
    void SetShaderUniform(const char* name, const glm::vec2* values, int count);
    void SetShaderUniform(const char* name, const glm::vec3* values, int count);
    void SetShaderUniform(const char* name, const glm::vec4* values, int count);
    void SetShaderUniform(const char* name, const Color* values, int count);
    void SetShaderUniform(const char* name, const glm::mat3* values, int count);
    void SetShaderUniform(const char* name, const glm::mat4* values, int count);
    template <typename T>
    void SetShaderUniform(const char* name, const T& value)
    {
        SetShaderUniform(name, &value, 1);
    }

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    void Link();
    void AttachShader(Shader::EType type);
    void DetachShader(Shader::EType type);
    Shader* Adopt(std::unique_ptr<Shader> stage);

    GLuint mHandle = 0;
    Shader* mShaders[2] = {nullptr, nullptr};
    GLuint mAttached[2] = {0, 0};
    bool mLinked = false;
    std::string mName;
    std::vector<std::unique_ptr<Shader>> mOwnedStages;
    std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> mUniformLocations;
};

}  // namespace Orvax::Graphics
