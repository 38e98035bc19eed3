/*
 * Holds a terrain path as a component: edits its points with the mouse, turns them into a filled
 * body, an edge band and an ink layer, draws these, and saves and loads the path as JSON. The
 * points are the source; path.UpdatePathLocal derives local points, normals and segments from them
 * and the pivot, and the Compute functions build models from those. Hence the order after a
 * change: box and pivot, UpdatePathLocal, segment types, then meshes. Mouse edits of points set
 * dirty, and EditorTick rebuilds once at its end. Render submits static draw functions that get
 * the component back as a pointer.
 */
#include "Path/Components/PathComponent.h"

#include <algorithm>
#include <charconv>
#include <map>

#include <imgui.h>
#include <imgui_stdlib.h>
#include <glm/gtc/matrix_transform.hpp>

#include "Assets/ResourceManager.h"
#include "Core/Foundation/ConsoleD.h"
#include "Core/GameObject.h"
#include "Events/EventDispatcher.h"
#include "Events/EventList.h"
#include "Graphics/Pipeline.h"
#include "Graphics/ShaderProgram.h"
#include "Graphics/Texture.h"
#include "Path/InkMesh.h"
#include "Physics/Collider.h"
#include "Physics/ShapeTests.h"
#include "Platform/Input.h"

namespace Orvax::Path {

using Graphics::Color;
using Graphics::Model;
using Graphics::Pipeline;
using nlohmann::json;

namespace {

// These four values are the Windows virtual-key codes for the keys and mouse buttons.
constexpr char kControl = 0x11;
constexpr char kLeftButton = 0x01;
constexpr char kMiddleButton = 0x04;
constexpr char kSpace = 0x20;
// Shared by dragging and deleting, so a point that can be grabbed at a spot can also be deleted
// from there.
constexpr float kPickRadius = 10.0f;
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// The ink lies this far in front of the band.
constexpr float kInkLift = 1.0f;

// The cast is unchecked: the record must be of kind Texture, which LookUpTexture asks for by name.
// A null record gives a null texture, and Render then leaves that layer out.
Graphics::Texture* TextureOf(Assets::IResource* record)
{
    return record ? static_cast<Assets::TResource<Graphics::Texture>*>(record)->Get() : nullptr;
}

Assets::IResource* LookUpTexture(const std::string& path)
{
    return ResourceManager::GetInstance().GetResourceOfKind(path.c_str(), "Texture");
}

void Log(const char* format, const std::string& a, const std::string& b = {})
{
    Console::ConsoleD::GetInstance().Log(format, a.c_str(), b.c_str());
}

// The members of a point or segment-type object by their decimal index. Keys that are not indices are
// logged and left out; a gap in the numbering is logged and the members present are kept in order.
std::vector<const json*> IndexedMembers(const json& object, const char* key)
{
    // Thrown as the JSON library's own type error, so a caller handles a wrong shape the same way
    // as a failed get.
    if (!object.is_object())
        throw json::type_error::create(
            302, std::string("\"") + key + "\" must be an object, but is " + object.type_name(), &object);
    // Ordered by number, not by text: as strings "10" would come before "2", and the points would
    // be joined in the wrong order.
    std::map<std::size_t, const json*> byIndex;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& name = it.key();
        std::size_t index = 0;
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
        // The whole key must be consumed, so "3a", "-1" and an empty key are refused. Keys such as
        // "01" and "1" give the same index and leave one entry.
        if (error != std::errc() || end != name.data() + name.size()) {
            Log("PathComponent: \"%s\" member \"%s\" is not an index and is ignored", key, name);
            continue;
        }
        byIndex[index] = &it.value();
    }
    std::vector<const json*> members;
    std::size_t expected = 0;
    for (const auto& [index, value] : byIndex) {
        // Keys 0, 1 and 4 log one message naming 2, the first index absent, and yield three
        // members.
        if (index != expected)
            Log("PathComponent: \"%s\" has no member \"%s\"; the points present are kept", key,
                std::to_string(expected));
        members.push_back(value);
        expected = index + 1;
    }
    return members;
}

template <typename T>
void ReadOptional(const json& in, const char* key, T& into)
{
    // An absent key leaves the variable alone; a present key of the wrong type throws.
    if (const auto found = in.find(key); found != in.end())
        into = found->get<T>();
}

void SetModelUniforms(Graphics::ShaderProgram* program, const glm::mat4& model, const glm::mat4& texture)
{
    program->SetShaderUniform("mtxModel", model);
    program->SetShaderUniform("mtxTexture", texture);
}

void DrawMesh(const Model* model)
{
    // Blending is set before each path draw because the state is global to the GL context and
    // another draw may have changed it.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    model->Draw();
}

glm::mat4 Translation(const glm::vec3& p) { return glm::translate(glm::mat4(1.0f), p); }

}  // namespace

