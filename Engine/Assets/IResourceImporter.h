#pragma once
// Turns a file path into what the engine needs from it. Importers are stateless and owned by the
// resource manager, which picks one by the path's extension.
namespace Orvax::Assets {

struct IResource;

class IResourceImporter {
public:
    /// A new record (the manager registers it), or null for importers that act instead
    /// (levels, spaces, archetypes). May throw; the manager logs and returns null then.
    virtual IResource* Import(const char* path) = 0;
    /// Virtual so that the manager, which owns importers, deletes them through this interface.
    virtual ~IResourceImporter() = default;
};

}  // namespace Orvax::Assets
