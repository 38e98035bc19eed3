#pragma once
// One door from the graphics code to the engine log, so shader, program and image problems name their file.
#include <string>

#include <GL/glew.h>

namespace Orvax::Graphics {

/// Appends one line to the engine log. Main thread only (the log is not locked).
void LogGraphicsProblem(const std::string& line);

/// The GL info log of a shader stage or of a program, without its trailing line breaks.
std::string ShaderInfoLog(GLuint stage);
std::string ProgramInfoLog(GLuint program);

}  // namespace Orvax::Graphics