// The theme's own textures are not looked up here; Construct and FetchComponent do that through
// UpdateTheme. The ink texture does not depend on the theme, so it is fetched once.
PathComponent::PathComponent(std::string theme_) : RenderComp(kDefaultTexture), theme(std::move(theme_))
{
    mode = Model::Fill;
    mbRender = true;
    mInkRecord = LookUpTexture(kInkTexture);
}

PathComponent::~PathComponent()
{
    // Leaves the pipeline before the models go, so that it does not keep a pointer to a dead
    // renderable. Existing may answer null, in which case there is nothing to leave.
    if (Pipeline* pipeline = Pipeline::Existing())
        pipeline->RemoveRenderable(this);
    delete polygonModel;
    delete edgeModel;
    delete ceilingModel;
    // The ink model came from AcquireInkModel, so it goes back through its counterpart instead of
    // delete.
    ReleaseInkModel(inkModel);
}

Graphics::Texture* PathComponent::GetFloorTexture() const { return TextureOf(mFloorRecord); }
Graphics::Texture* PathComponent::GetCeilingTexture() const { return TextureOf(mCeilingRecord); }
Graphics::Texture* PathComponent::GetInkTexture() const { return TextureOf(mInkRecord); }

void PathComponent::Construct()
{
    GameObject* owner = GetParent();
    if (!owner)
        return;
    const glm::vec3 position = owner->GetPosition();
    // Compared before the pivot is overwritten on the next line; afterwards the two would be equal
    // and the meshes would not be rebuilt.
    const bool moved = position != path.pivot;
    path.pivot = position;
    AddOwnCollider();
    SubscribeCleanAll();
    // A second Construct (a reload, a clone) must not register the renderable twice.
    Pipeline::GetInstance().RemoveRenderable(this);
    Pipeline::GetInstance().AddRenderable(this);
    UpdateTheme();
    // Meshes are built from local points, so they follow a pivot that moved since the load.
    if (moved && path.Size() > 2) {
        path.UpdatePathLocal();
        ComputePolygonMesh();
        ComputeEdgeMesh();
        ComputeInkMesh();
    }
}

void PathComponent::AddOwnCollider()
{
    GameObject* owner = GetParent();
    // One collider per path object however often Construct runs (level walks, clones, reloads): a
    // collider the owner already has is taken as the path's own.
    if (auto* existing = owner->GetComponent<Physics::Collider>()) {
        mAddedCollider = existing;
        return;
    }
    // Handed to the owner through AddComp; this class keeps the pointer but does not delete the
    // collider.
    mAddedCollider = new Physics::Collider();
    owner->AddComp(mAddedCollider);
}

void PathComponent::SubscribeCleanAll()
{
    using namespace Engine::Events;
    // Construct and BeginPlay both come here, so the old handler is removed first; otherwise one
    // event would run CleanAll twice.
    unsubscribe<Eventlist::CleanAll>(nullptr, this);
    subscribe(static_cast<GameObject*>(nullptr), this, &PathComponent::CleanAll);
}

void PathComponent::BeginPlay() { SubscribeCleanAll(); }

void PathComponent::Destroy()
{
    Engine::Events::unsubscribe<Eventlist::CleanAll>(nullptr, this);
    RenderComp::Destroy();
}

void PathComponent::CleanAll(const Eventlist::CleanAll&) { WaterAll(); }

void PathComponent::UpdateTheme()
{
    // Theme "Cave" leads to Textures\Tiles\Cave\Inner.png, Floor.png and Ceiling.png. The records
    // are kept rather than the textures, and the getters ask them again on each call.
    const std::string base = "Textures\\Tiles\\" + theme + "\\";
    SetTextureRecord(LookUpTexture(base + "Inner.png"));
    mFloorRecord = LookUpTexture(base + "Floor.png");
    mCeilingRecord = LookUpTexture(base + "Ceiling.png");
}

// ---- editing ----

void PathComponent::EditorTick()
{
    using namespace Platform::Input;
    const glm::vec2 mouse = mousePosition;
    // Every key is asked every tick: the input remembers a key's state from its last query, so a press
    // asked about only while Control is held would be missed after Control was released first.
    const bool control = IsKeyPressed(kControl);
    const bool click = IsKeyTriggered(kLeftButton);
    const bool space = IsKeyTriggered(kSpace);
    // Control with a click selects segments in the segment editor and adds a point otherwise, so
    // the two modes exclude each other. Dragging and deleting work in both.
    if (segmentEditor)
        EditSegments(mouse, control, click);
    else if (addingPoints && control && click)
        AddPoint(mouse);
    DragPoint(mouse);
    if (control && space)
        DeletePoints(mouse);
    // Adding, dragging and deleting in the same tick cost one rebuild here.
    if (dirty) {
        dirty = false;
        RebuildAfterEdit();
    }
}

