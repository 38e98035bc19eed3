/*
 * Builds a GL program from a vertex and a fragment stage, keeps it linked as stages change, and
 * uploads uniforms to it by name. LoadFromFile checks the JSON description first, then hands both
 * stages to SetShader, which leads to Link. The slots in mShaders say which stages are wanted,
 * while mAttached records the GL handles on the program; Link brings the second in line with the
 * first. Without GL the handle stays 0, and the methods then skip their GL calls and the program
 * stays unlinked.
 */
#include "Graphics/ShaderProgram.h"

#include <nlohmann/json.hpp>

#include "Assets/FilePath.h"
#include "Core/Foundation/JsonFile.h"
#include "Graphics/GraphicsLog.h"
#include "Graphics/Internal/GLAvailable.h"

namespace Orvax::Graphics {

namespace {

// Stage files are named relative to the .shader file; a bare name resolves against the working directory.
std::string StageDirectory(const std::string& programPath) { return Assets::FilePath(programPath).GetDirectory(); }

// The stage file a key names, or nothing (logged) when the value is missing or not a file name.
const std::string* StageName(const nlohmann::json& description, const char* key, const std::string& path)
{
    const auto entry = description.find(key);
    if (entry == description.end() || !entry->is_string()) {
        LogGraphicsProblem(std::string("Shader program \"") + path + "\": \"" + key +
                           "\" must name a stage file; the program is not loaded");
        return nullptr;
    }
    // Points into `description`, so the JSON value must outlive the use of the name.
    return entry->get_ptr<const std::string*>();
}

}  // namespace

ShaderProgram::ShaderProgram() : mHandle(GLAvailable() ? glCreateProgram() : 0) {}

// The order of the arguments does not matter, since each stage goes to the slot of its own type;
// if both have the same type, `b` wins.
ShaderProgram::ShaderProgram(Shader* a, Shader* b) : ShaderProgram()
{
    for (Shader* stage : {a, b})
        if (stage != nullptr)
            mShaders[stage->GetType()] = stage;
    Link();
}

ShaderProgram::~ShaderProgram()
{
    DetachShader(Shader::vertex);
    DetachShader(Shader::fragment);
    if (mHandle != 0)
        glDeleteProgram(mHandle);
}

// The caller owns the result. A failed link still returns a program, so IsLinked has to be checked
// separately.
ShaderProgram* ShaderProgram::LoadFromFile(const char* path)
{
    const std::string programPath = path ? path : "";
    const JsonFile read = ReadJsonFile(Assets::FilePath::Native(programPath));
    if (!read.opened) {
        LogGraphicsProblem("Shader program \"" + programPath + "\" could not be opened");
        return nullptr;
    }
    // Text that did not parse becomes a null value and fails the object check below. The reference
    // keeps the temporary alive to the end of the function, and with it the names StageName points
    // to.
    const nlohmann::json& description = read.document ? *read.document : nlohmann::json();
    if (!description.is_object()) {
        LogGraphicsProblem("Shader program \"" + programPath +
                           "\" is not a JSON object naming a \"Vertex Shader\" and a \"Fragment Shader\"");
        return nullptr;
    }
    // Both keys are looked up before either result is tested, so a file lacking both gets both log
    // lines.
    const std::string* fragmentName = StageName(description, "Fragment Shader", programPath);
    const std::string* vertexName = StageName(description, "Vertex Shader", programPath);
    if (fragmentName == nullptr || vertexName == nullptr)
        return nullptr;

    auto program = std::make_unique<ShaderProgram>();
    program->mName = programPath;
    const std::string directory = StageDirectory(programPath);
    // Only the second call relinks, so the program is linked once, with both stages in place.
    program->SetShader(program->Adopt(std::make_unique<Shader>((directory + *fragmentName).c_str())), false);
    program->SetShader(program->Adopt(std::make_unique<Shader>((directory + *vertexName).c_str())), true);
    return program.release();
}

void ShaderProgram::Bind() const
{
    if (mHandle != 0)
        glUseProgram(mHandle);
}

void ShaderProgram::Unbind()
{
    if (GLAvailable())
        glUseProgram(0);
}

// The returned pointer survives growth of the vector, because only the owning pointers move. A
// stage replaced later stays here until the program is destroyed.
Shader* ShaderProgram::Adopt(std::unique_ptr<Shader> stage)
{
    mOwnedStages.push_back(std::move(stage));
    return mOwnedStages.back().get();
}

// Without a relink, mLinked and the cached uniform locations still describe the previous link.
void ShaderProgram::SetShader(Shader* shader, bool relink)
{
    if (shader == nullptr)
        return;
    DetachShader(shader->GetType());
    mShaders[shader->GetType()] = shader;
    if (relink)
        Link();
}

void ShaderProgram::AttachShader(Shader::EType type)
{
    Shader* stage = mShaders[type];
    // Compares GL handles rather than stage pointers, so a stage already attached is not attached
    // twice.
    if (stage == nullptr || mHandle == 0 || mAttached[type] == stage->GetOpenGLHandle())
        return;
    DetachShader(type);
    glAttachShader(mHandle, stage->GetOpenGLHandle());
    mAttached[type] = stage->GetOpenGLHandle();
}

void ShaderProgram::DetachShader(Shader::EType type)
{
    if (mAttached[type] == 0)
        return;
    // Uses the recorded handle, which is nonzero only after an attach and so implies a program
    // exists.
    glDetachShader(mHandle, mAttached[type]);
    mAttached[type] = 0;
}

void ShaderProgram::Link()
{
    mLinked = false;
    // Locations hold for one link only, including the cached -1 of a missing uniform.
    mUniformLocations.clear();
    if (mHandle == 0)
        return;
    AttachShader(Shader::vertex);
    AttachShader(Shader::fragment);
    glLinkProgram(mHandle);
    GLint status = GL_FALSE;
    glGetProgramiv(mHandle, GL_LINK_STATUS, &status);
    mLinked = status == GL_TRUE;
    mUniformLocations.clear();
    if (!mLinked) {
        // A program not read from a file has no name, so its stage paths stand in, joined like "a
        // + b".
        std::string name = mName;
        if (name.empty())
            for (Shader* stage : mShaders)
                if (stage != nullptr)
                    name += (name.empty() ? "" : " + ") + stage->GetPath();
        LogGraphicsProblem("Shader program \"" + name + "\" did not link: " + ProgramInfoLog(mHandle));
    }
}

void ShaderProgram::Load()
{
    for (Shader::EType type : {Shader::vertex, Shader::fragment}) {
        if (mShaders[type] == nullptr)
            continue;
        // A reloaded stage is a new GL object; the old one must come off the program first.
        DetachShader(type);
        mShaders[type]->Reload();
    }
    Link();
}

GLint ShaderProgram::GetUniformLocation(std::string_view name)
{
    const auto found = mUniformLocations.find(name);
    if (found != mUniformLocations.end())
        return found->second;
    // The lookup above works on the view without a copy, but GL needs a null-terminated string. A
    // miss is cached as -1 too, so it is asked for once per link.
    const std::string key(name);
    const GLint location = mHandle != 0 ? glGetUniformLocation(mHandle, key.c_str()) : -1;
    mUniformLocations.emplace(key, location);
    return location;
}

// A uniform the program does not have (location -1) is skipped, as GL itself would ignore it.
#define ORVAX_UNIFORM(Type, call)                                                         \
    void ShaderProgram::SetShaderUniform(const char* name, const Type* values, int count) \
    {                                                                                     \
        const GLint location = GetUniformLocation(name);                                  \
        if (location != -1)                                                               \
            call;                                                                         \
    }

// `count` is in elements, not floats: two glm::vec3 send six floats. Matrices go untransposed, as
// glm stores them by column like GL.
ORVAX_UNIFORM(int, glUniform1iv(location, count, values))
ORVAX_UNIFORM(float, glUniform1fv(location, count, values))
ORVAX_UNIFORM(glm::vec2, glUniform2fv(location, count, &values->x))
ORVAX_UNIFORM(glm::vec3, glUniform3fv(location, count, &values->x))
ORVAX_UNIFORM(glm::vec4, glUniform4fv(location, count, &values->x))
ORVAX_UNIFORM(Color, glUniform4fv(location, count, values->Data()))
ORVAX_UNIFORM(glm::mat3, glUniformMatrix3fv(location, count, GL_FALSE, &(*values)[0][0]))
ORVAX_UNIFORM(glm::mat4, glUniformMatrix4fv(location, count, GL_FALSE, &(*values)[0][0]))

#undef ORVAX_UNIFORM

}  // namespace Orvax::Graphics
