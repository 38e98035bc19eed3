/*
 * Ties file extensions to the importers that read them, after registering the payload kinds with
 * the same manager. An extension missing from this table gets no importer here, so a new file type
 * needs its own line.
 */
#include "Core/Runtime/EngineImporters.h"

#include "Assets/Importers/MetaImporter.h"
#include "Assets/ResourceManager.h"
#include "Audio/AudioImporter.h"
#include "Core/Runtime/Importers/ArchImporter.h"
#include "Core/Runtime/Importers/LevelImporter.h"
#include "Core/Runtime/Importers/SpaceImporter.h"
#include "Core/Runtime/PayloadKinds.h"
#include "Graphics/Importers/ModelImporter.h"
#include "Graphics/Importers/ShaderImporter.h"
#include "Graphics/Importers/ShaderProgramImporter.h"
#include "Graphics/Importers/TextureImporter.h"

namespace Orvax::Assets::Importers {

void RegisterEngineImporters(ResourceManager& manager)
{
    RegisterPayloadKinds(manager);
    manager.AddImporter(new LevelImporter, "olevel");
    manager.AddImporter(new TextureImporter, "png");
    manager.AddImporter(new ModelImporter, "model");
    // The two shader extensions share a class but not an object: each AddImporter call receives
    // its own new importer.
    manager.AddImporter(new ShaderImporter, "vert");
    manager.AddImporter(new ShaderImporter, "frag");
    manager.AddImporter(new ShaderProgramImporter, "shader");
    manager.AddImporter(new SpaceImporter, "ospace");
    manager.AddImporter(new AudioImporter, "mp3");
    manager.AddImporter(new ArchImporter, "arc");
    manager.AddImporter(new MetaImporter, "meta");
}

}  // namespace Orvax::Assets::Importers