void PathComponent::ClearSelection()
{
    // The bounds check matters because the path may have lost segments since they were selected.
    for (std::size_t i : selectedSegments)
        if (i < path.segments.size())
            path.segments[i].highlighted = false;
    selectedSegments.clear();
}

void PathComponent::EditSegments(const glm::vec2& mouse, bool control, bool click)
{
    const glm::vec3 m(mouse, 0.0f);
    // One hold of Control gathers one selection. Releasing it keeps the selection for the
    // inspector; the next press starts a new one.
    if (!control) {
        selecting = false;
        return;
    }
    if (!selecting) {
        ClearSelection();
        // -1 matches no type, so no type button is lit until one is chosen for the new selection.
        lastSegmentType = -1;
        selecting = true;
    }
    if (!click)
        return;
    for (std::size_t i = 0; i < path.segments.size(); ++i) {
        LineSegment2D& s = path.segments[i];
        const glm::vec3 middle = (s.start + s.end) * 0.5f;
        const float length = glm::length(glm::vec2(s.end - s.start));
        // The clickable area is a rotated box around the segment's middle, as long as the segment
        // and 50 across. Where boxes overlap at a corner, the segment with the lower index takes
        // the click.
        if (!Physics::StaticPointToOrientedRect(m, glm::vec3(glm::vec2(middle), 0.0f), length, 50.0f, s.rotation))
            continue;
        if (s.highlighted)
            selectedSegments.erase(i);
        else
            selectedSegments.insert(i);
        s.highlighted = !s.highlighted;
        return;
    }
}

void PathComponent::AddPoint(const glm::vec2& mouse)
{
    const glm::vec3 p(mouse, 0.0f);
    // A second point at the same place would make a segment without length, which has no direction
    // to take a normal from.
    if (path.Find(p))
        return;
    // The first point replaces whatever box an earlier path left behind.
    if (path.Size() == 0) {
        minX = maxX = p.x;
        minY = maxY = p.y;
    }
    path.Push(p);
    dirty = true;
}

void PathComponent::DragPoint(const glm::vec2& mouse)
{
    using namespace Platform::Input;
    if (!(IsKeyPressed(kControl) && IsKeyPressed(kMiddleButton))) {
        draggedPoint.reset();
        return;
    }
    const glm::vec3 p(mouse, 0.0f);
    // A grabbed point follows the mouse by its index, so a fast movement beyond the pick radius
    // does not lose it. The tick that grabs a point does not move it yet.
    if (draggedPoint && *draggedPoint < path.Size()) {
        path.points[*draggedPoint] = p;
        dirty = true;
        return;
    }
    draggedPoint.reset();
    for (std::size_t i = 0; i < path.Size(); ++i) {
        if (Path2D::Distance(path.points[i], p) <= kPickRadius) {
            draggedPoint = i;
            return;
        }
    }
}

void PathComponent::DeletePoints(const glm::vec2& mouse)
{
    const glm::vec3 p(mouse, 0.0f);
    // Runs from the end, because removing a point shifts the later ones down and those have
    // already been visited. Every point within the radius goes, not just the nearest.
    for (std::size_t i = path.Size(); i-- > 0;) {
        if (Path2D::Distance(path.points[i], p) <= kPickRadius) {
            path.Remove(i);
            dirty = true;
        }
    }
    // Indices past a removed point now name other points.
    if (dirty)
        draggedPoint.reset();
}

