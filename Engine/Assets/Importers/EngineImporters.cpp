/*
 * Fills the manager's importer table with one new importer object per extension, and the manager
 * takes ownership of each. An asset whose extension is not in the table when it is requested is
 * logged as unrecognized and yields no record.
 */
#include "Assets/Importers/EngineImporters.h"

#include "Assets/Importers/ArchImporter.h"
#include "Assets/Importers/AudioImporter.h"
#include "Assets/Importers/LevelImporter.h"
#include "Assets/Importers/MetaImporter.h"
#include "Assets/Importers/ModelImporter.h"
#include "Assets/Importers/ShaderImporter.h"
#include "Assets/Importers/ShaderProgramImporter.h"
#include "Assets/Importers/SpaceImporter.h"
#include "Assets/Importers/TextureImporter.h"
#include "Assets/ResourceManager.h"

namespace Orvax::Assets::Importers {

void RegisterEngineImporters(ResourceManager& manager)
{
    manager.AddImporter(new LevelImporter, "olevel");
    manager.AddImporter(new TextureImporter, "png");
    manager.AddImporter(new ModelImporter, "model");
    // The two shader stages get separate objects because the manager deletes one importer per
    // table entry; a shared object would be deleted twice.
    manager.AddImporter(new ShaderImporter, "vert");
    manager.AddImporter(new ShaderImporter, "frag");
    manager.AddImporter(new ShaderProgramImporter, "shader");
    manager.AddImporter(new SpaceImporter, "ospace");
    manager.AddImporter(new AudioImporter, "mp3");
    manager.AddImporter(new ArchImporter, "arc");
    manager.AddImporter(new MetaImporter, "meta");
}

}  // namespace Orvax::Assets::Importers
