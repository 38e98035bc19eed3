// Skeleton components: persisted keys, the animation interface, what the sample character draws, paint
// colours, multi-page skeletons, reloads, and malformed skeleton and atlas files.
#include <cmath>
#include <fstream>
#include <set>
#include <vector>

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <stb_image_write.h>

#include "Core/Factory.h"
#include "Core/GameMode.h"
#include "Core/GameObject.h"
#include "Core/Runtime/EngineComponents.h"
#include "Core/Space.h"
#include "Core/World.h"
#include "Graphics/Components/SkeletonAnimComp.h"
#include "Graphics/Components/SkeletonAssets.h"
#include "Graphics/Pipeline.h"
#include "Graphics/Texture.h"
#include "Skeleton/Spine.h"
#include "Support/HeadlessGui.h"
#include "Support/PipelineFixture.h"

using namespace Orvax;
using Graphics::SkeletonAnimComp;
using OrvaxTest::ExpectColour;

namespace {

// Runs the skeleton component on two sources: a sample character from the demo project, and a
// generated fixture of flat squares whose pixels and vertex counts can be worked out by hand.
// SetUp writes the fixture's files to the temp folder, and Spawn sets the paths before attaching,
// because attaching is what builds the skeleton. ApplyAnimation then poses it and RenderFrame
// draws it, after which the tests look at runs, batch vertices, screen pixels or the log. Broken
// input is made by editing the text of good files, or the loaded attachments in memory.
const std::string kHeroFolder = "Projects/Demo/Content/Skeletons/";
// The loader scales by 0.01 x SpineAnimScale (0.1): an owner scale of 1000 makes one skeleton unit one pixel.
constexpr float kUnitScale = 1000.0f;

// Five attachments on the root: plain, "Ground paint" and "Paint" regions and a "Paint mesh" on the white page,
// and a region on the blue page between them in draw order.
const char* kFixtureJson = R"({
 "skeleton": {"spine": "3.8.99"},
 "bones": [{"name": "root"}],
 "slots": [
  {"name": "plain", "bone": "root", "attachment": "plain"},
  {"name": "blue", "bone": "root", "attachment": "blue"},
  {"name": "ground", "bone": "root", "attachment": "Ground paint"},
  {"name": "paint", "bone": "root", "attachment": "Paint"},
  {"name": "mesh", "bone": "root", "attachment": "Paint mesh"},
  {"name": "box", "bone": "root", "attachment": "box"}
 ],
 "skins": [{"name": "default", "attachments": {
  "plain": {"plain": {"path": "white", "x": -300, "width": 100, "height": 100}},
  "blue": {"blue": {"path": "blue", "y": 200, "width": 100, "height": 100}},
  "ground": {"Ground paint": {"path": "white", "x": -100, "width": 100, "height": 100}},
  "paint": {"Paint": {"path": "white", "x": 100, "width": 100, "height": 100}},
  "mesh": {"Paint mesh": {"type": "mesh", "path": "white", "uvs": [0, 1, 1, 1, 1, 0, 0, 0],
   "triangles": [0, 1, 2, 0, 2, 3], "vertices": [250, -50, 350, -50, 350, 50, 250, 50], "hull": 4,
   "width": 100, "height": 100}},
  "box": {"box": {"type": "boundingbox", "vertexCount": BOX_POINTS, "vertices": [BOX_VERTICES]}}
 }}],
 "animations": {"still": {}, "other": {}}
})";

// Two pages with one region each, covering the whole 4 x 4 image. The region names are what the
// "path" entries in the skeleton refer to, so four attachments can share "white" while "blue"
// forces a change of texture.
const char* kFixtureAtlas =
    "\nwhite.png\nsize: 4,4\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n"
    "white\n  rotate: false\n  xy: 0, 0\n  size: 4, 4\n  orig: 4, 4\n  offset: 0, 0\n"
    "  index: -1\n"
    "\nblue.png\nsize: 4,4\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n"
    "blue\n  rotate: false\n  xy: 0, 0\n  size: 4, 4\n  orig: 4, 4\n  offset: 0, 0\n"
    "  index: -1\n";

// Shared by the generated file and the expected line count in the bounding box test, so both
// change together.
constexpr int kBoxPoints = 200;

