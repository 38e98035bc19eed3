#include "LevelFiles.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Orvax.h"

namespace Game::Editor {

namespace fs = std::filesystem;

namespace {

std::string Slashed(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string Reported(std::string line)
{
    Orvax::Console::ConsoleD::GetInstance().LogFrom("Editor", "%s", line.c_str());
    return line;
}

}  // namespace

fs::path SourceContentFolder(const fs::path& running)
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(running, error)) {
        if (!entry.is_symlink(error))
            continue;
        // Only a link that mirrors the sources (same name there) says where they are; one that brings
        // in something from elsewhere does not.
        const fs::path target = fs::canonical(entry.path(), error);
        if (!error && target.filename() == entry.path().filename())
            return target.parent_path();
    }
    return running;
}

fs::path FileOfKey(const fs::path& content, const std::string& key) { return content / Slashed(key); }

std::optional<std::string> LevelKeyFromInput(const std::string& typed)
{
    const fs::path path(Slashed(typed));
    if (typed.empty() || path.is_absolute() || !path.has_filename() || path.filename() == "." ||
        path.filename() == "..")
        return std::nullopt;
    for (const fs::path& step : path)
        if (step == "..")
            return std::nullopt;
    return EndsWith(typed, ".olevel") ? typed : typed + ".olevel";
}

std::string SaveLevel(const std::string& key)
{
    const fs::path file = FileOfKey(SourceContentFolder(fs::current_path()), key);
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    // World::SaveScene would record the file's full path in the meta file; the project's levels record
    // their content path, which is what the level manager and the content list look up.
    const std::string level = Orvax::World::GetInstance().SaveSceneText();
    const nlohmann::json meta = {{"name", fs::path(Slashed(key)).stem().string()}, {"path", key}};
    std::string problem;
    if (!Orvax::WriteFileAtomically(file, level + "\n", &problem) ||
        !Orvax::WriteFileAtomically(fs::path(file.string() + ".meta"), meta.dump(), &problem))
        return Reported("Could not save the level \"" + key + "\": " + problem);
    return Reported("Saved the level \"" + key + "\" to " + file.string());
}

}  // namespace Game::Editor
