/*
 * Runs the engine's single window against a real display, and its file dialogs with the user's
 * part played by the test. Window tests open it through OpenWindow, cause a change by a call or a
 * pushed SDL event, and let Update drain the event queue before checking the outcome. Dialog tests
 * replace the runner that would show a dialog and the sink that receives message boxes, then check
 * what reached each. The last test looks only at the argument lists built for the dialog programs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <cerrno>

#include <SDL2/SDL.h>
#include <sys/resource.h>

#include "Core/Foundation/ConsoleD.h"
#include "Platform/FileDialog.h"
#include "Platform/MessageBox.h"
#include "Platform/Window.h"

using namespace Orvax::Platform;
using EngineWindow = Orvax::Platform::Window::Window;

namespace {

// Every test works on the same window object, so each calls this first, also after an earlier one
// has closed it. The priority is read before Initialize to compare with the value after.
EngineWindow& OpenWindow()
{
    EngineWindow& window = EngineWindow::GetInstance();
    errno = 0;
    const int priority = getpriority(PRIO_PROCESS, 0);
    EXPECT_TRUE(window.Initialize()) << SDL_GetError();
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), priority) << "opening the window leaves the process priority alone";
    return window;
}

// The event is addressed by window ID, so the window must be open. SDL copies it into its queue,
// which is why a local variable will do.
void PushWindowEvent(Uint8 kind, int data1 = 0, int data2 = 0)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    event.window.windowID = SDL_GetWindowID(EngineWindow::GetInstance().GetHandle());
    event.window.data1 = data1;
    event.window.data2 = data2;
    SDL_PushEvent(&event);
}

}  // namespace

TEST(Window, OpensAtItsCreationSizeAndTracksResizes)
{
    EngineWindow& window = OpenWindow();
    ASSERT_NE(window.GetHandle(), nullptr);
    EXPECT_TRUE(window.Exists());
    EXPECT_EQ(window.GetDimensions(), glm::vec2(600.0f, 400.0f));
    EXPECT_EQ(window.GetTitle(), nullptr);
    const char* title = "Level 1";
    window.SetTitle(title);
    // Compares the pointers, not the letters: the window hands back the very pointer it was given.
    // The text must therefore outlive its use as the title, which a literal does.
    EXPECT_EQ(window.GetTitle(), title);
    EXPECT_STREQ(SDL_GetWindowTitle(window.GetHandle()), "Level 1");

    // A resize from outside (the user, the desktop): the X server reports it and the pump picks it up.
    std::size_t resizeEvents = 0;
    window.AddEventListener([&](const SDL_Event& e) {
        // The comparison adds 1 for a size change and 0 for other events.
        resizeEvents += e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
    });
    SDL_SetWindowSize(window.GetHandle(), 800, 450);
    // The resize arrives some time after the request, so this polls for up to 300 rounds of 10 ms,
    // about 3 seconds.
    for (int i = 0; i < 300 && window.GetDimensions() != glm::vec2(800.0f, 450.0f); ++i) {
        SDL_Delay(10);
        window.Update();
    }
    EXPECT_EQ(window.GetDimensions(), glm::vec2(800.0f, 450.0f));
    EXPECT_GT(resizeEvents, 0u) << "listeners see the drained events";
    EXPECT_TRUE(window.Exists());
}

TEST(Window, CloseRequestsEndIt)
{
    struct Case {
        const char* what;
        bool quit;
    };
    for (const Case& c : {Case{"window close", false}, Case{"quit", true}}) {
        // Opened again each round, because the round before ended it.
        EngineWindow& window = OpenWindow();
        if (c.quit) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        } else {
            PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
        }
        EXPECT_TRUE(window.Exists()) << "nothing happens before the pump";
        window.Update();
        EXPECT_FALSE(window.Exists()) << c.what;
    }
}

TEST(Window, FullScreenActsOnceAndLeavesToTheStoredPlaceAndSize)
{
    EngineWindow& window = OpenWindow();
    // Set before going full screen, so that leaving has a size to return to that differs from the
    // one at creation.
    window.SetSize({640.0f, 360.0f});
    window.SetFullscreen(true);
    glm::vec2 fullSize = window.GetDimensions();
    EXPECT_TRUE(window.GetFullscreen());
    // A repeated request must change nothing; had it stored the full-screen size as the one to
    // return to, the 640 by 360 check below would fail.
    window.SetFullscreen(true);
    EXPECT_EQ(window.GetDimensions(), fullSize);
    SDL_Rect monitor;
    SDL_GetDisplayBounds(0, &monitor);
    EXPECT_EQ(fullSize, glm::vec2(float(monitor.w), float(monitor.h)));

    window.SetFullscreen(false);
    EXPECT_FALSE(window.GetFullscreen());
    EXPECT_EQ(window.GetDimensions(), glm::vec2(640.0f, 360.0f));
    EXPECT_EQ(window.GetPosition(), glm::vec2(0.0f)) << "no SetPosition: the initial place";
    EXPECT_EQ(SDL_GetWindowFlags(window.GetHandle()) & SDL_WINDOW_BORDERLESS, 0u);
}

TEST(FileDialog, ChosenCancelledAndNotDisplayed)
{
    std::vector<MessageBoxCall> boxes;
    SetMessageBoxSink([&](const MessageBoxCall& c) { boxes.push_back(c); });
    FileDialogRequest seen;
    FileDialogResult answer;
    // The runner reads answer when it is called, so each part of the test sets answer first and
    // then opens the dialog. It also records the request it was given.
    SetFileDialogRunner([&](const FileDialogRequest& r) {
        seen = r;
        return answer;
    });
    std::vector<std::string> chosen;
    auto open = [&] {
        // The filter is a run of null-ended texts, description then patterns, closed by an empty
        // one. The four texts here make the two filters checked below.
        EngineWindow::GetInstance().ShowWindowsFileExpolrer("Open level", "Orvax Level\0*.olevel\0All\0*.*\0\0",
                                                            "Levels",
                                                            [&](const char* path) { chosen.push_back(path); });
    };

    answer = {FileDialogResult::Outcome::Chosen, "/levels/a.olevel"};
    open();
    EXPECT_EQ(chosen, (std::vector<std::string>{"/levels/a.olevel"}));
    EXPECT_EQ(seen.title, "Open level");
    EXPECT_EQ(seen.initialDirectory, "Levels");
    ASSERT_EQ(seen.filters.size(), 2u);
    EXPECT_EQ(seen.filters[0].description, "Orvax Level");
    EXPECT_EQ(seen.filters[1].patterns, "*.*");

    answer = {FileDialogResult::Outcome::Cancelled, {}};
    open();
    // Still the one path from before: the callback is not called on a cancel.
    EXPECT_EQ(chosen.size(), 1u);
    EXPECT_TRUE(boxes.empty()) << "cancelling is silent";

    answer = {FileDialogResult::Outcome::NotDisplayed, {}};
    open();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Could not open Resource");
    EXPECT_EQ(boxes[0].caption, "Code 0xFFFF, Dialog not displayed");
    // The runner refers to locals of this test, so it is removed before they go. The sink stays a
    // little longer to catch the box of the next call.
    SetFileDialogRunner(nullptr);

    // The real runner never blocks a headless run.
    open();
    EXPECT_EQ(boxes.size(), 2u);
    SetMessageBoxSink(nullptr);
}

TEST(FileDialog, TextsReachTheProgramAsSingleArgumentsNeverThroughAShell)
{
    // The title and folder hold quotes, a semicolon, a dollar sign and backticks. Each must arrive
    // inside one argument, unchanged, because nothing on the way may interpret them.
    FileDialogRequest request{
        FileDialogKind::Save, "x\"; rm -rf / #", {{"Orvax Space", "*.ospace;*.json"}}, "$HOME/`id`"};
    // The folder gets a closing slash, which marks it as a folder and not a file name to suggest.
    // The semicolon between patterns becomes a space.
    EXPECT_EQ(DialogArguments("zenity", request),
              (std::vector<std::string>{"zenity", "--file-selection", "--save", "--confirm-overwrite",
                                        "--title=x\"; rm -rf / #", "--filename=$HOME/`id`/",
                                        "--file-filter=Orvax Space | *.ospace *.json"}));
    // Here the folder stays as given, and the filter puts the patterns before the description.
    EXPECT_EQ(DialogArguments("kdialog", request),
              (std::vector<std::string>{"kdialog", "--getsavefilename", "$HOME/`id`", "*.ospace *.json|Orvax Space",
                                        "--title", "x\"; rm -rf / #"}));
    // No filter at all gives an empty list.
    EXPECT_TRUE(ParseFileFilter(nullptr).empty());
}
