#pragma once
// The editor's keys, read through the engine's input (so a key typed into a field is no hotkey), and what
// they do.
#include <filesystem>
#include <string>

#include "Orvax.h"

namespace Game::Editor {

namespace HotkeyKeys {
inline constexpr Orvax::Key PlayEdit = Orvax::Keys::F1;
inline constexpr Orvax::Key HideOverlay = Orvax::Keys::F2;
inline constexpr Orvax::Key Reload = Orvax::Keys::F5;
inline constexpr Orvax::Key ReloadModule = Orvax::Keys::F6;
inline constexpr Orvax::Key FullScreen = Orvax::Keys::F11;
inline constexpr Orvax::Key Screenshot = Orvax::Keys::F12;
}  // namespace HotkeyKeys

/// The panel's help line.
inline constexpr const char* kHotkeyHelp =
    "F1 play/edit   F2 hide the overlay   F5 reload changed content   F6 reload the game module   "
    "F11 full screen   F12 screenshot";

/// Reloads in place every asset whose file changed on disk (F5); what a file watcher calls when the
/// project's content changes. Open content lists rescan after it.
void ReloadChangedContent();
/// Counts ReloadChangedContent calls, so panels that show content know when to look again.
unsigned ContentGeneration();

/// Asks the engine to load the game module's latest build at the end of this frame (F6); a rebuilt module is
/// also picked up by itself.
void ReloadGameModule();
/// The last module reload's outcome for the panel, or empty before the first.
std::string ModuleReloadLine();

void ToggleFullScreen();

/// Where a screenshot taken now goes: the project's folder (the one that holds its content folder),
/// named by the local time, "Screenshot-20261221-151804.png".
std::filesystem::path ScreenshotPath(const std::filesystem::path& contentFolder);
/// Writes the frame being drawn there and says where in the log. Answers the file, or empty on failure.
std::string TakeScreenshot();

}  // namespace Game::Editor
