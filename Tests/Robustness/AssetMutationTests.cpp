// Every mutant of the shader, meta, image and sound files, imported through the resource manager and the
// audio manager as the engine does; after each, a good copy still imports whole.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "Assets/ResourceManager.h"
#include "Audio/AudioManager.h"
#include "Audio/Sound.h"
#include "Audio/SoundBuffer.h"
#include "Core/Foundation/ConsoleD.h"
#include "Graphics/BackgroundTextureLoader.h"
#include "Graphics/ShaderProgram.h"
#include "Graphics/Texture.h"
#include "Support/MutationSweep.h"
#include "Support/TestGLContext.h"

using namespace Orvax;

namespace {

constexpr std::size_t kHeaderBytes = 64;

// Looks only at lines from index first onward. Callers take LogSize() just before an import, so a
// message about an earlier mutant cannot satisfy the check. When nothing was logged since, the
// loop does not run and the answer is false.
bool LogMentionsSince(std::size_t first, const std::string& text)
{
    const auto& log = Console::ConsoleD::GetInstance().GetLog();
    for (std::size_t i = first; i < log.size(); ++i)
        if (log[i].find(text) != std::string::npos)
            return true;
    return false;
}

// Fixture for the four sweeps. Each test first imports the unchanged asset, then for every mutant
// imports the damaged bytes, collects, and imports the good bytes again, so harm left in the
// shared managers shows up under the trace of the mutant that caused it.
class AssetMutants : public OrvaxTest::MutationSweep {
protected:
    void SetUp() override
    {
        // A fatal failure here returns before the base set-up, and gtest then skips the test body,
        // so nothing is imported without a context.
        ASSERT_TRUE(context.Ok()) << "no GL 3.3 context (run under xvfb-run)";
        MutationSweep::SetUp();
    }

    // Steps the loader on the calling thread until its queue is empty. The bound of 1000 steps
    // keeps a queue that never empties from hanging the run; in that case it returns quietly with
    // work still queued.
    static void DrainLoader()
    {
        BackgroundTextureLoader& loader = BackgroundTextureLoader::GetInstance();
        for (int step = 0; step < 1000 && loader.GetQueueSize() > 0; ++step)
            loader.Step();
    }

    // Drops what no one uses, as a level change does, so freeing half-made records is exercised too.
    void Collect()
    {
        // Emptied first, so no decode is still queued for a record that the collection may free.
        DrainLoader();
        rm.ResetManagerUsageFlag();
        rm.CollectGarbage();
    }

    // Returns null both when there is no record and when the record holds no data. The cast is
    // unchecked, so pass only names that import as textures, and do not use the pointer after
    // Collect(), which may free it.
    Graphics::Texture* ImportTexture(const std::string& name)
    {
        Assets::IResource* record = rm.GetResource(name.c_str());
        DrainLoader();  // a queued decode finishes before the record is looked at
        record = rm.GetResource(name.c_str());
        return record ? static_cast<Graphics::Texture*>(record->mData) : nullptr;
    }