// Replaces each occurrence and goes on searching behind the inserted text, so a replacement that
// contains `what` is not replaced again. `what` must not be empty, or the loop would not end. Text
// without a match comes back unchanged.
std::string Replace(std::string text, const std::string& what, const std::string& with)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// Fills in the two placeholders, without which the fixture text is not valid JSON. The box is a
// circle of radius 400 written as x, y pairs: point 50 of 200 lies a quarter turn round, at about
// (0, 400).
std::string BoxJson()
{
    std::string vertices;
    for (int i = 0; i < kBoxPoints; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / kBoxPoints;
        vertices +=
            (i ? ", " : "") + std::to_string(400 * std::cos(angle)) + ", " + std::to_string(400 * std::sin(angle));
    }
    return Replace(Replace(kFixtureJson, "BOX_POINTS", std::to_string(kBoxPoints)), "BOX_VERTICES", vertices);
}

/// `what` replaced by `with` at its first occurrence after `marker`.
std::string ReplaceAfter(std::string text, const std::string& marker, const std::string& what, const std::string& with)
{
    // If the marker or `what` is not found, the position is npos and replace throws
    // std::out_of_range, so a case that no longer matches the sample file fails loudly instead of
    // testing unedited text.
    const std::size_t at = text.find(what, text.find(marker));
    return text.replace(at, what.size(), with);
}

// The stream is a temporary that closes at the end of the statement, so the file is complete
// before anything reads it. Binary mode keeps the line ends as given.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A file that cannot be opened gives an empty string, not an error.
std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Holds the generated files and the helpers that turn skeleton positions into screen positions.
// Components belong to the objects they are added to, so tests keep plain pointers that ClearLevel
// makes invalid.
class SkeletonComponents : public OrvaxTest::PipelineTest {
protected:
    void SetUp() override
    {
        OrvaxTest::PipelineTest::SetUp();
        // The pages go in the same folder as the atlas, which names them without a path.
        WritePng("white.png", 0xFFFFFFFFu);
        WritePng("blue.png", 0x0000FFFFu);
        WriteText(TempFile("Fixture.atlas"), kFixtureAtlas);
        WriteText(TempFile("Fixture.json"), BoxJson());
    }

    void WritePng(const std::string& name, std::uint32_t rgba)
    {
        std::vector<std::uint8_t> pixels(4 * 4 * 4);
        // Red sits in the highest byte, so the shift runs 24, 16, 8, 0 over the four channels:
        // 0x0000FFFF becomes 0, 0, 255, 255, an opaque blue.
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = rgba >> (24 - 8 * (i % 4)) & 0xFF;
        stbi_write_png(TempFile(name).c_str(), 4, 4, 4, pixels.data(), 16);
    }

    SkeletonAnimComp* Spawn(const std::string& json, const std::string& atlas, float scale = kUnitScale)
    {
        GameObject* object = mSpace->SpawnObject("Skeleton");
        object->SetScale({scale, scale, 1.0f});
        auto* component = new SkeletonAnimComp();
        // The paths have to be set before AddComp, which loads them; set afterwards they would
        // need another Construct.
        component->jsonPath = json;
        component->atlasPath = atlas;
        component->debugRender = false;
        object->AddComp(component);
        return component;
    }

    SkeletonAnimComp* Fixture() { return Spawn(TempFile("Fixture.json"), TempFile("Fixture.atlas")); }
    // At twice the unit scale, one unit of the sample's file covers two pixels.
    SkeletonAnimComp* Hero(float scale = 2.0f * kUnitScale)
    {
        return Spawn(kHeroFolder + "Hero.json", kHeroFolder + "Hero.atlas", scale);
    }

    /// Renders, then plays, in the main loop's order (its render pass comes before its BeginPlay pass).
    void FirstFrame(SkeletonAnimComp* skeleton)
    {
        RenderFrame();
        skeleton->BeginPlay();
    }

    /// The screen colour at a point given in the skeleton's own space.
    std::array<std::uint8_t, 4> PixelAtSkeleton(const SkeletonAnimComp& skeleton, float x, float y) const
    {
        // Skeleton space is already shrunk by the loader, and the owner's scale undoes it: x =
        // -300 in the file is -0.3 here and -300 in the world at a scale of 1000.
        const glm::vec4 world = skeleton.GetParent()->ModelMatrix() * glm::vec4(x, y, 0.0f, 1.0f);
        return PixelAtWorld(world.x, world.y);
    }

