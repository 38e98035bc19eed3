/*
 * Brings the engine up for a fuzz process and back to an empty state between inputs. The engine
 * keeps its state in singletons, so StartEngine has to come first and Reset is what separates one
 * input from the next. Input bytes reach the engine either as a file from WriteInput or as a
 * document from ParseJson.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Assets/ResourceManager.h"
#include "Audio/AudioManager.h"
#include "Core/Internal/PendingBeginPlay.h"
#include "Core/Runtime/EngineComponents.h"
#include "Core/Runtime/EngineImporters.h"
#include "Core/World.h"
#include "Graphics/BackgroundTextureLoader.h"
#include "Graphics/Pipeline.h"

namespace OrvaxFuzz {

namespace {

std::filesystem::path ScratchFolder()
{
    // Made once, on first use. mkdtemp replaces the X's inside pattern itself, so pattern holds
    // the real name afterwards; if that fails, /tmp serves.
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvax-fuzz-XXXXXX").string();
        return std::filesystem::path(mkdtemp(pattern.data()) != nullptr ? pattern : "/tmp");
    }();
    return folder;
}

void DrainLoader()
{
    Orvax::BackgroundTextureLoader& loader = Orvax::BackgroundTextureLoader::GetInstance();
    while (loader.GetQueueSize() > 0) {
        loader.Step();
        // Sleeps only while the loader reports Running; in other states the next Step follows at
        // once.
        if (loader.GetState() == Orvax::BackgroundTextureLoader::Running)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

}  // namespace

void StartEngine(Needs needs)
{
    setenv("ORVAX_HEADLESS", "1", 1);
    // The last argument 0 keeps a driver already set in the environment, while the 1 above
    // overwrites.
    setenv("ALSOFT_DRIVERS", "null", 0);
    // The project path below is relative to this folder.
    if (chdir(ORVAX_BIN_DIR) != 0)
        std::abort();
    Orvax::ResourceManager& resources = Orvax::ResourceManager::GetInstance();
    Orvax::Assets::Importers::RegisterEngineImporters(resources);
    resources.Initialize();
    Orvax::Factory::RegisterComponents();
    if (needs == Needs::Window) {
        Orvax::Graphics::Pipeline::GetInstance();
        Orvax::Audio::AudioManager::GetInstance().Initialize();
    }
    resources.SetProjectPath("Projects/Demo/Content");
}

std::string WriteInput(const std::uint8_t* data, std::size_t size, const std::string& extension)
{
    const std::string path = (ScratchFolder() / ("input." + extension)).string();
    // Each input reuses the name, so trunc removes a longer predecessor's tail. The temporary
    // stream closes at the end of the statement, before the path is returned.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

std::optional<nlohmann::json> ParseJson(const std::uint8_t* data, std::size_t size)
{
    // With exceptions turned off, bad input comes back as a discarded value.
    nlohmann::json document = nlohmann::json::parse(data, data + size, nullptr, false);
    if (document.is_discarded())
        return std::nullopt;
    return document;
}

void Reset()
{
    DrainLoader();
    Orvax::World& world = Orvax::World::GetInstance();
    world.ClearLevel(true);
    Orvax::ClearPendingBeginPlay();
    Orvax::ResourceManager& resources = Orvax::ResourceManager::GetInstance();
    resources.ResetManagerUsageFlag();
    resources.CollectGarbage();
}

}  // namespace OrvaxFuzz
