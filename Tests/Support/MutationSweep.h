#pragma once
// What every mutation sweep shares: the engine's importers and components registered, a scratch project
// directory made the working directory, message boxes recorded instead of shown, and helpers to write
// a mutant under a name of its own. Audio and physics are started as the engine starts them (the resource manager keeps
// what it imported once per key).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/MessageBox.h"
#include "Support/Mutants.h"
#include "Support/TempFolder.h"

namespace Orvax {
class ResourceManager;
}

namespace OrvaxTest {

class MutationSweep : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes `bytes` as a file of its own in the project, named `stem`-<counter>.`extension`; returns the name.
    std::string WriteFresh(const std::string& stem, const std::string& extension, const std::string& bytes);
    std::size_t LogSize() const;
    /// The sample project's drawn images and, for the sounds levels name, a fixture tone, in the project.
    void ProvideLevelAssets();
    /// Checks for a GL context, provides the level assets and reads the level at `path` (relative to the
    /// repository) into `original`. Call through ASSERT_NO_FATAL_FAILURE.
    void ReadLevelUnderTest(const std::string& path, std::string& original);
    /// Every JSON mutant of the level either loads whole or throws the JSON library's error and leaves the
    /// world as the good level left it; `framesAfterEach` frames run on whatever loaded, and the good level
    /// loads the same again after each.
    void ExpectEachMutantLoadsWholeOrNotAtAll(const std::string& original, int framesAfterEach = 1);

    Orvax::ResourceManager& rm;
    TempFolder project;
    std::vector<Orvax::Platform::MessageBoxCall> boxes;
    MutationSweep();

private:
    int mCounter = 0;
    std::string mWorkingDirectory;
};

/// The source file of a fixture or of the engine's content, by path relative to the repository.
std::string SourceFile(const std::string& relative);

/// The main loop's passes over the world (BeginPlay, ticks, collisions, audio, late ticks, a render and the
/// end-of-frame removals), so what components made of a file is used once.
void RunOneFrame();

/// One line per space, object and component count: what a loaded world holds.
std::string WorldSignature();

}  // namespace OrvaxTest
