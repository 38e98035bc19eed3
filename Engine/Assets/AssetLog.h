#pragma once
// The resource code's one door to the engine log, so every import problem names its file.
namespace Orvax::Assets {

/// Formats like printf and appends one line to the engine log. Main thread only.
void LogAssetProblem(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace Orvax::Assets
