#pragma once
// The archetypes a level file brought with it. The world keeps them until the level is cleared, so they
// neither leak nor outlive the level that named them.
#include <cstddef>
#include <vector>

namespace Orvax {

struct Archetype;

class ArchetypeLibrary {
public:
    static ArchetypeLibrary& GetInstance();

    /// A new archetype from the archetype pool, not yet kept.
    Archetype* Create();
    /// Destroys an archetype made by Create that was never kept.
    void Discard(Archetype* a);
    /// Keeps a until ReleaseAll.
    void Keep(Archetype* a);
    /// Destroys every kept archetype (their components' Destroy is not called, as for a cleared space).
    void ReleaseAll();
    /// Hands every kept archetype to the caller, who discards them; the library keeps none.
    std::vector<Archetype*> TakeAll();

    std::size_t GetCount() const { return mArchetypes.size(); }
    Archetype* GetArchetype(std::size_t i) const { return i < mArchetypes.size() ? mArchetypes[i] : nullptr; }
    /// First kept archetype with that name, or none.
    Archetype* GetByName(const char* name) const;

private:
    ArchetypeLibrary() = default;
    std::vector<Archetype*> mArchetypes;
};

}  // namespace Orvax
