#pragma once
// Reloads the project's content when one of its files changes on disk (an image saved from a paint program,
// a level edited by hand), as F5 does, through the system's change notification.
#include <filesystem>
#include <memory>

#include "Orvax.h"

namespace Game::Editor {

class ContentWatch {
public:
    /// Follows the content folder and everything below it; a folder that cannot be followed is said once.
    void Start(const std::filesystem::path& contentFolder);
    /// Once per frame: reloads the changed content when files have settled. Answers whether it reloaded.
    bool Poll();

private:
    std::unique_ptr<Orvax::Platform::FileWatcher> mWatcher;
};

}  // namespace Game::Editor
