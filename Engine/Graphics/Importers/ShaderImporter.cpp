/*
 * Builds a shader stage from the path and stores it in a new record, which is finished only once
 * its payload is set.
 */
#include "Graphics/Importers/ShaderImporter.h"

#include "Assets/ImportFinishing.h"
#include "Assets/Internal/RecordPool.h"
#include "Graphics/Shader.h"

namespace Orvax::Assets::Importers {

IResource* ShaderImporter::Import(const char* path)
{
    auto* record = CreateRecord<Graphics::Shader>();
    record->mData = new Graphics::Shader(path);
    FinishImport(*record, "Shader", path);
    return record;
}

}  // namespace Orvax::Assets::Importers