    /// A point of a slot's region in skeleton space: `along` from the centre towards the middle of its top
    /// (BL-UL-UR-BR: corners 1, 2) or, negative, of its bottom edge (corners 0, 3).
    static glm::vec2 RegionPoint(SkeletonAnimComp& skeleton, const char* slotName, float along)
    {
        spine::Slot* slot = skeleton.GetSkeleton()->findSlot(slotName);
        // The cast is unchecked, so the slot must hold a region attachment, not a mesh.
        auto* region = static_cast<spine::RegionAttachment*>(slot->getAttachment());
        float c[8];
        // Writes four x, y corner pairs from the bone's current pose, so the result is valid until
        // the next ApplyAnimation.
        region->computeWorldVertices(slot->getBone(), c, 0, 2);
        const glm::vec2 centre{(c[0] + c[2] + c[4] + c[6]) / 4, (c[1] + c[3] + c[5] + c[7]) / 4};
        const glm::vec2 top{(c[2] + c[4]) / 2, (c[3] + c[5]) / 2}, bottom{(c[0] + c[6]) / 2, (c[1] + c[7]) / 2};
        // An `along` of -0.75 goes three quarters of the way from the centre to the middle of the
        // bottom edge; 0 gives the centre itself.
        return centre + std::abs(along) * ((along > 0 ? top : bottom) - centre);
    }
};

// Counts a pixel once however many of its colour channels differ, and ignores alpha. `b` must be
// at least as long as `a`.
std::size_t PixelsThatDiffer(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i + 3 < a.size(); i += 4)
        count += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return count;
}

}  // namespace

TEST_F(SkeletonComponents, KeysRoundTripThroughALevelFileAndEveryKeyIsRequired)
{
    SkeletonAnimComp defaults;
    nlohmann::json saved;
    defaults.SerializeComponent(saved);
    EXPECT_FLOAT_EQ(saved.at("SpineOffsetReduction").get<float>(), 0.05f);
    EXPECT_FLOAT_EQ(saved.at("SpineAnimScale").get<float>(), 0.1f);
    // Matches the number of keys that the last loop requires: the eleven listed below less Name
    // and StartAnimation.
    EXPECT_EQ(saved.size(), 9u);

    Factory::RegisterComponents();
    nlohmann::json component = {{"Name", "SkeletonAnimComp"},
                                {"SpineJsonPath", kHeroFolder + "Hero.json"},
                                {"SpineAtlasPath", kHeroFolder + "Hero.atlas"},
                                {"DebugRender", false},
                                {"RenderBool", true},
                                {"SpineAnimScale", 0.25},
                                {"SpineXOffset", 3.0},
                                {"SpineYOffset", -4.0},
                                {"SpineOffsetReduction", 0.5},
                                {"CurrentSkin", "red"},
                                {"StartAnimation", "jump"}};
    nlohmann::json level = {{"Spaces",
                             {{{"Name", "Main Space"},
                               {"GameObjects",
                                {{{"Name", "Hero"},
                                  {"Movility", 0},
                                  {"Positionx", 0.0},
                                  {"Positiony", 0.0},
                                  {"Positionz", 0.0},
                                  {"Rotation", 0.0},
                                  {"Scalex", 1000.0},
                                  {"Scaley", 1000.0},
                                  {"Scalez", 1.0},
                                  {"Components", nlohmann::json::array({component})}}}}}}}};
    World& world = World::GetInstance();
    world.ClearLevel(true);
    world.LoadSceneJ(level);
    nlohmann::json written;
    world.SaveSceneJ(written);
    const nlohmann::json& back = written.at("Spaces")[0].at("GameObjects")[0].at("Components")[0];
    // Walks the keys that were put in, so further keys in the written component are accepted.
    for (const auto& [key, value] : component.items())
        EXPECT_EQ(back.at(key), value) << key;
    auto* hero = world.GetObjectByName("Hero")->GetComponent<SkeletonAnimComp>();
    ASSERT_NE(hero, nullptr);
    EXPECT_NE(hero->GetSkeleton(), nullptr) << "built when the level attached it";
    // The saved start animation wins over the skeleton's first one, which is "idle".
    EXPECT_STREQ(hero->GetCurrentAnimationName(), "jump");

    for (const auto& [key, value] : component.items()) {
        if (key == "Name" || key == "StartAnimation")
            continue;
        nlohmann::json missing = component;
        missing.erase(key);
        SkeletonAnimComp reader;
        EXPECT_THROW(reader.FetchComponent(missing), nlohmann::json::exception) << key;
        // An empty array converts to neither text, number nor boolean, so each key's type is
        // checked as well as its presence. The reader is the one that has just thrown.
        nlohmann::json wrongType = component;
        wrongType[key] = nlohmann::json::array();
        EXPECT_THROW(reader.FetchComponent(wrongType), nlohmann::json::exception) << key;
    }
}