void PathComponent::WidenBox(float x, float y, bool first)
{
    // The first point discards the old box. Without this a path that shrank would keep its former
    // extent.
    if (first) {
        minX = maxX = x;
        minY = maxY = y;
    } else {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    width = maxX - minX;
    height = maxY - minY;
}

void PathComponent::RecomputeBox()
{
    for (std::size_t i = 0; i < path.Size(); ++i)
        WidenBox(path.points[i].x, path.points[i].y, i == 0);
}

void PathComponent::RebuildAfterEdit()
{
    GameObject* owner = GetParent();
    if (path.Size() > 2) {
        RecomputeBox();
        if (owner) {
            // Centres the owner on the box: points spanning x 0 to 200 and y 0 to 100 give
            // position (100,50) and scale (200,100). Two points or fewer leave the owner where it
            // is.
            owner->SetPosition({(minX + maxX) * 0.5f, (minY + maxY) * 0.5f, 0.0f});
            owner->SetScale({width, height, 0.0f});
        }
    }
    // Taken after the owner has moved and before UpdatePathLocal, since the local points are
    // relative to the pivot.
    if (owner)
        path.pivot = owner->GetPosition();
    // The selection holds segment indices, which may name other segments once the segments are
    // derived again.
    ClearSelection();
    path.UpdatePathLocal();
    ComputePolygonMesh();
    ComputeEdgeMesh();
    // A shorter path must not keep ink past its end.
    ClampInkRanges(path.inkRanges, path.GetTotalLength());
    ComputeInkMesh();
}

void PathComponent::InsertPointInSelectedSegment()
{
    if (selectedSegments.size() != 1)
        return;
    const std::size_t i = *selectedSegments.begin();
    if (i >= path.segments.size())
        return;
    const LineSegment2D& s = path.segments[i];
    // Copied by value before the points are replaced, since s refers into the path.
    const glm::vec3 middle = (s.start + s.end) * 0.5f;
    // The closing segment's midpoint goes after the last point, where that segment begins.
    Array<glm::vec3> points;
    // With points A, B, C, selecting segment 1 gives A, B, M, C, and the closing segment 2 gives
    // A, B, C, M. The midpoint lies within the existing box, so box and pivot need no update.
    for (std::size_t k = 0; k < path.Size(); ++k) {
        points.push_back(path.points[k]);
        if (k == i)
            points.push_back(middle);
    }
    path.points = points;
    ClearSelection();
    path.UpdatePathLocal();
    ComputePolygonMesh();
    ComputeEdgeMesh();
}

void PathComponent::SetSelectedSegmentsType(int type)
{
    for (std::size_t i : selectedSegments)
        if (i < path.segments.size())
            path.segments[i].type = type;
    // Remembered for several segments only; with one selected, the inspector lights the button
    // from the segment's own type.
    if (selectedSegments.size() > 1)
        lastSegmentType = type;
}

void PathComponent::RebuildEdgeAndInk()
{
    // Band and ink are both built from Thickness() and EdgeRepeatFactor, so they are rebuilt
    // together; otherwise the ink would no longer fit the band beneath it.
    ComputeEdgeMesh();
    ComputeInkMesh();
}

void PathComponent::SetInnerThickness(float thickness)
{
    inThickness = thickness;
    RebuildEdgeAndInk();
}

// ---- meshes ----

void PathComponent::ComputePolygonMesh()
{
    const std::size_t n = path.localPoints.size();
    // Too few points leave the previous model in place; Render does not draw it, as it asks for
    // more than two points.
    if (n < 3)
        return;
    std::vector<glm::dvec2> outline(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The outline goes to Triangulate counter-clockwise. A clockwise path of 4 points is read
        // as 3, 2, 1, 0.
        const glm::vec3& p = path.localPoints[path.isCCW ? i : n - 1 - i];
        outline[i] = {p.x, p.y};
    }
    polygonTriangles.clear();
    Triangulate(outline, polygonTriangles);
    delete polygonModel;
    polygonModel = new Model(Model::Triangles, Model::Fill);
    // A straight path has a box of no width or height: its texture coordinate is 0 across it.
    const float spanX = maxX - minX, spanY = maxY - minY;
    for (const Triangle2D& triangle : polygonTriangles) {
        for (const glm::vec2& p : triangle) {
            // Dividing by the span makes the coordinate advance by 1 across the box: with a width
            // of 200, points 50 apart differ by 0.25.
            const glm::vec2 uv(spanX > 0.0f ? (p.x - minX) / spanX : 0.0f, spanY > 0.0f ? (p.y - minY) / spanY : 0.0f);
            polygonModel->AddVertex({glm::vec3(p, 0.0f), uv, kWhite});
        }
    }
    polygonModel->UploadToGPU();
    ++mPolygonRebuilds;
}

void PathComponent::ComputeEdgeMesh()
{
    const std::size_t n = path.localPoints.size();
    // The band is closed and needs a normal and a segment for each point, the last one included,
    // so it waits until all three lists are long enough.
    if (n < 3 || path.pointNormals.size() < n || path.segments.size() < n)
        return;
    BandTriangles band;
    for (std::size_t i = 0; i < n; ++i) {
        // Wraps at the end: with 4 points, piece 3 joins point 3 to point 0.
        const std::size_t j = (i + 1) % n;
        AppendBandPiece(path.localPoints[i], path.pointNormals[i], path.localPoints[j], path.pointNormals[j],
                        Thickness(), band);
    }
    edgeTriangles = band.triangles;
    delete edgeModel;
    delete ceilingModel;
    edgeModel = new Model(Model::Triangles, Model::Fill);
    ceilingModel = new Model(Model::Triangles, Model::Fill);
    for (std::size_t t = 0; t < band.triangles.size(); ++t) {
        // Relies on each band piece adding two triangles in segment order, so triangles 6 and 7
        // belong to segment 3. Ceilings get a model of their own because they are drawn with
        // another texture; floors and walls share edgeModel.
        const bool ceiling = path.segments[t / 2].type == Ceil;
        AddBandTriangle(ceiling ? *ceilingModel : *edgeModel, band, t, EdgeRepeatFactor, ceiling, kWhite);
    }
    edgeModel->UploadToGPU();
    ceilingModel->UploadToGPU();
    ++mEdgeRebuilds;
}

void PathComponent::ComputeInkMesh()
{
    if (path.localPoints.size() < 3)
        return;
    InkTriangles ink;
    BuildInkTriangles(path, Thickness(), ink);
    inkTriangles = ink.band.triangles;
    ReleaseInkModel(inkModel);
    inkModel = AcquireInkModel();
    // The colours run parallel to the triangles, one for each, which is how ink of different kinds
    // shares a single model.
    for (std::size_t t = 0; t < ink.band.triangles.size(); ++t)
        AddBandTriangle(*inkModel, ink.band, t, EdgeRepeatFactor, false, ink.colors[t]);
    inkModel->UploadToGPU();
    ++mInkRebuilds;
}

void PathComponent::Organize(glm::vec2 range, unsigned kind)
{
    // The mesh is rebuilt only when OrganizeInk reports true, which spares an upload for a call
    // without effect.
    if (OrganizeInk(path.inkRanges, path.inkWidth, range, kind))
        ComputeInkMesh();
}

void PathComponent::Water(float distance)
{
    WaterInk(path.inkRanges, path.inkWidth, distance);
    ComputeInkMesh();
}

void PathComponent::WaterAll()
{
    // With no ranges left, the rebuild replaces the ink shown so far.
    path.inkRanges.clear();
    ComputeInkMesh();
}

// ---- drawing ----

void PathComponent::Render()
{
    // Comes before the checks, so the debug lines can be seen while the mesh is hidden or its
    // textures are not there.
    RenderDebug();
    GameObject* owner = GetParent();
    if (!owner || !showPathMesh || path.Size() <= 2 || !mbRender || !mProgram)
        return;
    Pipeline& pipeline = Pipeline::GetInstance();
    const float depth = owner->GetWorldPosition().z;
    // The draw functions use owner, program and model without testing them; the conditions here
    // are what guarantees those pointers, so a new layer needs its own check.
    if (showMesh && GetTexture() && polygonModel)
        pipeline.SubmitDraw(depth, mProgram, GetTexture(), this, &DrawInner);
    if (showEdgeMesh && GetFloorTexture() && GetCeilingTexture() && edgeModel && ceilingModel) {
        pipeline.SubmitDraw(depth, mProgram, GetFloorTexture(), this, &DrawEdge);
        pipeline.SubmitDraw(depth, mProgram, GetCeilingTexture(), this, &DrawCeiling);
    }
    // Under the depth it is drawn at: the half-transparent ink must run after the band it covers, which
    // the texture order alone does not promise.
    if (showEdgeMesh && inkModel && GetInkTexture())
        pipeline.SubmitDraw(depth + kInkLift, mProgram, GetInkTexture(), this, &DrawInk);
}

void PathComponent::DrawInner(Component* component)
{
    auto* self = static_cast<PathComponent*>(component);
    const glm::vec3 p = self->GetParent()->GetPosition();
    // The scale applies to the texture coordinate first and the offset is added after it, so
    // changing the scale does not stretch the offset.
    const glm::mat4 texture = glm::scale(Translation({self->texOffsetX, self->texOffsetY, 0.0f}),
                                         glm::vec3(self->texScaleX, self->texScaleY, 0.0f));
    // One unit behind the band, so the edge covers the border of the filled body.
    SetModelUniforms(self->mProgram, Translation({p.x, p.y, p.z - 1.0f}), texture);
    DrawMesh(self->polygonModel);
}

void PathComponent::DrawEdge(Component* component)
{
    auto* self = static_cast<PathComponent*>(component);
    SetModelUniforms(self->mProgram, Translation(self->GetParent()->GetPosition()), glm::mat4(1.0f));
    DrawMesh(self->edgeModel);
}

void PathComponent::DrawCeiling(Component* component)
{
    auto* self = static_cast<PathComponent*>(component);
    SetModelUniforms(self->mProgram, Translation(self->GetParent()->GetPosition()), glm::mat4(1.0f));
    DrawMesh(self->ceilingModel);
}

void PathComponent::DrawInk(Component* component)
{
    auto* self = static_cast<PathComponent*>(component);
    const glm::vec3 p = self->GetParent()->GetPosition();
    // The same lift that Render adds to the sorting depth; the two must agree, or the ink would be
    // sorted for one depth and drawn at another.
    SetModelUniforms(self->mProgram, Translation({p.x, p.y, p.z + kInkLift}), glm::mat4(1.0f));
    DrawMesh(self->inkModel);
}

void PathComponent::RenderDebug()
{
    GameObject* owner = GetParent();
    if (!debugRender || !owner)
        return;
    Pipeline& pipeline = Pipeline::GetInstance();
    // A single point has no segment to show, so a circle marks it.
    if (path.Size() == 1) {
        pipeline.DrawCircle(glm::vec2(path.points[0]), 10.0f, {1.0f, 1.0f, 0.0f, 1.0f});
        return;
    }
    if (path.Size() < 2)
        return;
    for (const LineSegment2D& s : path.segments)
        s.Debug();
    for (std::size_t i = 0; i < path.Size() && i < path.pointNormals.size(); ++i) {
        const glm::vec2 p(path.points[i]);
        pipeline.DrawLine(p, p + 100.0f * glm::vec2(path.pointNormals[i]), {0.0f, 1.0f, 0.0f, 1.0f});
    }
    pipeline.DrawRect(glm::vec2(owner->GetPosition()), glm::vec2(owner->GetScale()), {1.0f, 0.0f, 0.0f, 1.0f});
    // The triangles are stored in local coordinates, unlike the points and normals above, and need
    // the owner's position added.
    const glm::vec2 offset(owner->GetPosition());
    auto outline = [&](const std::vector<Triangle2D>& triangles) {
        for (const Triangle2D& t : triangles)
            for (int k = 0; k < 3; ++k)
                pipeline.DrawLine(t[k] + offset, t[(k + 1) % 3] + offset, kWhite);
    };
    if (showTris)
        outline(polygonTriangles);
    if (showEdgeTris)
        outline(edgeTriangles);
}

// ---- persistence ----

void PathComponent::SerializeComponent(json& out) const
{
    out["debugRender"] = debugRender;
    // Despite its key this is the orientation number, not a flag: -1 without a custom order, 0 for
    // a custom order that is not counter-clockwise, 1 for counter-clockwise.
    out["IsCCW"] = path.orientation;
    out["PathTheme"] = theme;
    out["texScaleX"] = texScaleX;
    out["texScaleY"] = texScaleY;
    out["texOffsetX"] = texOffsetX;
    out["texOffsetY"] = texOffsetY;
    out["inThickness"] = inThickness;
    out["outThickness"] = outThickness;
    out["EdgeRepeatFactor"] = EdgeRepeatFactor;
    out["showPathMesh"] = showPathMesh;
    out["showMesh"] = showMesh;
    out["showTris"] = showTris;
    out["showEdgeMesh"] = showEdgeMesh;
    out["showEdgeTris"] = showEdgeTris;
    out["mPivotX"] = path.pivot.x;
    out["mPivotY"] = path.pivot.y;
    out["mPivotZ"] = path.pivot.z;
    // Points and types are written as objects keyed "0", "1" and so on, the form IndexedMembers
    // sorts back by number. Ink ranges are not saved.
    json points = json::object();
    for (std::size_t i = 0; i < path.Size(); ++i)
        points[std::to_string(i)] = {{"x", path.points[i].x}, {"y", path.points[i].y}, {"z", path.points[i].z}};
    out["Points"] = points;
    json types = json::object();
    for (std::size_t i = 0; i < path.segments.size(); ++i)
        types[std::to_string(i)] = path.segments[i].type;
    out["SegmentType"] = types;
}

namespace {

// Everything a path file holds, read before anything of the component changes.
struct PathFile {
    bool showPathMesh = false;
    glm::vec3 pivot{0.0f};
    int orientation = -1;
    // Empty when the file names no theme; the component then keeps its present one.
    std::optional<std::string> theme;
    std::vector<glm::vec3> points;
    std::vector<int> segmentTypes;
    bool hasSegmentTypes = false;
};

std::vector<glm::vec3> ReadPoints(const json& in)
{
    std::vector<glm::vec3> points;
    // No "Points" member means an empty path, whereas a point lacking x, y or z throws.
    const auto found = in.find("Points");
    if (found == in.end())
        return points;
    for (const json* p : IndexedMembers(*found, "Points"))
        points.push_back({p->at("x").get<float>(), p->at("y").get<float>(), p->at("z").get<float>()});
    return points;
}

std::vector<int> ReadSegmentTypes(const json& types)
{
    std::vector<int> read;
    for (const json* t : IndexedMembers(types, "SegmentType")) {
        const int type = t->get<int>();
        if (type < Floor || type > Ceil) {
            Log("PathComponent: \"SegmentType\" value %s is not 0, 1 or 2; the segment keeps its slope's class",
                std::to_string(type));
            // The placeholder keeps later entries on their own segments: 0, 7, 2 is read as 0, -1,
            // 2, and segment 1 keeps the type derived from its slope.
            read.push_back(-1);
        } else {
            read.push_back(type);
        }
    }
    return read;
}

}  // namespace

void PathComponent::FetchComponent(const json& in)
{
    if (!in.is_object())
        throw json::type_error::create(302, std::string("PathComponent must be an object, but is ") + in.type_name(),
                                       &in);
    // All reading that can throw on bad input goes into locals first, so a faulty file leaves the
    // component as it was. A new field should be read in this part, not below.
    PathFile file;
    file.showPathMesh = in.at("showPathMesh").get<bool>();
    file.pivot = {in.at("mPivotX").get<float>(), in.at("mPivotY").get<float>(), in.at("mPivotZ").get<float>()};
    file.orientation = in.at("IsCCW").get<int>();
    if (const auto found = in.find("PathTheme"); found != in.end())
        file.theme = found->get<std::string>();
    // Start from the present values, so a key absent from the file changes nothing.
    float scaleX = texScaleX, scaleY = texScaleY, offsetX = texOffsetX, offsetY = texOffsetY;
    float inner = inThickness, outer = outThickness, repeat = EdgeRepeatFactor;
    bool debug = debugRender, mesh = showMesh, tris = showTris, edge = showEdgeMesh, edgeTris = showEdgeTris;
    ReadOptional(in, "texScaleX", scaleX);
    ReadOptional(in, "texScaleY", scaleY);
    ReadOptional(in, "texOffsetX", offsetX);
    ReadOptional(in, "texOffsetY", offsetY);
    ReadOptional(in, "debugRender", debug);
    ReadOptional(in, "inThickness", inner);
    ReadOptional(in, "outThickness", outer);
    ReadOptional(in, "EdgeRepeatFactor", repeat);
    ReadOptional(in, "showMesh", mesh);
    ReadOptional(in, "showTris", tris);
    ReadOptional(in, "showEdgeMesh", edge);
    ReadOptional(in, "showEdgeTris", edgeTris);
    file.points = ReadPoints(in);
    // Required from two points on, since a shorter path has no segment to give a type to.
    if (file.points.size() >= 2)
        file.segmentTypes = ReadSegmentTypes(in.at("SegmentType"));

    // From here on the values read are applied. Pivot and orientation must be in place before
    // UpdatePathLocal below uses them.
    showPathMesh = file.showPathMesh;
    path.pivot = file.pivot;
    path.orientation = file.orientation;
    texScaleX = scaleX, texScaleY = scaleY, texOffsetX = offsetX, texOffsetY = offsetY;
    debugRender = debug, inThickness = inner, outThickness = outer, EdgeRepeatFactor = repeat;
    showMesh = mesh, showTris = tris, showEdgeMesh = edge, showEdgeTris = edgeTris;
    if (file.theme) {
        theme = *file.theme;
        UpdateTheme();
    }
    path.Clear();
    for (const glm::vec3& p : file.points) {
        // The first point resets the box and the rest widen it, so it is ready when
        // ComputePolygonMesh needs its spans.
        WidenBox(p.x, p.y, path.Size() == 0);
        path.Push(p);
    }
    path.UpdatePathLocal();
    if (file.segmentTypes.size() < path.segments.size())
        Log("PathComponent: \"SegmentType\" has %s members for %s segments; the others keep their slope's class",
            std::to_string(file.segmentTypes.size()), std::to_string(path.segments.size()));
    // Applied after UpdatePathLocal, which gives the segments the types of their slopes, and
    // before ComputeEdgeMesh, which sorts triangles by type.
    for (std::size_t i = 0; i < path.segments.size() && i < file.segmentTypes.size(); ++i)
        if (file.segmentTypes[i] >= 0)
            path.segments[i].type = file.segmentTypes[i];
    ClampInkRanges(path.inkRanges, path.GetTotalLength());
    ComputePolygonMesh();
    ComputeEdgeMesh();
}

// ---- inspector ----

void PathComponent::DrawTypeButtons(int highlighted, bool fixedSize)
{
    static const char* const kLabels[3] = {"Floor", "Wall", "Ceil"};
    const ImVec4 lit(0.4f, 0.4f, 0.4f, 1.0f), dim(0.2f, 0.2f, 0.2f, 1.0f);
    for (int type = 0; type < 3; ++type) {
        if (type > 0)
            ImGui::SameLine();
        ImGui::PushID(type);
        // A highlighted value of -1 equals no type and leaves all three buttons dim.
        ImGui::PushStyleColor(ImGuiCol_Button, type == highlighted ? lit : dim);
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, lit);
        ImGui::PushStyleColor(ImGuiCol_ButtonActive, lit);
        if (ImGui::Button(kLabels[type], fixedSize ? ImVec2(100, 20) : ImVec2(0, 0)))
            SetSelectedSegmentsType(type);
        // The count must match the three colours pushed above, or the style would leak into the
        // widgets that follow.
        ImGui::PopStyleColor(3);
        ImGui::PopID();
    }
}

