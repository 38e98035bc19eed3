#pragma once
// Collects what a piece of code reports: the engine log lines added meanwhile and standard error.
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
        const auto& log = Orvax::Console::ConsoleD::GetInstance().GetLog();
        for (std::size_t i = mFirstLine; i < log.size(); ++i)
            text += log[i] + "\n";
        Start();
        return text;
    }

private:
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