    // Built with the fixture, so it exists before SetUp() checks it, and it lasts until after
    // TearDown().
    OrvaxTest::GLContext context;
};

TEST_F(AssetMutants, ShaderProgramsAndStages)
{
    // The stage sources are copied beside the programs under test, so a program can find its
    // stages in the scratch project.
    std::filesystem::create_directories(project.Path() / "Shaders");
    for (const auto& entry : std::filesystem::directory_iterator(OrvaxTest::SourceFile("Content/Shaders")))
        std::filesystem::copy_file(entry.path(), project.Path() / "Shaders" / entry.path().filename());
    auto importProgram = [&](const std::string& bytes) {
        // "Shaders/" is 8 characters; they are cut and put back with the backslash used in
        // resource names.
        const std::string name = "Shaders\\" + WriteFresh("Shaders/program", "shader", bytes).substr(8);
        Assets::IResource* record = rm.GetResource(name.c_str());
        return std::make_pair(name, record ? static_cast<Graphics::ShaderProgram*>(record->mData) : nullptr);
    };
    // ASSERT_NE leaves only this lambda, so a missing program is recorded as a failure while the
    // sweep goes on to the next mutant.
    auto expectGoodProgramLinks = [&](const std::string& file) {
        auto [name, program] = importProgram(OrvaxTest::ReadBytes(OrvaxTest::SourceFile("Content/Shaders/" + file)));
        ASSERT_NE(program, nullptr) << name;
        EXPECT_TRUE(program->IsLinked()) << name;
    };

    for (const char* file :
         {"TextureMap.shader", "Line.shader", "Font.shader", "Particle.shader", "SpriteBatch.shader"}) {
        SCOPED_TRACE(file);
        expectGoodProgramLinks(file);
        for (const OrvaxTest::Mutant& mutant : OrvaxTest::JsonMutants(
                 OrvaxTest::ReadBytes(OrvaxTest::SourceFile(std::string("Content/Shaders/") + file)))) {
            SCOPED_TRACE(mutant.what);
            const std::size_t lines = LogSize();
            auto [name, program] = importProgram(mutant.bytes);
            // Some mutations do no harm and still link, so a log line is demanded only of a
            // program that is missing or unlinked.
            if (program == nullptr || !program->IsLinked()) {
                // Removes the folder prefix, again 8 characters, so the match rests on the file
                // name alone.
                EXPECT_TRUE(LogMentionsSince(lines, name.substr(8))) << "a failed program is named in the log";
            }
            Collect();
            expectGoodProgramLinks(file);
        }
    }

    // Cut and damaged stage sources, in a program that is otherwise good.
    for (const char* stage : {"TextureMap.frag", "VertexTransform.vert"}) {
        const std::string source = OrvaxTest::ReadBytes(OrvaxTest::SourceFile(std::string("Content/Shaders/") + stage));
        const bool fragment = std::string(stage).ends_with(".frag");
        for (const OrvaxTest::Mutant& mutant : OrvaxTest::BinaryMutants(source, 16)) {
            SCOPED_TRACE(std::string(stage) + " " + mutant.what);
            const std::string damaged = WriteFresh("Shaders/stage", fragment ? "frag" : "vert", mutant.bytes).substr(8);
            // Only one slot gets the damaged file. For "TextureMap.frag" the fragment slot names
            // it and the vertex slot keeps the good "VertexTransform.vert".
            const nlohmann::json description = {{"Fragment Shader", fragment ? damaged : "TextureMap.frag"},
                                                {"Vertex Shader", fragment ? "VertexTransform.vert" : damaged}};
            // The result is ignored because a cut or changed source may still compile; what counts
            // is that the good program links afterwards.
            importProgram(description.dump());
            Collect();
            expectGoodProgramLinks("TextureMap.shader");
        }
    }
}

TEST_F(AssetMutants, MetaFilesOfATexture)
{
    std::filesystem::create_directories(project.Path() / "Textures");
    // The image is 4 pixels wide, and the width of 4 expected below shows that the good meta file
    // led to this image.
    OrvaxTest::WriteTwoColourPng(project.File("Textures/Hero.png"), 4, 2, 0xFF0000FF, 0x0000FFFF);
    const std::string good =
        OrvaxTest::ReadBytes(OrvaxTest::SourceFile("Projects/Demo/Content/Textures/Hero.png.meta"));
    auto expectGoodMetaImports = [&] {
        Graphics::Texture* texture =
            ImportTexture("Textures\\" + WriteFresh("Textures/good", "png.meta", good).substr(9));
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetWidth(), 4u);
    };
    expectGoodMetaImports();
    for (const OrvaxTest::Mutant& mutant : OrvaxTest::JsonMutants(good)) {
        SCOPED_TRACE(mutant.what);
        // No result is required here, since a changed meta file may still lead to the image.
        ImportTexture("Textures\\" + WriteFresh("Textures/meta", "png.meta", mutant.bytes).substr(9));
        Collect();
        expectGoodMetaImports();
    }
}

