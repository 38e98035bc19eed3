/*
 * Plays a skeletal animation and draws it as one batch of textured triangles. Construct loads the
 * shared data, builds a skeleton and an animation state on it and starts the first animation; Tick
 * then advances the pose. Render turns the posed attachments into vertices in mBatch and groups
 * them into mRuns by atlas page, and the submitted DrawSkeleton callback uploads and draws exactly
 * those. The skeleton and state point into the loaded assets, so they are released before the
 * assets. Importing another atlas or changing the scale runs Construct again on the same
 * component.
 */
#include "Graphics/Components/SkeletonAnimComp.h"

#include <cmath>
#include <cstring>

#include <imgui.h>
#include <glm/mat4x4.hpp>

#include "Core/FrameController.h"
#include "Core/GameObject.h"
#include "Graphics/Components/SkeletonAssets.h"
#include "Graphics/ContentCombo.h"
#include "Graphics/GraphicsLog.h"
#include "Graphics/Pipeline.h"
#include "Graphics/ShaderProgram.h"
#include "Graphics/Texture.h"
#include "Skeleton/Spine.h"

namespace Orvax::Graphics {

namespace {

constexpr std::size_t kExtensionLength = 5;  // "atlas"
// The search is case-sensitive, so "Ground paint" does not contain "Paint" and reaches its own
// branch in WriteRegion.
constexpr const char* kPaint = "Paint";
constexpr const char* kGroundPaint = "Ground paint";
constexpr float kBoneRadius = 5.0f;
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// World vertices of meshes and bounding boxes, shared by every skeleton component (main thread only).
std::vector<float>& Scratch(std::size_t floats)
{
    // The buffer grows but never shrinks, so its size can exceed the current request and callers
    // must keep their own length. The next caller overwrites the contents, so results have to be
    // used up before Scratch is called again.
    static std::vector<float> scratch;
    if (scratch.size() < floats)
        scratch.resize(floats);
    return scratch;
}

bool Contains(const spine::String& name, const char* part) { return name.find(part) != spine::String::npos; }

Color SlotColor(spine::Slot& slot)
{
    const spine::Color& c = slot.getColor();
    return Color(c.r, c.g, c.b, c.a);
}

// Null when the attachment has no region, the region has no page, or the loader could not read the
// page image; the writers then skip the attachment. The cast relies on OrvaxTextureLoader::load
// having stored a Texture pointer.
Texture* PageTexture(spine::AtlasRegion* region)
{
    return region && region->page ? static_cast<Texture*>(region->page->getRendererObject()) : nullptr;
}

// Only x and y are tested because the caller uses nothing else of the vector.
bool IsFinite(const glm::vec4& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

SkeletonAnimComp::SkeletonAnimComp() : RenderComp(kDefaultTexture) {}

// The pipeline registration is not handled here, because the base destructor removes the component
// from the pipeline.
SkeletonAnimComp::~SkeletonAnimComp()
{
    // Objects can be deleted without Destroy (a cleared level): whatever Destroy did not release goes here.
    DeleteSpineInstances();
    ReleaseAssets();
    ReleaseBatch();
}

// ------------------------------------------------------------------------------------------- lifecycle

void SkeletonAnimComp::Construct()
{
    // Also serves as a reload: LoadAssets drops whatever an earlier call built, while the batch
    // and the registration are created once and kept.
    LoadAssets();
    // After a failed load skeleton stays null and Render draws nothing, yet the component is still
    // registered, so a later successful import shows up without further steps.
    if (assets->IsLoaded()) {
        ReloadSpineInstances();
        skeleton->setToSetupPose();
        skeleton->setPosition(0.0f, 0.0f);
        StartFirstAnimationAndSkin();
    }
    EnsureBatch();
    EnsureRegistered();
}

void SkeletonAnimComp::LoadAssets()
{
    // The skeleton and state refer to the old skeleton data: they go before it does.
    DeleteSpineInstances();
    ReleaseAssets();
    // The scale is handed over when the assets are made, so a change of animScale takes effect
    // only through another load. After this line assets is not null even if loading fails; callers
    // have to ask IsLoaded or check the member they need.
    assets = SkeletonPool<SkeletonAssets>::Make(animScale);
    assets->Load(jsonPath, atlasPath);
    // The first page becomes the component's texture, which the inspector shows as a preview. It
    // is held directly, not through a record, so ReleaseAssets has to clear it.
    if (assets->atlas && !assets->atlas->getPages().empty())
        if (auto* page = static_cast<Texture*>(assets->atlas->getPages()[0]->getRendererObject()))
            SetTexture(page);
}

// Needs loaded assets and both instances. A startAnimation that is not found falls back to the
// first animation in the data, looped on track 0. The first skin is chosen here; the saved
// currentSkin is applied later by BeginPlay.
void SkeletonAnimComp::StartFirstAnimationAndSkin()
{
    spine::SkeletonData& data = *assets->skeletonData;
    if (spine::Animation* chosen = GetAnimationByName(startAnimation.c_str()))
        animationState->setAnimation(0, chosen, true);
    else if (!data.getAnimations().empty())
        animationState->setAnimation(0, data.getAnimations()[0], true);
    if (!data.getSkins().empty()) {
        skeleton->setSkin(data.getSkins()[0]);
        ShowSkinAttachments();
    }
}

void SkeletonAnimComp::ShowSkinAttachments()
{
    // A skin change swaps only the attachments the old skin had showing, so a slot the old skin left empty
    // would stay empty; the setup attachments, looked up in the new skin, show the whole skin. The next
    // animation apply puts keyed attachments and colours back.
    skeleton->setSlotsToSetupPose();
}

// Call DeleteSpineInstances first, since the skeleton and state still refer to this data. A second
// call does nothing.
void SkeletonAnimComp::ReleaseAssets()
{
    if (assets == nullptr)
        return;
    // The page textures go with the atlas; the preview must not keep pointing at one.
    SetTextureRecord(nullptr);
    SkeletonPool<SkeletonAssets>::Release(assets);
    assets = nullptr;
}

// Allocates the full kBatchVertices once, so that drawing only rewrites the front part of an
// existing GPU buffer. The blank vertices merely give the buffer its size. mModel is pointed at
// the batch in place of the base class's quad and does not own it.
void SkeletonAnimComp::EnsureBatch()
{
    if (mBatch != nullptr)
        return;
    mBatch = SkeletonPool<Model>::Make(Model::Triangles, Model::Fill);
    for (std::size_t i = 0; i < kBatchVertices; ++i)
        mBatch->AddVertex(Assembly::Vertex());
    mBatch->UploadToGPU();
    mModel = mBatch;
}

void SkeletonAnimComp::ReleaseBatch()
{
    SkeletonPool<Model>::Release(mBatch);
    mBatch = nullptr;
    mModel = nullptr;
}

// Construct can run many times, and the flag keeps the component from being added to the pipeline
// twice.
void SkeletonAnimComp::EnsureRegistered()
{
    if (mbRegistered)
        return;
    Pipeline::GetInstance().AddRenderable(this);
    mbRegistered = true;
}

void SkeletonAnimComp::Unregister()
{
    if (!mbRegistered)
        return;
    // Existing can return null, in which case there is no list to leave. The flag is cleared
    // either way, so a later Construct registers again.
    if (Pipeline* pipeline = Pipeline::Existing())
        pipeline->RemoveRenderable(this);
    mbRegistered = false;
}

// Replaces the first skin, which Construct selected, with the saved one. If setSkin does not
// return true for that name, the slots are not reset.
void SkeletonAnimComp::BeginPlay()
{
    // The page textures reached the GPU when the atlas was read (a reload's pages too).
    SetSkin(currentSkin.c_str());
}

// The pose is advanced before the overlay is drawn, so the debug lines show the bones of this tick
// and not of the previous one.
void SkeletonAnimComp::Tick(float dt)
{
    ApplyAnimation(dt);
    if (debugRender)
        DebugDraw();
}

void SkeletonAnimComp::EditorTick() { Tick(Frames::FrameController::GetInstance().GetFrameTime()); }

// Calls Unregister instead of the base Destroy so that mbRegistered stays in step with the
// pipeline.
void SkeletonAnimComp::Destroy()
{
    DeleteSpineInstances();
    ReleaseAssets();
    ReleaseBatch();
    Unregister();
}

// ------------------------------------------------------------------------------------------- animation

void SkeletonAnimComp::ReloadSpineInstances()
{
    // Returns before deleting anything, so without loaded data the present instances are left
    // alone.
    if (assets == nullptr || !assets->IsLoaded())
        return;
    DeleteSpineInstances();
    skeleton = SkeletonPool<spine::Skeleton>::Make(assets->skeletonData);
    // The new state starts without the listener given to SetListener, which was set on the deleted
    // state; it has to be set again after a rebuild.
    animationState = SkeletonPool<spine::AnimationState>::Make(assets->stateData);
}

void SkeletonAnimComp::DeleteSpineInstances()
{
    // The state first: its entries may still be announced to a listener that looks at the skeleton.
    SkeletonPool<spine::AnimationState>::Release(animationState);
    animationState = nullptr;
    SkeletonPool<spine::Skeleton>::Release(skeleton);
    skeleton = nullptr;
}

// The order matters: update moves the track times, apply writes the pose into the bones' local
// values, and updateWorldTransform derives the world values that Render and DebugDraw read.
// Without the last step the drawing would lag behind the pose. timeScale affects only the
// animation: with dt 0.02 and timeScale 0.5 the tracks advance by 0.01 while the skeleton gets the
// full 0.02.
void SkeletonAnimComp::ApplyAnimation(float dt)
{
    if (skeleton)
        skeleton->update(dt);
    if (animationState)
        animationState->update(dt * timeScale);
    if (animationState && skeleton)
        animationState->apply(*skeleton);
    if (skeleton)
        skeleton->updateWorldTransform();
}

// Plays on track 0. An unknown name changes nothing, so the current animation keeps running.
void SkeletonAnimComp::SetCurrentAnimation(const char* name, compresed_bool loop)
{
    if (spine::Animation* animation = GetAnimationByName(name); animation && animationState)
        animationState->setAnimation(0, animation, loop);
}

// The animation must come from this component's skeleton data. The returned entry belongs to the
// animation state, so do not delete it or keep it past a rebuild.
spine::TrackEntry* SkeletonAnimComp::SetAnimOnTrack(std::size_t track, spine::Animation* animation, bool loop)
{
    if (animationState == nullptr || animation == nullptr)
        return nullptr;
    return animationState->setAnimation(track, animation, loop);
}

void SkeletonAnimComp::SetTrackAlpha(spine::TrackEntry* entry, float alpha)
{
    if (entry)
        entry->setAlpha(alpha);
}

void SkeletonAnimComp::SetToSetupPose()
{
    if (skeleton)
        skeleton->setToSetupPose();
}

// A null name is passed on as an empty one. The slots are reset only when setSkin returns true.
void SkeletonAnimComp::SetSkin(const char* name)
{
    if (skeleton == nullptr)
        return;
    if (skeleton->setSkin(spine::String(name ? name : "")))
        ShowSkinAttachments();
}

// Null for a null name, missing assets or missing skeleton data as well as for an unknown name, so
// the callers need only one check.
spine::Animation* SkeletonAnimComp::GetAnimationByName(const char* name) const
{
    if (name == nullptr || assets == nullptr || assets->skeletonData == nullptr)
        return nullptr;
    return assets->skeletonData->findAnimation(name);
}

compresed_bool SkeletonAnimComp::AnimationExists(const char* name) const { return GetAnimationByName(name) != nullptr; }

// The text belongs to the animation inside the loaded assets, so the pointer is dead after a
// reload. Null means that track 0 plays nothing.
const char* SkeletonAnimComp::GetCurrentAnimationName() const
{
    spine::TrackEntry* entry = CurrentEntry(0);
    return entry && entry->getAnimation() ? entry->getAnimation()->getName().c_str() : nullptr;
}

float SkeletonAnimComp::GetMixValue(const char* from, const char* to) const
{
    spine::Animation* a = GetAnimationByName(from);
    spine::Animation* b = GetAnimationByName(to);
    // Both animations being found proves that assets exists. The 0 returned for an unknown name
    // cannot be told from a configured mix of 0.
    return a && b ? assets->stateData->getMix(a, b) : 0.0f;
}

void SkeletonAnimComp::SetMixValue(const char* from, const char* to, float duration)
{
    if (from && to && assets && assets->stateData)
        assets->stateData->setMix(from, to, duration);
}

void SkeletonAnimComp::SetListener(spine::AnimationStateListenerObject* listener)
{
    if (animationState)
        animationState->setListener(listener);
}

// Tracks can have gaps: with animations on 0 and 2 only, there are three tracks and asking for 1
// gives null, as does any track past the last.
spine::TrackEntry* SkeletonAnimComp::CurrentEntry(unsigned track) const
{
    if (animationState == nullptr || track >= animationState->getTracks().size())
        return nullptr;
    return animationState->getCurrent(track);
}

// Returns the position within the animation, or -1 when the track is empty. SetAnimTime sets the
// track time, which keeps growing over loops: for a looped animation of 2 s starting at 0, a track
// time of 5 reads back here as 1.
float SkeletonAnimComp::GetAnimTime(unsigned track) const
{
    const spine::TrackEntry* entry = CurrentEntry(track);
    return entry ? entry->getAnimationTime() : -1.0f;
}

void SkeletonAnimComp::SetAnimTime(float time, unsigned track)
{
    if (spine::TrackEntry* entry = CurrentEntry(track))
        entry->setTrackTime(time);
}

// The length of the played range, not of the track: a range from 0.5 to 2.0 gives 1.5. As above,
// -1 stands for an empty track.
float SkeletonAnimComp::GetAnimDuration(unsigned track) const
{
    const spine::TrackEntry* entry = CurrentEntry(track);
    return entry ? entry->getAnimationEnd() - entry->getAnimationStart() : -1.0f;
}

// The bone belongs to the skeleton, so the pointer must be looked up again after Construct or
// Destroy.
spine::Bone* SkeletonAnimComp::FindBone(const std::string& name) const
{
    return skeleton ? skeleton->findBone(name) : nullptr;
}

glm::vec2 SkeletonAnimComp::GetBoneWorldPosition(spine::Bone* bone) const
{
    if (bone == nullptr || GetParent() == nullptr)
        return {0.0f, 0.0f};
    const glm::vec4 p = GetParent()->ModelMatrix() * glm::vec4(bone->getWorldX(), bone->getWorldY(), 0.0f, 0.0f);
    return {p.x, p.y};
}

void SkeletonAnimComp::SetBoneWorldPosition(spine::Bone* bone, const glm::vec2& position)
{
    if (bone == nullptr || GetParent() == nullptr)
        return;
    const glm::vec4 p = glm::inverse(GetParent()->ModelMatrix()) * glm::vec4(position, 0.0f, 0.0f);
    // An owner scaled to zero has no inverse and the division yields infinity or NaN; the bone
    // then keeps its place instead of taking a value that would spread to its children.
    if (!IsFinite(p))
        return;
    // A bone's x and y are relative to its parent, so the point is converted once more; a root
    // bone has no parent and takes it directly.
    float x = p.x, y = p.y;
    if (spine::Bone* parent = bone->getParent())
        parent->worldToLocal(p.x, p.y, x, y);
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    // Only the local values change here. The world values follow at the next updateWorldTransform,
    // and an animation that keys this bone's translation overwrites them first.
    bone->setX(x);
    bone->setY(y);
}

// ------------------------------------------------------------------------------------------- drawing

glm::vec2 SkeletonAnimComp::OffsetInSkeleton() const { return {xOffset * offsetReduction, yOffset * offsetReduction}; }

// Call it after the vertices are written at vertexCount, because it moves that mark. Two regions
// on page A and then a mesh of 30 vertices on page B give the runs {A, 0, 12} and {B, 12, 30},
// with vertexCount at 42. A page that returns after another one starts a new run, which preserves
// the draw order.
void SkeletonAnimComp::AppendToRun(Texture* texture, std::uint32_t count)
{
    if (!mRuns.empty() && mRuns.back().texture == texture) {
        mRuns.back().count += count;
    } else {
        mRuns.push_back({texture, vertexCount, count});
    }
    vertexCount += count;
    SetTexture(texture);
}

void SkeletonAnimComp::WriteRegion(spine::Slot& slot, spine::RegionAttachment& region)
{
    // Splits the four corners into two triangles, 0-1-2 and 0-2-3, because the batch is drawn
    // without an index buffer.
    static constexpr int kCorners[6] = {0, 1, 2, 0, 2, 3};
    Texture* texture = PageTexture(region.getRegion());
    // A quad that does not fit whole is left out, so the batch is never written past its end and
    // never holds half a quad.
    if (texture == nullptr || vertexCount + 6 > kBatchVertices)
        return;
    Color color = SlotColor(slot);
    paintDepth = 0.0f;
    // The paint colours replace the slot's colour entirely, including its alpha. Only the first
    // kind also gets a depth; paintDepth was reset above so that it does not carry over from an
    // earlier region.
    if (Contains(region.getName(), kPaint)) {
        color = paintColor;
        paintDepth = kPaintDepth;
    } else if (Contains(region.getName(), kGroundPaint)) {
        color = groundPaintColor;
    }
    float corners[8];
    region.computeWorldVertices(slot.getBone(), corners, 0, 2);
    const spine::Vector<float>& uvs = region.getUVs();
    const glm::vec2 o = OffsetInSkeleton();
    const float z = paintDepth * offsetReduction;
    Assembly::Vertex* out = mBatch->GetVertex(vertexCount);
    for (int k = 0; k < 6; ++k) {
        const int j = kCorners[k];
        // corners and uvs hold x,y pairs, so corner 2 is read from elements 4 and 5. The vertical
        // texture coordinate is flipped: 0.25 becomes 0.75.
        out[k] = Assembly::Vertex({corners[2 * j] + o.x, corners[2 * j + 1] + o.y, z},
                                  {uvs[2 * j], 1.0f - uvs[2 * j + 1]}, color);
    }
    AppendToRun(texture, 6);
}

// The length counts floats, two per point: 8 floats are 4 points, which need at least 8 texture
// coordinate values and triangle indices from 0 to 3. WriteMesh indexes its arrays with these
// numbers unchecked, so it must ask here first. The problem is logged once per component, as
// Render would otherwise repeat it every frame.
bool SkeletonAnimComp::MeshIsSound(spine::MeshAttachment& mesh)
{
    const std::size_t points = mesh.getWorldVerticesLength() / 2;
    bool sound = mesh.getUVs().size() >= points * 2;
    for (unsigned short index : mesh.getTriangles())
        sound = sound && index < points;
    if (!sound && !mbReportedBadMesh) {
        LogGraphicsProblem("Skeleton \"" + jsonPath + "\": mesh \"" + mesh.getName() +
                           "\" has a triangle index or texture coordinate past its vertices; it is not drawn");
        mbReportedBadMesh = true;
    }
    return sound;
}

void SkeletonAnimComp::WriteMesh(spine::Slot& slot, spine::MeshAttachment& mesh)
{
    Texture* texture = PageTexture(mesh.getRegion());
    const spine::Vector<unsigned short>& triangles = mesh.getTriangles();
    if (texture == nullptr || vertexCount + triangles.size() > kBatchVertices || !MeshIsSound(mesh))
        return;
    const std::size_t length = mesh.getWorldVerticesLength();
    std::vector<float>& world = Scratch(length);
    // Computes every point once into the shared buffer; the loop below then copies points per
    // triangle corner, so a mesh of 4 points and 2 triangles fills 6 batch vertices.
    mesh.computeWorldVertices(slot, 0, length, world.data(), 0, 2);
    const Color color = Contains(mesh.getName(), kPaint) ? paintColor : SlotColor(slot);
    const spine::Vector<float>& uvs = mesh.getUVs();
    const glm::vec2 o = OffsetInSkeleton();
    Assembly::Vertex* out = mBatch->GetVertex(vertexCount);
    for (std::size_t k = 0; k < triangles.size(); ++k) {
        const std::size_t v = triangles[k];
        out[k] = Assembly::Vertex({world[2 * v] + o.x, world[2 * v + 1] + o.y, 0.0f},
                                  {uvs[2 * v], 1.0f - uvs[2 * v + 1]}, color);
    }
    AppendToRun(texture, static_cast<std::uint32_t>(triangles.size()));
}

void SkeletonAnimComp::Render()
{
    if (!renderBool || skeleton == nullptr || mBatch == nullptr || GetParent() == nullptr)
        return;
    // Runs and vertices are rebuilt from nothing on each call; the deferred draw relies on both
    // staying unchanged until it has run.
    mRuns.clear();
    vertexCount = 0;
    // Attachments are written in draw order, so later slots cover earlier ones.
    for (spine::Slot* slot : skeleton->getDrawOrder()) {
        spine::Attachment* attachment = slot->getAttachment();
        if (attachment == nullptr)
            continue;
        // The exact type test makes the casts valid. Other kinds, such as bounding boxes, add no
        // vertices.
        if (attachment->getRTTI().isExactly(spine::RegionAttachment::rtti))
            WriteRegion(*slot, *static_cast<spine::RegionAttachment*>(attachment));
        else if (attachment->getRTTI().isExactly(spine::MeshAttachment::rtti))
            WriteMesh(*slot, *static_cast<spine::MeshAttachment*>(attachment));
    }
    if (mRuns.empty())
        return;
    // Keyed by the first run's page; the draw binds later pages itself, in draw order.
    Pipeline::GetInstance().SubmitDraw(GetParent()->GetWorldPosition().z, mProgram, mRuns.front().texture, this,
                                       &DrawSkeleton);
}

// Runs after Render has returned, so it checks again what may have been released in between. The
// vertices are in skeleton space and mtxModel places them in the world; the texture matrix is
// identity because the vertices already carry final page coordinates. Only the vertexCount
// vertices written this frame are uploaded.
void SkeletonAnimComp::DrawSkeleton(Component* component)
{
    auto* self = static_cast<SkeletonAnimComp*>(component);
    if (self->mBatch == nullptr || self->mRuns.empty() || self->GetParent() == nullptr)
        return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    self->mProgram->SetShaderUniform("mtxModel", self->GetParent()->ModelMatrix());
    self->mProgram->SetShaderUniform("mtxTexture", glm::mat4(1.0f));
    self->mBatch->PartialReloadToGPU(static_cast<int>(self->vertexCount));
    self->DrawRuns();
}

void SkeletonAnimComp::DrawRuns() const
{
    mBatch->Bind();
    // The polygon mode is global GL state, and a sprite drawn as wireframe may have changed it.
    glPolygonMode(GL_FRONT_AND_BACK, mBatch->GetDrawMode());
    // The pipeline has already bound the first run's page, so a bind is needed only where the page
    // changes. Pages A, B, A cost two binds and no restore; pages A, B cost one bind and then the
    // restore of A.
    Texture* bound = mRuns.front().texture;
    for (const Run& run : mRuns) {
        if (run.texture != bound)
            run.texture->Bind();
        bound = run.texture;
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    }
    // Later draws under the same key expect the pipeline's texture still bound.
    if (bound != mRuns.front().texture)
        mRuns.front().texture->Bind();
}

// Dereferences the parent without a check; DebugDraw makes sure there is one before any overlay
// point is computed.
glm::vec2 SkeletonAnimComp::OverlayPoint(float x, float y) const
{
    const GameObject& owner = *GetParent();
    const glm::vec3 scale = owner.GetWorldScale(), position = owner.GetWorldPosition();
    return {x * scale.x + position.x + xOffset * offsetReduction, y * scale.y + position.y + yOffset * offsetReduction};
}

void SkeletonAnimComp::DebugDraw()
{
    if (skeleton == nullptr || GetParent() == nullptr)
        return;
    Pipeline& pipeline = Pipeline::GetInstance();
    for (spine::Bone* bone : skeleton->getBones()) {
        const glm::vec2 at = OverlayPoint(bone->getWorldX(), bone->getWorldY());
        pipeline.DrawCircle(at, kBoneRadius, kWhite);
        // A root bone has no parent and gets only its circle.
        if (spine::Bone* parent = bone->getParent())
            pipeline.DrawLine(at, OverlayPoint(parent->getWorldX(), parent->getWorldY()), kWhite);
    }
    DrawBoundingBoxes();
}

void SkeletonAnimComp::DrawBoundingBoxes()
{
    Pipeline& pipeline = Pipeline::GetInstance();
    for (spine::Slot* slot : skeleton->getSlots()) {
        spine::Attachment* attachment = slot->getAttachment();
        if (attachment == nullptr || !attachment->getRTTI().isExactly(spine::BoundingBoxAttachment::rtti))
            continue;
        auto& box = *static_cast<spine::BoundingBoxAttachment*>(attachment);
        const std::size_t length = box.getWorldVerticesLength();
        // Fewer than 4 floats are fewer than two points, which give no line.
        if (length < 4)
            continue;
        std::vector<float>& world = Scratch(length);
        box.computeWorldVertices(*slot, 0, length, world.data(), 0, 2);
        const std::size_t points = length / 2;
        for (std::size_t i = 0; i < points; ++i) {
            // The remainder closes the outline: with 4 points, the last one (3) connects back to
            // 0.
            const std::size_t next = (i + 1) % points;
            pipeline.DrawLine(OverlayPoint(world[2 * i], world[2 * i + 1]),
                              OverlayPoint(world[2 * next], world[2 * next + 1]), kWhite);
        }
    }
}

// ------------------------------------------------------------------------------------------- persistence

void SkeletonAnimComp::SerializeComponent(nlohmann::json& out) const
{
    // The base version is not called, so its texture name and render flag are not written.
    // timeScale and the paint colours are not saved either.
    out["SpineJsonPath"] = jsonPath;
    out["SpineAtlasPath"] = atlasPath;
    out["DebugRender"] = debugRender;
    out["RenderBool"] = renderBool;
    out["SpineAnimScale"] = animScale;
    out["SpineXOffset"] = xOffset;
    out["SpineYOffset"] = yOffset;
    out["SpineOffsetReduction"] = offsetReduction;
    out["CurrentSkin"] = currentSkin;
    if (!startAnimation.empty())
        out["StartAnimation"] = startAnimation;
}

void SkeletonAnimComp::FetchComponent(const nlohmann::json& in)
{
    // Only stores values; loading happens in Construct and the skin is applied in BeginPlay. at
    // throws on a missing key, leaving the fields read before it already changed, while
    // StartAnimation is optional because SerializeComponent omits it when empty.
    jsonPath = in.at("SpineJsonPath").get<std::string>();
    atlasPath = in.at("SpineAtlasPath").get<std::string>();
    debugRender = in.at("DebugRender").get<bool>();
    renderBool = in.at("RenderBool").get<bool>();
    animScale = in.at("SpineAnimScale").get<float>();
    xOffset = in.at("SpineXOffset").get<float>();
    yOffset = in.at("SpineYOffset").get<float>();
    offsetReduction = in.at("SpineOffsetReduction").get<float>();
    currentSkin = in.at("CurrentSkin").get<std::string>();
    startAnimation = in.value("StartAnimation", std::string());
}

// ------------------------------------------------------------------------------------------- inspector

bool SkeletonAnimComp::ImportAnimation(const std::string& atlasFile)
{
    // Keeps the subtraction below from wrapping around. The dot stays in the stem: "hero.atlas"
    // has 10 characters, the first 5 are "hero.", and appending "json" gives "hero.json".
    if (atlasFile.size() < kExtensionLength)
        return false;
    const std::string stem = atlasFile.substr(0, atlasFile.size() - kExtensionLength);
    atlasPath = atlasFile;
    mTextureName = stem + "atlas";
    jsonPath = stem + "json";
    Construct();
    return true;
}

// Needs skeleton data, which DrawProperties checks before calling the three lists. Clicking a name
// plays it looped but leaves startAnimation alone, so the choice is not saved.
void SkeletonAnimComp::DrawAnimationList()
{
    spine::Vector<spine::Animation*>& animations = assets->skeletonData->getAnimations();
    // ImGui derives a header's identity from its label, so a different count makes it a new header
    // with its own open state.
    const std::string header = "Animations: " + std::to_string(animations.size());
    if (!ImGui::CollapsingHeader(header.c_str()))
        return;
    for (spine::Animation* animation : animations)
        if (ImGui::Selectable(animation->getName().c_str()))
            SetCurrentAnimation(animation->getName().c_str(), true);
}

void SkeletonAnimComp::DrawBoneList()
{
    spine::Vector<spine::BoneData*>& bones = assets->skeletonData->getBones();
    const std::string header = "Nodes: " + std::to_string(bones.size());
    if (!ImGui::CollapsingHeader(header.c_str()))
        return;
    for (spine::BoneData* bone : bones)
        ImGui::Text("%s", bone->getName().c_str());
}

void SkeletonAnimComp::DrawSkinList()
{
    spine::Vector<spine::Skin*>& skins = assets->skeletonData->getSkins();
    const std::string header = "Skins: " + std::to_string(skins.size());
    if (!ImGui::CollapsingHeader(header.c_str()))
        return;
    for (spine::Skin* skin : skins)
        if (ImGui::Selectable(skin->getName().c_str())) {
            // Stored as well as applied, so the choice is saved and BeginPlay selects it again.
            currentSkin = skin->getName();
            SetSkin(currentSkin.c_str());
        }
}

void SkeletonAnimComp::DrawProperties()
{
    std::string chosen = mTextureName;
    if (Assets::ContentCombo(chosen, "atlas", "ImportAnimation"))
        ImportAnimation(chosen);
    // A scale of 0 would collapse the skeleton to a point, so it triggers no rebuild. Any other
    // edit reloads everything, which restarts the animation and returns to the first skin.
    if (ImGui::InputFloat("Animation scale", &animScale, 0.1f, 1.0f, "%.3f", ImGuiInputTextFlags_CharsScientific) &&
        animScale != 0.0f)
        Construct();
    ImGui::Checkbox("Debug - Draw Skeleton", &debugRender);
    ImGui::Checkbox("Render", &renderBool);
    ImGui::SliderFloat("X offset", &xOffset, -100.0f, 100.0f, "%.3f");
    ImGui::SliderFloat("Y offset", &yOffset, -100.0f, 100.0f, "%.3f");
    if (Texture* texture = GetTexture())
        ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture->GetGLHandle())), ImVec2(32, 32),
                     ImVec2(0, 0), ImVec2(1, 1), ImVec4(1, 1, 1, 1), ImVec4(0, 0, 0, 0));
    // Bones and skins are listed only while skeleton data is loaded: there is nothing to list otherwise.
    if (assets == nullptr || assets->skeletonData == nullptr)
        return;
    DrawAnimationList();
    DrawBoneList();
    DrawSkinList();
}

}  // namespace Orvax::Graphics
