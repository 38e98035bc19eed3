#pragma once
// Path objects for the path tests: a path component on its own object, filled with points as its editor
// would leave them.
#include <initializer_list>

#include <glm/vec3.hpp>

#include "Core/GameObject.h"
#include "Core/Space.h"
#include "Path/Components/PathComponent.h"

namespace PathTest {

inline Orvax::Path::PathComponent* AddPath(Orvax::Space* space, std::initializer_list<glm::vec3> points)
{
    Orvax::GameObject* object = space->SpawnObject("Terrain");
    auto* pc = new Orvax::Path::PathComponent();
    pc->SetName("PathComponent");  // the factory name, as the editor and the loader give it
    object->AddComp(pc);
    for (const glm::vec3& p : points)
        pc->path.Push(p);
    pc->showPathMesh = true;
    pc->RebuildAfterEdit();
    return pc;
}

}  // namespace PathTest
