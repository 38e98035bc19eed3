/*
 * Shows the console's log with filters for subsystem and severity. Catch reads only the lines
 * added since the last call, guesses each one's level from its wording and notes its subsystem.
 * The panel stores line indices rather than text, so drawing goes from a row through mShown to the
 * log line, and a new filter only rebuilds that index list.
 */
#include "LogPanel.h"

#include <algorithm>
#include <cctype>

#include <imgui.h>

#include "Orvax.h"

namespace Game::Editor {

namespace {

constexpr const char* kNoSubsystem = "General";
// In the order of LogLevel's values, because the combo's index is cast straight to a LogLevel.
constexpr const char* kLevelNames[] = {"Info", "Warning", "Error"};

const Orvax::Array<std::string>& Lines() { return Orvax::Console::ConsoleD::GetInstance().GetLog(); }

// Finds the words anywhere in the text, even inside longer words; they must be given in lower
// case.
bool Says(const std::string& lowered, std::initializer_list<const char*> words)
{
    return std::any_of(words.begin(), words.end(),
                       [&lowered](const char* word) { return lowered.find(word) != std::string::npos; });
}

ImVec4 ColourOf(LogLevel level)
{
    switch (level) {
        case LogLevel::Error:
            return ImVec4(1.0f, 0.45f, 0.4f, 1.0f);
        case LogLevel::Warning:
            return ImVec4(1.0f, 0.8f, 0.35f, 1.0f);
        default:
            return ImGui::GetStyleColorVec4(ImGuiCol_Text);
    }
}

}  // namespace

LogLevel LevelOfLine(const std::string& line)
{
    std::string lowered(line);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes beyond ASCII can be.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    // Errors are tested first, so "Warning: could not open" counts as an error.
    if (Says(lowered, {"error", "cannot", "could not", "failed", "no such", "not valid", "invalid", "unrecognized"}))
        return LogLevel::Error;
    if (Says(lowered, {"warning", "skipped", "refused", "ignored", "instead", "missing", "is off", "left out"}))
        return LogLevel::Warning;
    return LogLevel::Info;
}

std::string SubsystemOfLine(std::size_t index)
{
    std::string subsystem = Orvax::Console::ConsoleD::GetInstance().GetSubsystem(index);
    // Gives unnamed lines a name that can be picked, since an empty filter already stands for all
    // subsystems.
    return subsystem.empty() ? kNoSubsystem : subsystem;
}

void LogPanel::Catch()
{
    const Orvax::Array<std::string>& lines = Lines();
    for (; mRead < lines.size(); ++mRead) {
        // The level goes in before Passes is asked, because Passes reads mLevels at the same
        // index. Both rely on mLevels having one entry per line read.
        mLevels.push_back(LevelOfLine(lines[mRead]));
        mSubsystems.insert(SubsystemOfLine(mRead));
        if (Passes(mRead))
            mShown.push_back(mRead);
    }
}

void LogPanel::SetFilter(const std::string& subsystem, LogLevel least)
{
    mSubsystem = subsystem;
    mLeast = least;
    Refilter();
}

bool LogPanel::Passes(std::size_t index) const
{
    return mLevels[index] >= mLeast && (mSubsystem.empty() || SubsystemOfLine(index) == mSubsystem);
}

void LogPanel::Refilter()
{
    // Catching up first gives every line up to mRead a level; whatever this adds to mShown is
    // cleared and rebuilt under the new filter.
    Catch();
    mShown.clear();
    for (std::size_t i = 0; i < mRead; ++i)
        if (Passes(i))
            mShown.push_back(i);
}

void LogPanel::Draw()
{
    Catch();
    ImGui::SetNextWindowPos(ImVec2(940.0f, 660.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(820.0f, 220.0f), ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Log")) {
        ImGui::End();
        return;
    }
    ImGui::SetNextItemWidth(160.0f);
    if (ImGui::BeginCombo("Subsystem", mSubsystem.empty() ? "All" : mSubsystem.c_str())) {
        if (ImGui::Selectable("All", mSubsystem.empty()))
            SetFilter({}, mLeast);
        for (const std::string& subsystem : mSubsystems)
            if (ImGui::Selectable(subsystem.c_str(), subsystem == mSubsystem))
                SetFilter(subsystem, mLeast);
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    ImGui::SetNextItemWidth(120.0f);
    int least = int(mLeast);
    if (ImGui::Combo("At least", &least, kLevelNames, 3))
        SetFilter(mSubsystem, LogLevel(least));
    ImGui::SameLine();
    ImGui::Checkbox("Follow", &mFollow);
    ImGui::BeginChild("lines");
    // Only the rows in view are formatted, which keeps a long log cheap to draw.
    ImGuiListClipper clipper;
    clipper.Begin(int(mShown.size()));
    while (clipper.Step())
        for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row) {
            const std::size_t index = mShown[std::size_t(row)];
            ImGui::PushStyleColor(ImGuiCol_Text, ColourOf(mLevels[index]));
            ImGui::Text("[%s] %s", SubsystemOfLine(index).c_str(), Lines()[index].c_str());
            ImGui::PopStyleColor();
        }
    // Follows only while the view is at the bottom, so scrolling up to read is not undone by new
    // lines.
    if (mFollow && ImGui::GetScrollY() >= ImGui::GetScrollMaxY())
        ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
    ImGui::End();
}

}  // namespace Game::Editor
