#pragma once
// Files, log lines and a scripted save dialog for the scene tests.
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "Core/Foundation/ConsoleD.h"
#include "Platform/FileDialog.h"

namespace OrvaxTest {

inline std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

/// Whether some log line contains text.
inline bool LogHas(const std::string& text)
{
    const auto& log = Orvax::Console::ConsoleD::GetInstance().GetLog();
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i].find(text) != std::string::npos)
            return true;
    return false;
}

/// Answers the file dialogs with a fixed choice (none = cancel) while it lives, keeping the last request.
class DialogAnswer {
public:
    explicit DialogAnswer(std::optional<std::string> choice)
    {
        Orvax::Platform::SetFileDialogRunner([this, choice](const Orvax::Platform::FileDialogRequest& request) {
            mRequest = request;
            using Result = Orvax::Platform::FileDialogResult;
            return choice ? Result{Result::Outcome::Chosen, *choice} : Result{Result::Outcome::Cancelled, ""};
        });
    }
    ~DialogAnswer() { Orvax::Platform::SetFileDialogRunner({}); }
    DialogAnswer(const DialogAnswer&) = delete;
    DialogAnswer& operator=(const DialogAnswer&) = delete;

    const Orvax::Platform::FileDialogRequest& request() const { return mRequest; }

private:
    Orvax::Platform::FileDialogRequest mRequest;
};

}  // namespace OrvaxTest