TEST_F(AssetMutants, PngImages)
{
    const std::string made = OrvaxTest::WriteTwoColourPng(project.File("made.png"), 16, 8, 0xFF0000FF, 0x00FF00FF);
    for (const std::string& source : {OrvaxTest::SourceFile("Content/Textures/Default.png"), made}) {
        SCOPED_TRACE(source);
        const std::string good = OrvaxTest::ReadBytes(source);
        Graphics::Texture* reference = ImportTexture(WriteFresh("good", "png", good));
        ASSERT_NE(reference, nullptr);
        // Copied out now, because Collect() in the loop may free the texture behind reference.
        const std::uint64_t width = reference->GetWidth(), height = reference->GetHeight();
        ASSERT_GT(width, 0u);
        for (const OrvaxTest::Mutant& mutant : OrvaxTest::BinaryMutants(good, kHeaderBytes)) {
            SCOPED_TRACE(mutant.what);
            const std::size_t lines = LogSize();
            const std::string name = WriteFresh("image", "png", mutant.bytes);
            Graphics::Texture* texture = ImportTexture(name);
            // A record can exist without a usable image, so zero width counts as a failed import
            // too.
            if (texture == nullptr || texture->GetWidth() == 0) {
                EXPECT_TRUE(LogMentionsSince(lines, name)) << "a failed image is named in the log";
            }
            Collect();
            Graphics::Texture* again = ImportTexture(WriteFresh("good", "png", good));
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->GetWidth(), width);
            EXPECT_EQ(again->GetHeight(), height);
        }
    }
}

TEST_F(AssetMutants, Mp3Sounds)
{
    Audio::AudioManager& audio = Audio::AudioManager::GetInstance();
    for (const char* file : {"tone-short.mp3", "tone-stereo.mp3"}) {
        SCOPED_TRACE(file);
        const std::string good =
            OrvaxTest::ReadBytes(OrvaxTest::SourceFile(std::string("Tests/Fixtures/Audio/") + file));
        // Uses EXPECT_NE because gtest's ASSERT macros cannot be used in a function that returns a
        // value. A missing sound or buffer gives -1.0, which the check for a positive length then
        // rejects.
        auto goodSeconds = [&] {
            Audio::Sound* sound = audio.CreateSound(project.File(WriteFresh("good", "mp3", good)).c_str());
            EXPECT_NE(sound, nullptr);
            const double seconds = sound && sound->buffer ? sound->buffer->GetSeconds() : -1.0;
            if (sound)
                audio.FreeSound(sound);
            return seconds;
        };
        const double seconds = goodSeconds();
        ASSERT_GT(seconds, 0.0);
        // Taken after goodSeconds() has freed its own sound, so the count must return to this
        // value after each mutant.
        const std::uint64_t sounds = audio.GetSoundCount();
        for (const OrvaxTest::Mutant& mutant : OrvaxTest::BinaryMutants(good, kHeaderBytes)) {
            SCOPED_TRACE(mutant.what);
            const std::size_t lines = LogSize();
            const std::string name = WriteFresh("sound", "mp3", mutant.bytes);
            Audio::Sound* sound = audio.CreateSound(project.File(name).c_str());
            if (sound == nullptr) {
                EXPECT_TRUE(LogMentionsSince(lines, name)) << "a failed sound is named in the log";
            } else {
                audio.FreeSound(sound);
            }
            // CreateSound() above was given a full path directly; this sends the same bytes
            // through the resource manager. Collect() must follow before the count is compared, or
            // a sound that imported well could still be included in it.
            rm.GetResource(WriteFresh("imported", "mp3", mutant.bytes).c_str());  // the importer's way in
            Collect();
            EXPECT_EQ(audio.GetSoundCount(), sounds);
            EXPECT_DOUBLE_EQ(goodSeconds(), seconds);
        }
    }
}

}  // namespace
