/*
 * Creates a texture record and picks its loading route by the background queue's size: at zero the
 * image is loaded and uploaded here, otherwise the record is queued. Both routes return a record
 * that already holds a texture object.
 */
#include "Graphics/Importers/TextureImporter.h"

#include "Assets/ImportFinishing.h"
#include "Assets/Internal/RecordPool.h"
#include "Graphics/BackgroundTextureLoader.h"
#include "Graphics/Texture.h"

namespace Orvax::Assets::Importers {

IResource* TextureImporter::Import(const char* path)
{
    BackgroundTextureLoader& loader = BackgroundTextureLoader::GetInstance();
    auto* record = CreateRecord<Graphics::Texture>();
    auto* texture = new Graphics::Texture();
    // Set before the record can be queued, because the request carries the record and not the
    // texture.
    record->mData = texture;
    if (loader.GetQueueSize() == 0) {
        texture->LoadFromFile(path);
        texture->UploadToGPU();
        // Everything queued after this texture is served before the marker, which ends the batch.
        loader.PushRequest(nullptr, std::string());
    } else {
        loader.PushRequest(record, path);
    }
    FinishImport(*record, "Texture", path);
    return record;
}

}  // namespace Orvax::Assets::Importers
