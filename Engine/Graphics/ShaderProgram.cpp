#include "Graphics/ShaderProgram.h"

#include <nlohmann/json.hpp>

#include "Assets/FilePath.h"
#include "Graphics/GraphicsFiles.h"
#include "Graphics/GraphicsLog.h"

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
    return entry->get_ptr<const std::string*>();
}

}  // namespace

ShaderProgram::ShaderProgram() : mHandle(glCreateProgram()) {}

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
    glDeleteProgram(mHandle);
}

ShaderProgram* ShaderProgram::LoadFromFile(const char* path)
{
    const std::string programPath = path ? path : "";
    std::string text;
    if (!ReadFileText(programPath, text)) {
        LogGraphicsProblem("Shader program \"" + programPath + "\" could not be opened");
        return nullptr;
    }
    const nlohmann::json description = nlohmann::json::parse(text, nullptr, false);
    if (!description.is_object()) {
        LogGraphicsProblem("Shader program \"" + programPath +
                           "\" is not a JSON object naming a \"Vertex Shader\" and a \"Fragment Shader\"");
        return nullptr;
    }
    const std::string* fragmentName = StageName(description, "Fragment Shader", programPath);
    const std::string* vertexName = StageName(description, "Vertex Shader", programPath);
    if (fragmentName == nullptr || vertexName == nullptr)
        return nullptr;

    auto program = std::make_unique<ShaderProgram>();
    program->mName = programPath;
    const std::string directory = StageDirectory(programPath);
    program->SetShader(program->Adopt(std::make_unique<Shader>((directory + *fragmentName).c_str())), false);
    program->SetShader(program->Adopt(std::make_unique<Shader>((directory + *vertexName).c_str())), true);
    return program.release();
}

Shader* ShaderProgram::Adopt(std::unique_ptr<Shader> stage)
{
    mOwnedStages.push_back(std::move(stage));
    return mOwnedStages.back().get();
}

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
    if (stage == nullptr || mAttached[type] == stage->GetOpenGLHandle())
        return;
    DetachShader(type);
    glAttachShader(mHandle, stage->GetOpenGLHandle());
    mAttached[type] = stage->GetOpenGLHandle();
}

void ShaderProgram::DetachShader(Shader::EType type)
{
    if (mAttached[type] == 0)
        return;
    glDetachShader(mHandle, mAttached[type]);
    mAttached[type] = 0;
}

void ShaderProgram::Link()
{
    AttachShader(Shader::vertex);
    AttachShader(Shader::fragment);
    glLinkProgram(mHandle);
    GLint status = GL_FALSE;
    glGetProgramiv(mHandle, GL_LINK_STATUS, &status);
    mLinked = status == GL_TRUE;
    mUniformLocations.clear();
    if (!mLinked) {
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
    const std::string key(name);
    const GLint location = glGetUniformLocation(mHandle, key.c_str());
    mUniformLocations.emplace(key, location);
    return location;
}

void ShaderProgram::SetShaderUniform(const char* name, const int* values, int count)
{
    glUniform1iv(GetUniformLocation(name), count, values);
}

void ShaderProgram::SetShaderUniform(const char* name, const float* values, int count)
{
    glUniform1fv(GetUniformLocation(name), count, values);
}

void ShaderProgram::SetShaderUniform(const char* name, const glm::vec2* values, int count)
{
    glUniform2fv(GetUniformLocation(name), count, &values->x);
}

void ShaderProgram::SetShaderUniform(const char* name, const glm::vec3* values, int count)
{
    glUniform3fv(GetUniformLocation(name), count, &values->x);
}

void ShaderProgram::SetShaderUniform(const char* name, const glm::vec4* values, int count)
{
    glUniform4fv(GetUniformLocation(name), count, &values->x);
}

void ShaderProgram::SetShaderUniform(const char* name, const Color* values, int count)
{
    glUniform4fv(GetUniformLocation(name), count, values->Data());
}

void ShaderProgram::SetShaderUniform(const char* name, const glm::mat3* values, int count)
{
    glUniformMatrix3fv(GetUniformLocation(name), count, GL_FALSE, &(*values)[0][0]);
}

void ShaderProgram::SetShaderUniform(const char* name, const glm::mat4* values, int count)
{
    glUniformMatrix4fv(GetUniformLocation(name), count, GL_FALSE, &(*values)[0][0]);
}

}  // namespace Orvax::Graphics
