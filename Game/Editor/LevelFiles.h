#pragma once
// Levels as files of the project's sources. The engine runs the project from the build, where the
// hand-written folders (Levels, Scripts, ...) are links into the source tree; a level saved from here is
// written where its link leads, so it is the source file and shows on the next run without a rebuild.
#include <filesystem>
#include <optional>
#include <string>

namespace Game::Editor {

/// The source folder behind the running content folder: the folder holding what its first mirroring link
/// (one whose target has its own name) leads to, or the running folder itself when it has no such link.
std::filesystem::path SourceContentFolder(const std::filesystem::path& running);

/// A level's content path ("Levels\\Meadow.olevel") as the file it names below `content`.
std::filesystem::path FileOfKey(const std::filesystem::path& content, const std::string& key);

/// The content path a person typed for Save As, made a level path (".olevel" added when missing); none when
/// it would leave the content folder (absolute, or with a ".." step) or names no file.
std::optional<std::string> LevelKeyFromInput(const std::string& typed);

/// Writes the world as the level `key` and its meta file (whose "path" is the key, as the project's other
/// levels have it) into the source content folder. Answers the line that says where it wrote, or why not;
/// the same line goes to the log.
std::string SaveLevel(const std::string& key);

}  // namespace Game::Editor
