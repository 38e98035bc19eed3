#include "Core/Runtime/PayloadKinds.h"

#include "Assets/ResourceManager.h"
#include "Audio/AudioManager.h"
#include "Graphics/BackgroundTextureLoader.h"
#include "Graphics/Model.h"
#include "Graphics/Shader.h"
#include "Graphics/ShaderProgram.h"
#include "Graphics/Texture.h"

namespace Orvax::Assets {

namespace {

template <typename T>
void DeletePayload(IResource& record)
{
    delete static_cast<T*>(record.mData);
}

void DestroyTexture(IResource& record)
{
    auto* texture = static_cast<Graphics::Texture*>(record.mData);
    // A texture the loader's worker is decoding into dies once the worker is done with it.
    if (!BackgroundTextureLoader::GetInstance().AdoptIfDecoding(texture))
        delete texture;
}

// Only a running sound system can release a sound (FreeSound checks); the Sound itself stays valid.
void DestroySound(IResource& record)
{
    Audio::AudioManager::GetInstance().FreeSound(static_cast<Audio::Sound*>(record.mData));
}

// Sprites hold the Texture itself, so a reload re-reads the image into the same object. An image
// that no longer decodes leaves the old one in place.
bool ReloadTexture(IResource& record, const char* path)
{
    auto* texture = static_cast<Graphics::Texture*>(record.mData);
    BackgroundTextureLoader& loader = BackgroundTextureLoader::GetInstance();
    if (loader.IsDecoding(texture))
        return false;  // the running decode reads the file anyway; a later reload catches up
    if (!Graphics::Texture(path).HasPixels())
        return false;
    loader.Forget(&record);
    texture->LoadFromFile(path);
    texture->UploadToGPU();
    return true;
}

bool ReloadShader(IResource& record, const char*) { return static_cast<Graphics::Shader*>(record.mData)->Reload(); }

bool ReloadProgram(IResource& record, const char*)
{
    auto* program = static_cast<Graphics::ShaderProgram*>(record.mData);
    program->Load();
    return program->IsLinked();
}

// Every .model file is the unit quad: there is nothing to re-read.
bool ReloadModel(IResource&, const char*) { return true; }

}  // namespace

void RegisterPayloadKinds(ResourceManager& manager)
{
    manager.SetPayloadKind("Texture", {DestroyTexture, ReloadTexture});
    manager.SetPayloadKind("Shader Program", {DeletePayload<Graphics::ShaderProgram>, ReloadProgram});
    manager.SetPayloadKind("Shader", {DeletePayload<Graphics::Shader>, ReloadShader});
    manager.SetPayloadKind("Audio", {DestroySound, nullptr});
    manager.SetPayloadKind("Model", {DeletePayload<Graphics::Model>, ReloadModel});
}

}  // namespace Orvax::Assets
