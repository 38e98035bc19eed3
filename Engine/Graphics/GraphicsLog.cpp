/*
 * Sends graphics problems to the engine console and fetches GL info logs. Both log getters share
 * one template, which takes the matching pair of GL functions: the first asks for the length, the
 * second fills a string of that size.
 */
#include "Graphics/GraphicsLog.h"

#include "Core/Foundation/ConsoleD.h"

namespace Orvax::Graphics {

namespace {

template <typename GetLength, typename GetLog>
std::string InfoLog(GLuint handle, GetLength getLength, GetLog getLog)
{
    GLint length = 0;
    getLength(handle, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        getLog(handle, length, nullptr, log.data());
    // GL's length counts the terminating null, so "ok\n" arrives as 4 characters and leaves as
    // "ok".
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n'))
        log.pop_back();
    return log;
}

}  // namespace

void LogGraphicsProblem(const std::string& line)
{
    // Even while the console is hidden: a broken shader or image should not go unseen.
    Console::ConsoleD::GetInstance().Report("Graphics", "%s", line.c_str());
}

std::string ShaderInfoLog(GLuint stage) { return InfoLog(stage, glGetShaderiv, glGetShaderInfoLog); }

std::string ProgramInfoLog(GLuint program) { return InfoLog(program, glGetProgramiv, glGetProgramInfoLog); }

}  // namespace Orvax::Graphics