TEST_F(SkeletonComponents, AnimationInterfaceOnTheSampleCharacter)
{
    SkeletonAnimComp* hero = Hero();
    ASSERT_NE(hero->GetSkeleton(), nullptr);
    EXPECT_STREQ(hero->GetCurrentAnimationName(), "idle");  // the first animation, looping
    EXPECT_TRUE(hero->AnimationExists("walk"));
    EXPECT_FALSE(hero->AnimationExists("fly"));

    hero->SetCurrentAnimation("walk", true);
    // An unknown name is ignored and leaves "walk" playing.
    hero->SetCurrentAnimation("fly", true);
    EXPECT_STREQ(hero->GetCurrentAnimationName(), "walk");
    EXPECT_FLOAT_EQ(hero->GetAnimDuration(0), 1.0f);
    hero->ApplyAnimation(0.25f);
    EXPECT_NEAR(hero->GetAnimTime(0), 0.25f, 1e-5f);
    hero->timeScale = 2.0f;
    // The time scale applies to the step, not to time already played: 0.25 + 0.25 x 2 = 0.75,
    // still inside the one-second walk.
    hero->ApplyAnimation(0.25f);
    EXPECT_NEAR(hero->GetAnimTime(0), 0.75f, 1e-5f);
    hero->SetAnimTime(0.1f, 0);
    EXPECT_NEAR(hero->GetAnimTime(0), 0.1f, 1e-5f);

    for (unsigned track : {1u, 5u}) {
        EXPECT_EQ(hero->GetAnimTime(track), -1.0f) << track;
        EXPECT_EQ(hero->GetAnimDuration(track), -1.0f) << track;
        hero->SetAnimTime(1.0f, track);  // nothing to set
    }
    // Using track 3 while 1 and 2 are unused leaves gaps below it, so a lookup has to test for an
    // empty entry as well as for a number past the end.
    spine::TrackEntry* upper = hero->SetAnimOnTrack(3, hero->GetAnimationByName("jump"), false);
    ASSERT_NE(upper, nullptr);
    hero->SetTrackAlpha(upper, 0.5f);
    EXPECT_FLOAT_EQ(upper->getAlpha(), 0.5f);
    EXPECT_EQ(hero->GetAnimTime(2), -1.0f) << "an empty track below a used one";
    EXPECT_GE(hero->GetAnimTime(3), 0.0f);

    // A pair with an unknown animation reports a mix of 0.
    EXPECT_EQ(hero->GetMixValue("walk", "fly"), 0.0f);
    hero->SetMixValue("walk", "jump", 0.3f);
    EXPECT_FLOAT_EQ(hero->GetMixValue("walk", "jump"), 0.3f);

    spine::Bone* head = hero->FindBone("head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(hero->FindBone("tail"), nullptr);
    hero->GetParent()->SetRotation(1.5707963f);
    // Brings the owner's matrix up to date with the new rotation before the bone is converted. A
    // quarter turn takes (x, y) to (-y, x), and the owner's scale of 2000 then applies.
    hero->GetParent()->UpdateWorldTransform();
    const glm::vec2 atHead = hero->GetBoneWorldPosition(head);
    EXPECT_NEAR(atHead.x, -head->getWorldY() * 2000.0f, 0.01f) << "turned a quarter, not moved";
    EXPECT_NEAR(atHead.y, head->getWorldX() * 2000.0f, 0.01f);
    spine::Bone* foot = hero->FindBone("footL");
    hero->SetBoneWorldPosition(foot, {-40.0f, 60.0f});
    // Setting the position changes the bone's local values; its world values, which the next call
    // reads, follow after this update.
    hero->GetSkeleton()->updateWorldTransform();
    const glm::vec2 atFoot = hero->GetBoneWorldPosition(foot);
    EXPECT_NEAR(atFoot.x, -40.0f, 0.01f);
    EXPECT_NEAR(atFoot.y, 60.0f, 0.01f);

    // A zero scale cannot be inverted, so no local position would match the requested one.
    // Dividing by it would put infinity or NaN into the bone.
    hero->GetParent()->SetScale({0.0f, 0.0f, 1.0f});
    hero->GetParent()->UpdateWorldTransform();
    const float x = foot->getX(), y = foot->getY();
    hero->SetBoneWorldPosition(foot, {10.0f, 10.0f});
    EXPECT_EQ(foot->getX(), x) << "a zero owner scale leaves the bone";
    EXPECT_EQ(foot->getY(), y);
}

TEST_F(SkeletonComponents, TheSampleCharacterIsDrawnWherePosedUprightAndMovesWithTheWalk)
{
    AddCamera(mSpace);
    SkeletonAnimComp* hero = Hero();
    hero->currentSkin = "blue";
    hero->GetParent()->SetPosition({0.0f, -200.0f, 0.0f});
    hero->GetParent()->UpdateWorldTransform();
    hero->SetCurrentAnimation("walk", true);
    // A step of zero poses the skeleton at the current time without moving the animation on.
    hero->ApplyAnimation(0.0f);
    FirstFrame(hero);
    ASSERT_EQ(hero->GetRuns().size(), 1u) << "one page, one draw";
    // BeginPlay came after the first render, so the skeleton is posed and drawn once more; the
    // probes below read this second frame.
    hero->ApplyAnimation(0.0f);
    RenderFrame();

    struct Probe {
        const char* slot;
        float along;
        std::uint32_t rgb;
    };
    // Hair at the top of the head, a sleeve on the upper arm, trousers and, on the rotated leg region, the
    // shoe at the far end of the shin: a flipped or turned page would show other colours there.
    const Probe probes[] = {{"head", 0.0f, 0xF0C8A0},   {"head", 0.8f, 0x5A3C1E},    {"upperArmL", 0.0f, 0x3C6EDC},
                            {"thighL", 0.0f, 0x46465A}, {"shinL", -0.75f, 0x322319}, {"shinL", 0.5f, 0x46465A}};
    for (const Probe& probe : probes) {
        const glm::vec2 at = RegionPoint(*hero, probe.slot, probe.along);
        ExpectColour(PixelAtSkeleton(*hero, at.x, at.y), probe.rgb, probe.slot);
    }
    spine::Bone* torso = hero->FindBone("torso");
    // A and C are the bone's x axis in skeleton space, so this point lies 0.03 along the torso
    // from its joint, 60 pixels at scale 2000 for an unscaled bone.
    const glm::vec2 chest{torso->getWorldX() + torso->getA() * 0.03f, torso->getWorldY() + torso->getC() * 0.03f};
    ExpectColour(PixelAtSkeleton(*hero, chest.x, chest.y), 0x3C6EDC, "the weighted torso mesh, blue skin");

    // Frame and foot position are both taken before the animation moves on, as the next render
    // replaces the one and the next pose the other.
    const std::vector<std::uint8_t> before = ReadFrame();
    const glm::vec2 footBefore = hero->GetBoneWorldPosition(hero->FindBone("footL"));
    hero->ApplyAnimation(0.25f);
    RenderFrame();
    const glm::vec2 footAfter = hero->GetBoneWorldPosition(hero->FindBone("footL"));
    EXPECT_GT(glm::length(footAfter - footBefore), 20.0f);
    EXPECT_GT(PixelsThatDiffer(before, ReadFrame()), 500u) << "a quarter of a walk later";
    // Worked out again from the new pose; the earlier point would no longer lie on the shoe.
    const glm::vec2 shoe = RegionPoint(*hero, "shinL", -0.75f);
    ExpectColour(PixelAtSkeleton(*hero, shoe.x, shoe.y), 0x322319, "the shoe where the walk put it");
}

TEST_F(SkeletonComponents, PaintColoursDepthAndPagesFollowTheAttachments)
{
    AddCamera(mSpace);
    SkeletonAnimComp* skeleton = Fixture();
    ASSERT_NE(skeleton->GetSkeleton(), nullptr);
    EXPECT_EQ(skeleton->paintColor.GetAlpha(), 0.0f);
    skeleton->paintColor = Graphics::Color(1.0f, 0.0f, 0.0f, 1.0f);
    skeleton->groundPaintColor = Graphics::Color(0.0f, 1.0f, 0.0f, 1.0f);
    FirstFrame(skeleton);
    // Changed on the live slot after the first frame; the next RenderFrame picks it up without an
    // ApplyAnimation.
    skeleton->GetSkeleton()->findSlot("plain")->getColor().set(1.0f, 1.0f, 0.0f, 1.0f);
    RenderFrame();

    // Draw order: plain (white page), blue (blue page), ground paint, paint, paint mesh (white page).
    const auto& runs = skeleton->GetRuns();
    // Neighbours on the same page share a run, but the white squares on either side of the blue
    // one stay apart, since joining them would break the draw order. Each square is two triangles
    // of three vertices, so the runs hold 6, 6 and 3 x 6 = 18. The bounding box adds none.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].count, 6u);
    EXPECT_EQ(runs[1].count, 6u);
    EXPECT_EQ(runs[2].count, 18u);
    EXPECT_EQ(runs[0].texture, runs[2].texture);
    EXPECT_NE(runs[0].texture, runs[1].texture);
    EXPECT_EQ(skeleton->vertexCount, 30u);

    Graphics::Model& batch = *skeleton->GetBatch();
    struct Expected {
        std::uint32_t first;
        float red, green, blue, z;
    };
    // The paint region is moved in depth by this amount, which is -1 at a reduction of 0.05. The
    // paint mesh takes the colour but stays at 0.
    const float paintZ = -20.0f * skeleton->offsetReduction;
    // The first vertex of each attachment, six apart: plain at 0, ground paint at 12 behind the
    // blue square, paint at 18 and the mesh at 24.
    const Expected vertices[] = {{0, 1, 1, 0, 0}, {12, 0, 1, 0, 0}, {18, 1, 0, 0, paintZ}, {24, 1, 0, 0, 0}};
    for (const Expected& e : vertices) {
        const Graphics::Assembly::Vertex& v = *batch.GetVertex(e.first);
        EXPECT_FLOAT_EQ(v.mColor.GetRed(), e.red) << e.first;
        EXPECT_FLOAT_EQ(v.mColor.GetGreen(), e.green) << e.first;
        EXPECT_FLOAT_EQ(v.mColor.GetBlue(), e.blue) << e.first;
        EXPECT_FLOAT_EQ(v.mPosition.z, e.z) << e.first;
    }
    ExpectColour(PixelAtWorld(-300, 0), 0xFFFF00, "plain region: the slot colour");
    ExpectColour(PixelAtWorld(0, 200), 0x0000FF, "the second page");
    ExpectColour(PixelAtWorld(-100, 0), 0x00FF00, "ground paint");
    ExpectColour(PixelAtWorld(100, 0), 0xFF0000, "paint region");
    ExpectColour(PixelAtWorld(300, 0), 0xFF0000, "paint mesh");
}

TEST_F(SkeletonComponents, ReloadKeepsOneBatchAndRegistrationAndDrawsTheNewPages)
{
    AddCamera(mSpace);
    SkeletonAnimComp* skeleton = Fixture();
    FirstFrame(skeleton);
    Graphics::Model* batch = skeleton->GetBatch();
    // The handle is copied as a number because the texture object it comes from does not outlive
    // the reload.
    const GLuint oldPage = skeleton->GetRuns().front().texture->GetGLHandle();
    WritePng("white.png", 0x00FFFFFFu);  // the page changes on disk; the reload reads it again
    skeleton->Construct();
    skeleton->ApplyAnimation(0.0f);
    RenderFrame();
    EXPECT_EQ(skeleton->GetBatch(), batch);
    const auto& renderables = Graphics::Pipeline::GetInstance().FindLayer(mSpace)->renderables;
    // Registering again on reload would list the component twice and draw it twice.
    EXPECT_EQ(std::count(renderables.begin(), renderables.end(), skeleton), 1);
    ExpectColour(PixelAtWorld(-300, 0), 0x00FFFF, "the reloaded page, without another BeginPlay");
    EXPECT_EQ(glIsTexture(oldPage), GL_FALSE) << "the old page texture is released";

    // One path is enough: the skeleton's path is derived from the atlas path by its ending.
    EXPECT_TRUE(skeleton->ImportAnimation(TempFile("Fixture.atlas")));
    EXPECT_EQ(skeleton->jsonPath, TempFile("Fixture.json"));
    EXPECT_EQ(skeleton->atlasPath, TempFile("Fixture.atlas"));
    EXPECT_NE(skeleton->GetSkeleton(), nullptr);
    // Too short to carry the expected ending, so the import is refused before either path is
    // touched.
    EXPECT_FALSE(skeleton->ImportAnimation("a.b"));
    EXPECT_EQ(skeleton->jsonPath, TempFile("Fixture.json")) << "a short name changes nothing";
}

TEST_F(SkeletonComponents, DestroyAndTheDestructorReleaseEachObjectOnce)
{
    auto& skeletons = Graphics::SkeletonPool<spine::Skeleton>::Pool();
    auto& holders = Graphics::SkeletonPool<Graphics::SkeletonAssets>::Pool();
    auto& batches = Graphics::SkeletonPool<Graphics::Model>::Pool();
    // Slots in all pages less the free ones: one page of 64 with 62 free would mean 2 objects in
    // use. The counts below are absolute, so they also rely on nothing being left in the pools
    // beforehand.
    auto inUse = [](Orvax::object_allocator& pool) {
        return pool.pages_in_use() * pool.config().objects_per_page - pool.free_objects();
    };
    SkeletonAnimComp* destroyed = Fixture();
    Fixture();  // deleted without Destroy below
    EXPECT_EQ(inUse(skeletons), 2u);
    EXPECT_EQ(inUse(holders), 2u);
    EXPECT_EQ(inUse(batches), 2u);
    // Releases the pooled objects while the component stays on its owner. The cleared pointers are
    // what tell the destructor that nothing is left to give back.
    destroyed->Destroy();
    EXPECT_EQ(destroyed->GetSkeleton(), nullptr);
    EXPECT_EQ(destroyed->assets, nullptr);
    World::GetInstance().ClearLevel(true);  // deletes both; the destroyed one must not release again
    EXPECT_EQ(inUse(skeletons), 0u);
    EXPECT_EQ(inUse(holders), 0u);
    EXPECT_EQ(inUse(batches), 0u);
}

TEST_F(SkeletonComponents, MalformedFilesAreLoggedAndLeaveNoSkeleton)
{
    AddCamera(mSpace);
    const std::string hero = ReadText(kHeroFolder + "Hero.json");
    const std::string heroAtlas = ReadText(kHeroFolder + "Hero.atlas");
    // The atlas names its page without a folder, so the image has to lie beside the edited files.
    // Otherwise each case would also fail on the page and hide its own error.
    std::filesystem::copy_file(kHeroFolder + "Hero.png", TempFile("Hero.png"));
    struct Case {
        const char* name;
        std::string json, atlas, expected;
    };
    // Each case breaks one thing and leaves the other file good, so the expected message can be
    // traced to that fault. The triangle case turns the first 0 behind "triangles" into 60, an
    // index past the mesh's vertices.
    const Case cases[] = {
        {"truncated skeleton", hero.substr(0, hero.size() / 2), heroAtlas, "Skeleton file unreadable"},
        {"wrong types", R"({"bones": 5, "slots": "x"})", heroAtlas, "Skeleton file unreadable"},
        {"bone index out of range", Replace(hero, "\"bone\": \"head\"", "\"bone\": \"nobody\""), heroAtlas,
         "Skeleton file unreadable"},
        {"mesh triangle out of range", ReplaceAfter(hero, "\"triangles\"", "0", "60"), heroAtlas,
         "Skeleton file unreadable"},
        {"truncated atlas", hero, heroAtlas.substr(0, 60), "Skeleton atlas unreadable"},
        {"atlas with wrong values", hero, Replace(heroAtlas, "xy: 2, 2", "xy: two, 2"), "Skeleton atlas unreadable"},
        {"missing page", hero, Replace(heroAtlas, "Hero.png", "Gone.png"), "Gone.png\" could not be read"},
    };
    for (const Case& c : cases) {
        const std::string json = TempFile(std::string(c.name) + ".json"),
                          atlas = TempFile(std::string(c.name) + ".atlas");
        WriteText(json, c.json);
        WriteText(atlas, c.atlas);
        SkeletonAnimComp* skeleton = Spawn(json, atlas);
        // Debug drawing is switched on so that this path too runs without a skeleton.
        skeleton->debugRender = true;
        skeleton->Tick(0.1f);
        RenderFrame();
        EXPECT_TRUE(LogMentions(c.expected)) << c.name;
        const bool named = LogMentions(json) || LogMentions(atlas) || LogMentions("Gone.png");
        EXPECT_TRUE(named) << c.name << ": the log names the file";
        // The expected message tells the cases apart: with just a page image missing, a skeleton
        // may exist but has nothing to draw, while the other faults must leave none.
        if (c.expected.find("could not be read") == std::string::npos) {
            EXPECT_EQ(skeleton->GetSkeleton(), nullptr) << c.name;
            EXPECT_EQ(skeleton->GetAnimTime(0), -1.0f) << c.name;
        } else {
            EXPECT_TRUE(skeleton->GetRuns().empty()) << c.name << ": nothing to draw without the page";
        }
        // Nothing is checked afterwards: the calls have to return without a skeleton to work on.
        skeleton->SetCurrentAnimation("walk", true);
        skeleton->SetSkin("red");
    }
    SkeletonAnimComp* absent = Spawn(TempFile("none.json"), TempFile("none.atlas"));
    EXPECT_EQ(absent->GetSkeleton(), nullptr);
    EXPECT_TRUE(LogMentions("none.json\" does not exist"));
}

TEST_F(SkeletonComponents, AMeshIndexPastItsVerticesIsNotDrawnAndLargeBoundingBoxesAreWhole)
{
    AddCamera(mSpace);
    SkeletonAnimComp* skeleton = Fixture();
    auto* mesh = static_cast<spine::MeshAttachment*>(skeleton->GetSkeleton()->findSlot("mesh")->getAttachment());
    // Added to the loaded attachment, because the loader turns down a file with such an index. The
    // mesh has four vertices, so 60 is far outside.
    mesh->getTriangles().insert(mesh->getTriangles().end(), {0, 1, 60});
    skeleton->ApplyAnimation(0.0f);
    FirstFrame(skeleton);
    // The whole mesh is dropped, not just the added triangle: 30 - 6 = 24.
    EXPECT_EQ(skeleton->vertexCount, 24u) << "the mesh is left out, the regions stay";
    EXPECT_TRUE(LogMentions("\"Paint mesh\" has a triangle index"));

    Graphics::DebugLines& lines = Graphics::Pipeline::GetInstance().GetDebugLines();
    // The pipeline's line list is shared, so lines already in it would be counted too.
    lines.Clear();
    skeleton->DebugDraw();
    // One bone: a circle, no parent line; then the box's 200 edges.
    const std::uint32_t circleOnly = [&] {
        Graphics::DebugLines probe;
        probe.DrawCircle({0, 0}, 5.0f, Graphics::Color(1, 1, 1, 1));
        return probe.GetLineCount();
    }();
    EXPECT_EQ(lines.GetLineCount(), circleOnly + kBoxPoints);
}

TEST_F(SkeletonComponents, InspectorListsAnimationsBonesAndSkins)
{
    OrvaxTest::HeadlessGui gui;
    SkeletonAnimComp* hero = Hero();
    // Has no owner, files or skeleton, so the panel is also drawn with nothing to list.
    SkeletonAnimComp empty;
    EXPECT_GT(gui.DrawInspector([&] {
        // Applies to the next item alone and opens the sample's section; closed, its lists would
        // be skipped.
        ImGui::SetNextItemOpen(true, ImGuiCond_Always);
        hero->DrawProperties();
        empty.DrawProperties();
    }),
              0);
}
