// The skeleton JSON reader on malformed input, and the sample character from Tools/MakeDemoSkeleton.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "SkeletonTestSupport.h"

using namespace spine;
using SkeletonTest::Load;

namespace {
// Feeds the skeleton reader broken and complete input and checks that it either returns null with
// a useful message or returns data that can be posed. The fault tests build small JSON strings or
// cut the sample short, then look for the source name or the cause in the error. The last test
// follows the full path: atlas, reader, shared SkeletonData, a Skeleton with a skin, and an
// AnimationState that drives it. The earlier objects in that chain are referenced by the later
// ones, so they are declared first and destroyed last.
const std::string kHeroFolder = std::string(ORVAX_BIN_DIR) + "/Projects/Demo/Content/Skeletons/";

// Binary mode keeps the bytes unchanged, so offsets into the result match offsets in the file. A
// file that can't be opened gives an empty string instead of an error, and the caller has to check
// for it.
std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream buffer;
    buffer << file.rdbuf();
    return buffer.str();
}

// An open fragment that starts with a comma and stops where the value of attachment "m" belongs.
// The text appended to it must supply that value, then close slot, attachments and skin with three
// braces, the skins array with a bracket, and the root object with a brace.
const char* kMeshSkin = R"(,"slots":[{"name":"s","bone":"root"}],"skins":[{"name":"default","attachments":{"s":{"m":)";
}  // namespace

TEST(SkeletonJsonFaults, MalformedFilesGiveAnErrorAndNoData)
{
    const std::string mesh = std::string(R"({"bones":[{"name":"root"}])") + kMeshSkin;
    // A vertices array as long as uvs holds plain x, y pairs; a longer one is read as weighted,
    // with a bone count and then bone, x, y and weight for each influence. So [1,7,0,0,1, ...]
    // names bone 7 in a skeleton of one bone, and [1,0,0,0] stops before its weight. Order matters
    // too: a parent must be defined before its child, which is why "b" fails as a parent although
    // it appears later. In the deform case, offset 5 plus 2 values reaches 7, past the mesh's 6
    // floats.
    const struct {
        std::string json, fragment;
    } cases[] = {
        {"", "not valid JSON"},
        {R"({"bones":[{"name":"root"})", "not valid JSON"},  // truncated
        {"[1,2]", "must be an object"},
        {"{}", "'bones' is missing"},
        {R"({"bones":{}})", "must be an array"},
        {R"({"bones":[{"name":5}]})", "must be a string"},
        {R"({"bones":[{"name":"root","x":"far"}]})", "'x' must be a number"},
        {R"({"bones":[{"name":"root"},{"name":"a","parent":"nope"}]})", "parent 'nope'"},
        {R"({"bones":[{"name":"root"},{"name":"a","parent":"b"},{"name":"b","parent":"root"}]})", "parent 'b'"},
        {R"({"bones":[{"name":"root"},{"name":"root","parent":"root"}]})", "defined twice"},
        {R"({"bones":[{"name":"root","transform":"sideways"}]})", "unknown 'transform'"},
        {R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"ghost"}]})", "bone 'ghost' not found"},
        {R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","color":"zzzzzzzz"}]})", "not RRGGBB"},
        {R"({"skeleton":{"spine":"4.1.17"},"bones":[{"name":"root"}]})", "not supported"},
        {R"({"bones":[{"name":"root"}],"skins":{"default":{}}})", "3.7 layout"},
        {R"({"bones":[{"name":"root"}],"ik":[{"name":"k","bones":["root"],"target":"ghost"}]})", "target bone 'ghost'"},
        {R"({"bones":[{"name":"root"}],"ik":[{"name":"k","bones":[],"target":"root"}]})", "one or two bones"},
        {R"({"bones":[{"name":"root"}],"path":[{"name":"p","bones":["root"],"target":"nope"}]})", "target slot"},
        {mesh + R"({"type":"mesh","uvs":[0,0,1,0,1,1],"triangles":[0,1,3],"vertices":[0,0,1,0,1,1]}}}}]})",
         "out of range"},
        {mesh + R"({"type":"mesh","uvs":[0,0,1,0,1,1],"triangles":[0,1],"vertices":[0,0,1,0,1,1]}}}}]})",
         "multiple of 3"},
        {mesh +
             R"({"type":"mesh","uvs":[0,0,1,0,1,1],"triangles":[0,1,2],"vertices":[1,7,0,0,1, 1,0,1,1,1, 1,0,2,2,1]}}}}]})",
         "not a bone"},
        {mesh + R"({"type":"mesh","uvs":[0,0,1,0,1,1],"triangles":[0,1,2],"vertices":[1,0,0,0]}}}}]})", "ends inside"},
        {mesh + R"({"type":"mesh","uvs":[0,0,1,0],"triangles":[0,1,2],"vertices":[0,0,1,0,1]}}}}]})", "neither"},
        {mesh + R"({"type":"linkedmesh","parent":"ghost"}}}}]})", "parent mesh 'ghost'"},
        {mesh + R"({"type":"sprite"}}}}]})", "unknown attachment type"},
        {mesh + R"({"x":1}}}}]})", "'width' is missing"},
        {mesh + R"({"type":"path","vertexCount":6,"vertices":[0,0,1,1],"lengths":[1,2]}}}}]})", "ends inside"},
        {R"({"bones":[{"name":"root"}],"animations":{"a":{"bones":{"ghost":{"rotate":[{"time":0}]}}}}})",
         "bone not found"},
        {R"({"bones":[{"name":"root"}],"animations":{"a":{"bones":{"root":{"rotate":{"time":0}}}}}})",
         "must be an array"},
        {R"({"bones":[{"name":"root"}],"animations":{"a":{"bones":{"root":{"rotate":[{"time":1},{"time":0}]}}}}})",
         "not sorted"},
        {R"({"bones":[{"name":"root"}],"animations":{"a":{"bones":{"root":{"rotate":[{"time":0,"curve":[0.1,0,1,1]}]}}}}})",
         "3.7 layout"},
        {R"({"bones":[{"name":"root"}],"animations":{"a":{"bones":{"root":{"spin":[{"time":0}]}}}}})",
         "unknown bone timeline"},
        {R"({"bones":[{"name":"root"}],"animations":{"a":{"events":[{"time":0,"name":"boom"}]}}})", "not defined"},
        {R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"}],"animations":{"a":{"drawOrder":[{"offsets":[{"slot":"s","offset":4}]}]}}})",
         "outside the draw order"},
        {mesh + R"({"type":"mesh","uvs":[0,0,1,0,1,1],"triangles":[0,1,2],"vertices":[0,0,1,0,1,1]}}}}],
            "animations":{"a":{"deform":{"default":{"s":{"m":[{"time":0,"offset":5,"vertices":[1,2]}]}}}}}})",
         "exceed"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto data = Load(c.json, &error);
        EXPECT_FALSE(data) << c.json;
        // The message must name the source as well as the cause, so that a bad file can be found
        // among many.
        EXPECT_NE(error.find("inline.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << "expected '" << c.fragment << "' in: " << error;
    }
    // Reading from disk reports a missing file the same way as a parse fault: a null result and
    // the path in getError.
    SkeletonJson reader(nullptr);
    EXPECT_EQ(reader.readSkeletonDataFile("no/such/Hero.json"), nullptr);
    EXPECT_NE(reader.getError().find("no/such/Hero.json"), std::string::npos);
}

