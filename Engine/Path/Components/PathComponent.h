#pragma once
// Textured terrain from a path: a filled inner polygon, a band of quads along the outline (floor/wall or
// ceiling texture per segment) and painted ink stretches, with a point editor, an inspector and a debug
// overlay. The world points of `path` are the master data; the meshes are built in local coordinates
// (world points minus the pivot, which follows the owner).
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "Graphics/Components/RenderComp.h"
#include "Path/EdgeBand.h"
#include "Path/Path2D.h"
#include "Path/Triangulation.h"

namespace Orvax::Eventlist {
struct CleanAll;
}
namespace Orvax::Physics {
class Collider;
}

namespace Orvax::Path {

struct PathComponent : public Graphics::RenderComp {
    static constexpr const char* kDefaultTheme = "Desert1";
    static constexpr const char* kInkTexture = "Textures\\Tiles\\Ink.png";

    explicit PathComponent(std::string theme = kDefaultTheme);
    ~PathComponent() override;

    void Construct() override;
    void BeginPlay() override;
    void EditorTick() override;
    void Destroy() override;
    void Render() override;
    void SerializeComponent(nlohmann::json& out) const override;
    void FetchComponent(const nlohmann::json& in) override;
    void DrawProperties() override;

    void UpdateTheme();
    void RenderDebug();
    void CleanAll(const Eventlist::CleanAll&);

    void ComputePolygonMesh();
    void ComputeEdgeMesh();
    void ComputeInkMesh();
    void Organize(glm::vec2 range, unsigned kind);
    void Water(float distance);
    void WaterAll();

    /// After the world points changed: box, owner transform, pivot, local points and the meshes.
    void RebuildAfterEdit();
    /// Counts of mesh rebuilds, for tools that watch what an edit costs.
    unsigned GetPolygonRebuilds() const { return mPolygonRebuilds; }
    unsigned GetEdgeRebuilds() const { return mEdgeRebuilds; }
    unsigned GetInkRebuilds() const { return mInkRebuilds; }
    Physics::Collider* GetAddedCollider() const { return mAddedCollider; }
    Graphics::Texture* GetFloorTexture() const;
    Graphics::Texture* GetCeilingTexture() const;
    Graphics::Texture* GetInkTexture() const;

    // Inspector actions, also used by editor tools.
    void InsertPointInSelectedSegment();
    void SetSelectedSegmentsType(int type);
    void SetInnerThickness(float thickness);

    bool debugRender = true;
    bool addingPoints = false;
    std::optional<std::size_t> draggedPoint;  // index: an edit may reallocate the points
    bool dirty = false;
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    float width = 0.0f, height = 0.0f;
    Path2D path;
    std::string theme;
    std::vector<Triangle2D> polygonTriangles;
    std::vector<Triangle2D> edgeTriangles;
    Graphics::Model* polygonModel = nullptr;
    Graphics::Model* edgeModel = nullptr;
    Graphics::Model* ceilingModel = nullptr;
    float texScaleX = 1.0f, texScaleY = 1.0f;
    float texOffsetX = 0.0f, texOffsetY = 0.0f;
    float inThickness = 50.0f;
    float outThickness = 20.0f;
    float EdgeRepeatFactor = 100.0f;
    std::vector<Triangle2D> inkTriangles;
    Graphics::Model* inkModel = nullptr;
    std::set<std::size_t> selectedSegments;  // segment indices, valid until the segments are rebuilt
    int lastSegmentType = -1;
    bool segmentEditor = false;
    bool selecting = false;
    bool showPathMesh = false;
    bool showMesh = true;
    bool showTris = false;
    bool showEdgeMesh = true;
    bool showEdgeTris = false;

private:
    BandThickness Thickness() const { return {inThickness, outThickness}; }
    void AddOwnCollider();
    void SubscribeCleanAll();
    void WidenBox(float x, float y, bool first);
    void RecomputeBox();
    void ClearSelection();
    void EditSegments(const glm::vec2& mouse, bool control, bool click);
    void AddPoint(const glm::vec2& mouse);
    void DragPoint(const glm::vec2& mouse);
    void DeletePoints(const glm::vec2& mouse);
    void RebuildEdgeAndInk();
    void DrawSegmentEditor();
    void DrawMeshOptions();
    void DrawTypeButtons(int highlighted, bool fixedSize);

    static void DrawInner(Component* component);
    static void DrawEdge(Component* component);
    static void DrawCeiling(Component* component);
    static void DrawInk(Component* component);

    Assets::IResource* mFloorRecord = nullptr;
    Assets::IResource* mCeilingRecord = nullptr;
    Assets::IResource* mInkRecord = nullptr;
    Physics::Collider* mAddedCollider = nullptr;
    unsigned mPolygonRebuilds = 0;
    unsigned mEdgeRebuilds = 0;
    unsigned mInkRebuilds = 0;
};

}  // namespace Orvax::Path
