#pragma once
// Native open and save dialogs through the desktop's dialog program (zenity, else kdialog), started with an
// argument vector: no shell ever sees the title, filter or directory. Cancelling is silent. Without a dialog
// program, or in a headless run, the "Code 0xFFFF, Dialog not displayed" box is shown. Tests replace the
// dialog with SetFileDialogRunner.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Orvax::Platform {

enum class FileDialogKind { Open, Save };

struct FileFilter {
    std::string description;  ///< "Orvax Space"
    std::string patterns;     ///< "*.ospace", several separated by ';'
};

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    std::string title;
    std::vector<FileFilter> filters;
    std::string initialDirectory;
};

/// What a dialog run gave: a chosen path, a cancel, or a failure to show any dialog.
struct FileDialogResult {
    enum class Outcome { Chosen, Cancelled, NotDisplayed } outcome = Outcome::Cancelled;
    std::string path;
};

/// Reads a filter list in the "description\0pattern\0...\0\0" form. Null gives no filter.
std::vector<FileFilter> ParseFileFilter(const char* filter);

/// The argument vector for a dialog program ("zenity" or "kdialog").
std::vector<std::string> DialogArguments(const std::string& program, const FileDialogRequest& request);

/// Runs the dialog; calls onChosen with the path when one was chosen.
void ShowFileDialog(const FileDialogRequest& request, const std::function<void(const char*)>& onChosen);

/// Replaces the dialog program (tests); an empty function restores it.
void SetFileDialogRunner(std::function<FileDialogResult(const FileDialogRequest&)> runner);

}  // namespace Orvax::Platform