TEST(SkeletonJsonFaults, EveryTruncationOfTheSampleFailsCleanly)
{
    const std::string text = ReadText(kHeroFolder + "Hero.json");
    // Hero.json is generated by the build, so an empty read means it is absent. Without this check
    // the loop would run zero times and the test would pass.
    ASSERT_FALSE(text.empty()) << "build the DemoSkeleton target first";
    // Samples the prefixes of length 0, 97, 194 and so on, and stays below the full size. A JSON
    // object cut before its closing brace can't be valid, wherever the cut falls.
    for (size_t length = 0; length < text.size(); length += 97) {
        // A new reader for each prefix ensures that the error checked below comes from this read
        // and not from an earlier one.
        SkeletonJson reader(nullptr);
        std::unique_ptr<SkeletonData> data(reader.readSkeletonData(text.data(), length, "Hero.json"));
        EXPECT_FALSE(data) << length;
        EXPECT_FALSE(reader.getError().empty());
    }
}

TEST(SkeletonJsonFaults, RegionMissingFromTheAtlasIsAnError)
{
    // The atlas is valid but holds only "other", so the failure must come from looking up "r" and
    // not from parsing either text.
    const std::string atlasText = "\np.png\nsize: 64,64\nother\n  xy: 0, 0\n  size: 4, 4\n";
    Atlas atlas(atlasText.data(), static_cast<int>(atlasText.size()), "", nullptr, false);
    SkeletonJson reader(&atlas);
    std::unique_ptr<SkeletonData> data(
        reader.readSkeletonData(std::string(R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"}],
        "skins":[{"name":"default","attachments":{"s":{"r":{"width":4,"height":4}}}}]})"),
                                "r.json"));
    EXPECT_FALSE(data);
    EXPECT_NE(reader.getError().find("region 'r' not found"), std::string::npos) << reader.getError();
}

