#pragma once
// A skeleton with animations (skeleton JSON plus its atlas): loaded in Construct, posed every Tick, drawn
// from one 4096-vertex batch in one draw per run of attachments on the same atlas page, with a debug overlay
// of bones and bounding boxes. Registered as "SkeletonAnimComp". Main thread only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "Graphics/Color.h"
#include "Graphics/Components/CompresedBool.h"
#include "Graphics/Components/RenderComp.h"

namespace spine {
class Animation;
class AnimationState;
class AnimationStateListenerObject;
class Bone;
class MeshAttachment;
class RegionAttachment;
class Skeleton;
class Slot;
class TrackEntry;
}  // namespace spine

namespace Orvax::Graphics {

struct SkeletonAssets;

class SkeletonAnimComp : public RenderComp {
public:
    static constexpr std::size_t kBatchVertices = 4096;
    static constexpr float kPaintDepth = -20.0f;

    SkeletonAnimComp();
    ~SkeletonAnimComp() override;

    /// (Re)loads from jsonPath and atlasPath, poses the skeleton, plays its first animation (looping) with
    /// its first skin; keeps one vertex batch and one pipeline registration however often it runs.
    void Construct() override;
    /// Applies currentSkin.
    void BeginPlay() override;
    void Tick(float dt) override;
    /// Tick with the frame controller's dilated frame time, so that skeletons move in the editor too.
    void EditorTick() override;
    void Destroy() override;
    void Render() override;
    /// "SpineJsonPath", "SpineAtlasPath", "DebugRender", "RenderBool", "SpineAnimScale", "SpineXOffset",
    /// "SpineYOffset", "SpineOffsetReduction", "CurrentSkin".
    void SerializeComponent(nlohmann::json& out) const override;
    /// Every key is required (the JSON library's error otherwise); the skeleton is rebuilt by the next Construct.
    /// "StartAnimation" is optional and written only when set.
    void FetchComponent(const nlohmann::json& in) override;
    void DrawProperties() override;

    /// The inspector's atlas choice: the atlas, the JSON beside it (X.atlas gives X.json), then Construct.
    /// A path too short to carry the extension changes nothing; answers whether it was taken.
    bool ImportAnimation(const std::string& atlasFile);

    void ReloadSpineInstances();
    void DeleteSpineInstances();
    /// Skeleton time, state (dt x timeScale), pose, world transforms.
    void ApplyAnimation(float dt);
    /// Plays the named animation on track 0; an unknown name leaves the current one.
    void SetCurrentAnimation(const char* name, compresed_bool loop);
    spine::TrackEntry* SetAnimOnTrack(std::size_t track, spine::Animation* animation, bool loop);
    void SetTrackAlpha(spine::TrackEntry* entry, float alpha);
    void SetToSetupPose();
    /// An empty name clears the skin; the slots then show the new skin's setup attachments.
    void SetSkin(const char* name);
    spine::Animation* GetAnimationByName(const char* name) const;
    compresed_bool AnimationExists(const char* name) const;
    /// Null when track 0 is empty.
    const char* GetCurrentAnimationName() const;
    /// 0 unless both animations exist.
    float GetMixValue(const char* from, const char* to) const;
    void SetMixValue(const char* from, const char* to, float duration);
    void SetListener(spine::AnimationStateListenerObject* listener);
    /// -1 without a state, past the last track or on an empty track.
    float GetAnimTime(unsigned track) const;
    void SetAnimTime(float time, unsigned track);
    /// Animation end minus start of the track's entry; -1 as GetAnimTime.
    float GetAnimDuration(unsigned track) const;
    spine::Bone* FindBone(const std::string& name) const;
    spine::Skeleton* GetSkeleton() const { return skeleton; }
    /// The bone's skeleton position turned and scaled (not moved) by the owner's world transform.
    glm::vec2 GetBoneWorldPosition(spine::Bone* bone) const;
    /// The inverse of GetBoneWorldPosition into the bone's local x and y; a degenerate owner transform
    /// (a scale of 0) leaves the bone unchanged.
    void SetBoneWorldPosition(spine::Bone* bone, const glm::vec2& position);
    /// Bones as circles joined to their parents, bounding boxes as closed polygons.
    void DebugDraw();

    /// The draw the pipeline runs for this component.
    static void DrawSkeleton(Component* component);

    bool renderBool = true;
    unsigned vertexCount = 0;
    spine::Skeleton* skeleton = nullptr;
    spine::AnimationState* animationState = nullptr;
    Color paintColor{1.0f, 1.0f, 0.0f, 0.0f};
    Color groundPaintColor{1.0f, 1.0f, 0.0f, 0.0f};
    float paintDepth = 0.0f;
    SkeletonAssets* assets = nullptr;
    float timeScale = 1.0f;
    std::string jsonPath;
    std::string atlasPath;
    std::string currentSkin;
    /// Played (looping) by Construct in place of the first animation when the skeleton has it.
    std::string startAnimation;
    float animScale = 0.1f;
    float xOffset = 0.0f;
    float yOffset = 0.0f;
    float offsetReduction = 0.05f;
    bool debugRender = true;

    /// Consecutive batch vertices drawn with one page texture.
    struct Run {
        Texture* texture;
        std::uint32_t first;
        std::uint32_t count;
    };
    const std::vector<Run>& GetRuns() const { return mRuns; }
    Model* GetBatch() const { return mBatch; }

private:
    void ReleaseAssets();
    void LoadAssets();
    void StartFirstAnimationAndSkin();
    void ShowSkinAttachments();
    void EnsureBatch();
    void ReleaseBatch();
    void EnsureRegistered();
    void Unregister();
    spine::TrackEntry* CurrentEntry(unsigned track) const;
    glm::vec2 OffsetInSkeleton() const;
    void AppendToRun(Texture* texture, std::uint32_t count);
    void WriteRegion(spine::Slot& slot, spine::RegionAttachment& region);
    void WriteMesh(spine::Slot& slot, spine::MeshAttachment& mesh);
    bool MeshIsSound(spine::MeshAttachment& mesh);
    void DrawRuns() const;
    glm::vec2 OverlayPoint(float x, float y) const;
    void DrawBoundingBoxes();
    void DrawAnimationList();
    void DrawBoneList();
    void DrawSkinList();

    Model* mBatch = nullptr;
    bool mbRegistered = false;
    bool mbReportedBadMesh = false;
    std::vector<Run> mRuns;
};

}  // namespace Orvax::Graphics
