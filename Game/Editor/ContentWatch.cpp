/*
 * Turns file change notifications into content reloads, polled by the caller.
 */
#include "ContentWatch.h"

#include "Hotkeys.h"

namespace Game::Editor {

void ContentWatch::Start(const std::filesystem::path& contentFolder)
{
    mWatcher = std::make_unique<Orvax::Platform::FileWatcher>(contentFolder, true);
    if (!mWatcher->IsWatching())
        Orvax::Console::ConsoleD::GetInstance().LogFrom("Editor", "Content changes are not followed: %s",
                                                        mWatcher->GetProblem().c_str());
}

bool ContentWatch::Poll()
{
    // Before Start there is no watcher and the answer is false. However many changes were taken
    // together, they cause one reload.
    if (!mWatcher || mWatcher->TakeChanges().empty())
        return false;
    ReloadChangedContent();
    return true;
}

}  // namespace Game::Editor
