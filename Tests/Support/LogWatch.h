#pragma once
// Collects what a piece of code reports: the engine log lines added meanwhile and standard error, each line
// once (a log line mirrored to standard error is not counted again).
#include <string>

#include <gtest/gtest.h>

#include "Core/Foundation/ConsoleD.h"

namespace OrvaxTest {

class LogWatch {
public:
    LogWatch() { Start(); }
    ~LogWatch()
    {
        if (mCapturing)
            ::testing::internal::GetCapturedStderr();
    }

    /// Everything reported since the watch started or last took, then starts again.
    std::string Take()
    {
        std::string text = ::testing::internal::GetCapturedStderr();
        mCapturing = false;
        const Orvax::Console::ConsoleD& console = Orvax::Console::ConsoleD::GetInstance();
        const auto& log = console.GetLog();
        for (std::size_t i = mFirstLine; i < log.size(); ++i) {
            RemoveMirror(text, console.GetSubsystem(i), log[i]);
            text += log[i] + "\n";
        }
        Start();
        return text;
    }

private:
    static void RemoveMirror(std::string& text, const std::string& subsystem, const std::string& line)
    {
        const std::string mirror = (subsystem.empty() ? line : "[" + subsystem + "] " + line) + "\n";
        const std::size_t at = text.find(mirror);
        if (at != std::string::npos)
            text.erase(at, mirror.size());
    }

    void Start()
    {
        mFirstLine = Orvax::Console::ConsoleD::GetInstance().GetLog().size();
        ::testing::internal::CaptureStderr();
        mCapturing = true;
    }

    std::size_t mFirstLine = 0;
    bool mCapturing = false;
};

}  // namespace OrvaxTest