TEST(SkeletonSample, HeroLoadsSkinsAndWalks)
{
    // Null loader and false mean that no image is opened, so the page size comes from the atlas
    // text.
    Atlas atlas(kHeroFolder + "Hero.atlas", nullptr, false);
    ASSERT_TRUE(atlas.getError().empty()) << atlas.getError();
    SkeletonJson reader(&atlas);
    // The scale has to be set before reading, because lengths and positions are multiplied by it
    // while the JSON is parsed.
    reader.setScale(0.01f);
    std::unique_ptr<SkeletonData> data(reader.readSkeletonDataFile(kHeroFolder + "Hero.json"));
    ASSERT_TRUE(data) << reader.getError();
    EXPECT_GE(data->getBones().size(), 10u);
    EXPECT_TRUE(data->getDefaultSkin());
    EXPECT_TRUE(data->findSkin("blue") && data->findSkin("red"));
    EXPECT_EQ(data->getIkConstraints().size(), 2u);
    for (const char* name : {"idle", "walk", "jump"})
        EXPECT_TRUE(data->findAnimation(name)) << name;
    EXPECT_NEAR(data->findAnimation("walk")->getDuration(), 1.0f, 1e-6f);

    Skeleton skeleton(data.get());
    EXPECT_EQ(skeleton.findSlot("torso")->getAttachment(), nullptr);  // the torso lives in the coloured skins
    skeleton.setSkin("blue");
    skeleton.setToSetupPose();
    Attachment* torso = skeleton.findSlot("torso")->getAttachment();
    // The exact type is confirmed before the casts below, which do no check of their own.
    ASSERT_TRUE(torso && torso->getRTTI().isExactly(MeshAttachment::rtti));
    EXPECT_EQ(static_cast<MeshAttachment*>(torso)->getRegion(), atlas.findRegion("torso-blue"));
    EXPECT_FALSE(static_cast<MeshAttachment*>(torso)->getBones().empty());  // weighted
    // Switching skins swaps an attachment that is currently shown, so the red torso appears
    // without another reset to the setup pose.
    skeleton.setSkin(data->findSkin("red"));
    EXPECT_EQ(static_cast<MeshAttachment*>(skeleton.findSlot("torso")->getAttachment())->getRegion(),
              atlas.findRegion("torso-red"));
    // An unknown name is reported through the return value.
    EXPECT_FALSE(skeleton.setSkin("green"));

    AnimationStateData mixes(data.get());
    AnimationState state(&mixes);
    state.setAnimation(0, "walk", true);
    // Steps time forward by dt and returns three floats per bone. The order matters: update moves
    // the track time, apply writes local poses from it, and updateWorldTransform then runs the
    // constraints and computes the world values read below. Time adds up between calls, so 0, 0.25
    // and 0.75 sample the walk at 0, 0.25 and 1.0.
    auto poseAt = [&](float dt) {
        skeleton.update(dt);
        state.update(dt);
        state.apply(skeleton);
        skeleton.updateWorldTransform();
        std::vector<float> pose;
        for (Bone* bone : skeleton.getBones())
            pose.insert(pose.end(), {bone->getWorldX(), bone->getWorldY(), bone->getA()});
        return pose;
    };
    const std::vector<float> start = poseAt(0);
    const std::vector<float> quarter = poseAt(0.25f);
    float change = 0;
    // Takes the largest single difference, so one clearly moving bone is enough to show that the
    // animation plays.
    for (size_t i = 0; i < start.size(); ++i)
        change = std::max(change, std::abs(start[i] - quarter[i]));
    EXPECT_GT(change, 0.05f);
    EXPECT_NEAR(state.getCurrent(0)->getAnimationTime(), 0.25f, 1e-5f);
    // A full cycle later the pose is back.
    poseAt(0.75f);
    // The track time is now 1.0, the length of the walk, so the looped animation time is back at 0
    // and the pose must equal the start.
    const std::vector<float> again = poseAt(0);
    for (size_t i = 0; i < start.size(); ++i)
        EXPECT_NEAR(again[i], start[i], 1e-4f) << i;
    // The IK keeps the left foot's shin tip on its target.
    Bone& shin = *skeleton.findBone("shinL");
    float tipX, tipY;
    // A bone points along its local X axis, so its tip is at (length, 0) in its own space.
    shin.localToWorld(shin.getData().getLength(), 0, tipX, tipY);
    EXPECT_NEAR(tipX, skeleton.findBone("footL")->getWorldX(), 1e-3f);
    EXPECT_NEAR(tipY, skeleton.findBone("footL")->getWorldY(), 1e-3f);
}
