/*
 * A file dialog is shown by running an external desktop program and reading the chosen path from
 * its standard output. The request becomes an argument list in that program's dialect, the child
 * runs to completion while the caller blocks, and its exit status and output become one of three
 * outcomes. An installed runner replaces all of this, including the headless check. Only a chosen
 * path reaches the callback; a dialog that could not be shown leads to a message box.
 */
#include "Platform/FileDialog.h"

#include <cerrno>
#include <cstring>

#include <sys/wait.h>
#include <unistd.h>

#include "Platform/Environment.h"
#include "Platform/MessageBox.h"

namespace Orvax::Platform {

namespace {

// The status the child exits with when exec fails. Failures of pipe and fork, and a child ended by
// a signal, are reported the same way, so the caller moves on to the next program.
constexpr int kProgramMissing = 127;

std::function<FileDialogResult(const FileDialogRequest&)>& Runner()
{
    static std::function<FileDialogResult(const FileDialogRequest&)> runner;
    return runner;
}

std::string SpaceSeparated(const std::string& patterns)
{
    std::string out = patterns;
    for (char& c : out)
        if (c == ';')
            c = ' ';
    return out;
}

void AddZenityArguments(const FileDialogRequest& request, std::vector<std::string>& args)
{
    args.push_back("--file-selection");
    if (request.kind == FileDialogKind::Save) {
        args.push_back("--save");
        args.push_back("--confirm-overwrite");
    }
    if (!request.title.empty())
        args.push_back("--title=" + request.title);
    // The trailing slash makes zenity open this directory instead of preselecting a file of that
    // name.
    if (!request.initialDirectory.empty())
        args.push_back("--filename=" + request.initialDirectory + "/");
    // zenity wants the description first and patterns separated by spaces: "Images | *.png *.jpg".
    for (const FileFilter& f : request.filters)
        args.push_back("--file-filter=" + f.description + " | " + SpaceSeparated(f.patterns));
}

void AddKdialogArguments(const FileDialogRequest& request, std::vector<std::string>& args)
{
    args.push_back(request.kind == FileDialogKind::Save ? "--getsavefilename" : "--getopenfilename");
    // The start directory is positional and the filter follows it, so a placeholder is needed when
    // none is given.
    args.push_back(request.initialDirectory.empty() ? "." : request.initialDirectory);
    std::string filter;
    // kdialog takes one argument with a filter per line, patterns before the description: "*.png
    // *.jpg|Images".
    for (const FileFilter& f : request.filters) {
        if (!filter.empty())
            filter += '\n';
        filter += SpaceSeparated(f.patterns);
        filter += '|';
        filter += f.description;
    }
    if (!filter.empty())
        args.push_back(filter);
    if (!request.title.empty()) {
        args.push_back("--title");
        args.push_back(request.title);
    }
}

/// Runs the program without a shell and collects its standard output; answers its exit status.
int RunCollectingOutput(const std::vector<std::string>& args, std::string& output)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return kProgramMissing;
    pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return kProgramMissing;
    }
    if (child == 0) {
        // The child's standard output becomes the pipe's write end. Both original descriptors are
        // then surplus, as the duplicate survives exec.
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        // execvp needs a null pointer at the end of the list. It searches PATH and returns only on
        // failure.
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // _exit skips the exit handlers and stdio flushing inherited from the parent, which would
        // otherwise run a second time here.
        _exit(kProgramMissing);
    }
    // The parent must drop its write end, or read would never see the end of the output.
    close(pipeEnds[1]);
    char buffer[4096];
    ssize_t got;
    // The pipe is drained before waiting; a child blocked on a full pipe could not exit.
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, std::size_t(got));
    close(pipeEnds[0]);
    int status = 0;
    // Reaps the child, trying again when a signal interrupts the wait.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) ? WEXITSTATUS(status) : kProgramMissing;
}

FileDialogResult RunDialogProgram(const FileDialogRequest& request)
{
    if (IsHeadless())
        return {FileDialogResult::Outcome::NotDisplayed, {}};
    for (const char* program : {"zenity", "kdialog"}) {
        std::string output;
        int status = RunCollectingOutput(DialogArguments(program, request), output);
        if (status == kProgramMissing)
            continue;
        // The program ends the path with a line break, which is not part of the name.
        while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
            output.pop_back();
        if (status == 0 && !output.empty())
            return {FileDialogResult::Outcome::Chosen, output};
        // The program did run, so the user's refusal is final and the second program is not tried.
        return {FileDialogResult::Outcome::Cancelled, {}};
    }
    return {FileDialogResult::Outcome::NotDisplayed, {}};
}

}  // namespace

std::vector<FileFilter> ParseFileFilter(const char* filter)
{
    std::vector<FileFilter> filters;
    if (filter == nullptr)
        return filters;
    // The list is pairs of null-terminated strings, closed by an empty one.
    // "Images\0*.png;*.jpg\0\0" gives one filter, with description "Images" and patterns
    // "*.png;*.jpg". Each step skips a string and its terminator, so the caller must supply the
    // final empty string.
    while (*filter != '\0') {
        FileFilter f;
        f.description = filter;
        filter += f.description.size() + 1;
        f.patterns = filter;
        if (f.patterns.empty())
            break;  // a description without patterns ends the list
        filter += f.patterns.size() + 1;
        filters.push_back(std::move(f));
    }
    return filters;
}

std::vector<std::string> DialogArguments(const std::string& program, const FileDialogRequest& request)
{
    std::vector<std::string> args{program};
    if (program == "kdialog")
        AddKdialogArguments(request, args);
    else
        AddZenityArguments(request, args);
    return args;
}

void ShowFileDialog(const FileDialogRequest& request, const std::function<void(const char*)>& onChosen)
{
    FileDialogResult result = Runner() ? Runner()(request) : RunDialogProgram(request);
    switch (result.outcome) {
        case FileDialogResult::Outcome::Chosen:
            // The pointer belongs to the local result, so the callback must copy the path to keep
            // it.
            if (onChosen)
                onChosen(result.path.c_str());
            break;
        case FileDialogResult::Outcome::Cancelled:
            break;
        case FileDialogResult::Outcome::NotDisplayed:
            ShowMessageBox("Could not open Resource", "Code 0xFFFF, Dialog not displayed");
            break;
    }
}

void SetFileDialogRunner(std::function<FileDialogResult(const FileDialogRequest&)> runner)
{
    Runner() = std::move(runner);
}

}  // namespace Orvax::Platform