void PathComponent::DrawSegmentEditor()
{
    // Offered only while there is a segment, because switching it on selects segment 0. Adding
    // points is switched off, as both modes use Control with a click.
    if (path.SegmentCount() > 0 && ImGui::Checkbox("Segment Editor", &segmentEditor) && segmentEditor) {
        addingPoints = false;
        ClearSelection();
        selectedSegments.insert(0);
        path.segments[0].highlighted = true;
    }
    if (segmentEditor && selectedSegments.size() == 1) {
        // Inserting empties the selection, so the type buttons, which read its first element,
        // belong in the else branch.
        if (ImGui::Button("Insert point", ImVec2(100, 20)))
            InsertPointInSelectedSegment();
        else if (*selectedSegments.begin() < path.segments.size())
            DrawTypeButtons(path.segments[*selectedSegments.begin()].type, true);
    } else if (segmentEditor && selectedSegments.size() > 1) {
        // Several segments may differ in type, so the last type given to the group is lit instead
        // of that of one segment.
        DrawTypeButtons(lastSegmentType, false);
    }
    if (!segmentEditor)
        ImGui::Checkbox("Adding Points", &addingPoints);
    if (ImGui::Checkbox("Custom Order", &path.customOrder)) {
        // Switching the custom order on starts at 0, not counter-clockwise; switching it off
        // returns to -1. The segments are derived again because their normals depend on the
        // direction.
        path.orientation = path.customOrder ? 0 : -1;
        path.UpdateSegments();
    }
    if (path.customOrder && ImGui::Checkbox("Is CCW", &path.isCCW)) {
        path.orientation = path.isCCW ? 1 : 0;
        path.UpdateSegments();
    }
}

