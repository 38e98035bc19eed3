/*
 * Gives each import a fresh record with its own newly built unit quad; the path is used only when
 * finishing the record.
 */
#include "Graphics/Importers/ModelImporter.h"

#include "Assets/ImportFinishing.h"
#include "Assets/Internal/RecordPool.h"
#include "Graphics/Model.h"

namespace Orvax::Assets::Importers {

IResource* ModelImporter::Import(const char* path)
{
    auto* record = CreateRecord<Graphics::Model>();
    record->mData = Graphics::Model::CreateUnitQuad();
    FinishImport(*record, "Model", path);
    return record;
}

}  // namespace Orvax::Assets::Importers
