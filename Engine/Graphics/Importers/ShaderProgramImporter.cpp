/*
 * Stores whatever the program loader returns in a new record and finishes it, so a null program
 * still yields a record, not a null import.
 */
#include "Graphics/Importers/ShaderProgramImporter.h"

#include "Assets/ImportFinishing.h"
#include "Assets/Internal/RecordPool.h"
#include "Graphics/ShaderProgram.h"

namespace Orvax::Assets::Importers {

IResource* ShaderProgramImporter::Import(const char* path)
{
    auto* record = CreateRecord<Graphics::ShaderProgram>();
    record->mData = Graphics::ShaderProgram::LoadFromFile(path);
    FinishImport(*record, "Shader Program", path);
    return record;
}

}  // namespace Orvax::Assets::Importers