void PathComponent::DrawMeshOptions()
{
    ImGui::Checkbox("Inner Mesh", &showMesh);
    ImGui::Checkbox("Inner Triangles", &showTris);
    ImGui::Checkbox("Edge Mesh", &showEdgeMesh);
    ImGui::Checkbox("Edge Triangles", &showEdgeTris);
    float offset[2] = {texOffsetX, texOffsetY};
    if (ImGui::DragFloat2("Tex offset", offset, 0.01f, 0.0f, 0.0f, "%.3f"))
        texOffsetX = offset[0], texOffsetY = offset[1];
    float scale[2] = {texScaleX, texScaleY};
    if (ImGui::DragFloat2("Tex scale", scale, 0.01f, 0.0f, 0.0f, "%.3f"))
        texScaleX = scale[0], texScaleY = scale[1];
    // Thickness is held to 1 to 50 while dragging. The repeat factor below passes equal limits,
    // which Dear ImGui takes as no limit.
    if (ImGui::DragFloat("Edge Inner Thickness", &inThickness, 1.0f, 1.0f, 50.0f, "%.3f"))
        RebuildEdgeAndInk();
    if (ImGui::DragFloat("Edge Outter Thickness", &outThickness, 1.0f, 1.0f, 50.0f, "%.3f"))
        RebuildEdgeAndInk();
    if (ImGui::DragFloat("Edge repeat factor", &EdgeRepeatFactor, 1.0f, 0.0f, 0.0f, "%.3f"))
        RebuildEdgeAndInk();
    // Reports true on Enter, so the textures are not looked up for each half-typed name.
    if (ImGui::InputText("Path theme", &theme, ImGuiInputTextFlags_EnterReturnsTrue))
        UpdateTheme();
}

void PathComponent::DrawProperties()
{
    ImGui::Checkbox("Debug Render", &debugRender);
    DrawSegmentEditor();
    // Showing the mesh again rebuilds body and band from the current points.
    if (ImGui::Checkbox("Path mesh", &showPathMesh) && showPathMesh) {
        ComputePolygonMesh();
        ComputeEdgeMesh();
    }
    if (showPathMesh)
        DrawMeshOptions();
}

}  // namespace Orvax::Path
