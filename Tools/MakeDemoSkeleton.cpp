// Writes the sample character "Hero" for the skeleton runtime (Engine/Skeleton): a Spine 3.8 skeleton JSON,
// its atlas and the atlas page, drawn procedurally, into the folder given on the command line.
//   MakeDemoSkeleton <output folder>     -> Hero.json, Hero.atlas, Hero.png
// The character: 15 bones (root, hip, torso, head, two arms of two bones, two legs of two bones, two IK
// targets), region attachments and a weighted torso mesh, skins "blue" and "red" over a default skin,
// two-bone IK legs, and the animations "idle", "walk" (1 s loop) and "jump".
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Canvas.h"

namespace {

using Json = nlohmann::ordered_json;

using OrvaxTools::Canvas;
using OrvaxTools::Rgba;

const Rgba kSkin{240, 200, 160, 255}, kOutline{40, 30, 30, 255}, kHair{90, 60, 30, 255}, kEye{30, 30, 60, 255};
const Rgba kBlue{60, 110, 220, 255}, kRed{210, 60, 60, 255}, kTrousers{70, 70, 90, 255}, kShoe{50, 35, 25, 255};

// Later shapes cover earlier ones: the skin ellipse is 2 pixels smaller in radius than the outline
// ellipse and leaves a ring of it, and the hair goes over the skin.
Canvas drawHead()
{
    Canvas c(40, 40);
    c.Ellipse(20, 21, 19, 19, kOutline);
    c.Ellipse(20, 21, 17, 17, kSkin);
    c.Rect(5, 3, 30, 8, kHair);
    c.Rect(13, 18, 4, 5, kEye);
    c.Rect(24, 18, 4, 5, kEye);
    c.Rect(15, 29, 11, 2, kOutline);
    return c;
}

// The shirt is inset by 2 pixels, so the first fill remains as a border. The trousers then cover
// rows 50 to 61, the bottom of the shirt area.
Canvas drawTorso(Rgba shirt)
{
    Canvas c(40, 64);
    c.Rect(0, 0, 40, 64, kOutline);
    c.Rect(2, 2, 36, 60, shirt);
    c.Rect(2, 50, 36, 12, kTrousers);  // belt line down to the hip
    c.Rect(15, 2, 10, 6, kSkin);       // neck opening
    return c;
}

// One image serves both the upper and the lower arm. The sleeve fills rows 2 to 25 and the skin
// rows 26 to 33; the bottom row ends up at the bone's tip (see limbRegion).
Canvas drawArm(Rgba sleeve)
{
    Canvas c(16, 36);
    c.Rect(0, 0, 16, 36, kOutline);
    c.Rect(2, 2, 12, 24, sleeve);
    c.Rect(2, 26, 12, 8, kSkin);
    return c;
}

// Shared by thigh and shin of both legs. This is the one image that the atlas page stores rotated.
Canvas drawLeg()
{
    Canvas c(18, 48);
    c.Rect(0, 0, 18, 48, kOutline);
    c.Rect(2, 2, 14, 36, kTrousers);
    c.Rect(2, 38, 14, 8, kShoe);
    return c;
}

// A rotated region covers h by w pixels of the page: the leg, 18 x 48 at (2, 70), takes columns 2
// to 49 and rows 70 to 87.
struct Region {
    std::string name;
    int x, y, w, h;  // w, h: the image's own size
    bool rotated;
};

// ----------------------------------------------------------------------------------------- skeleton

Json bone(const char* name, const char* parent, float x, float y, float rotation, float length)
{
    // Fields that are zero are left out, since the skeleton format takes a missing one as 0. A
    // null parent marks the root.
    Json b{{"name", name}};
    if (parent)
        b["parent"] = parent;
    if (length != 0)
        b["length"] = length;
    if (x != 0)
        b["x"] = x;
    if (y != 0)
        b["y"] = y;
    if (rotation != 0)
        b["rotation"] = rotation;
    return b;
}

// Centres the image on a bone that runs along its own x axis. The 90 degree turn puts the image's
// top at the bone's origin and its bottom at the tip. A leg image 48 high on a bone of length 46
// reaches from -1 to 47, so neighbouring limbs overlap slightly at the joint.
Json limbRegion(const char* path, float length, float width, float height)
{
    return Json{{"path", path}, {"x", length / 2}, {"rotation", 90}, {"width", width}, {"height", height}};
}

/// The torso: a weighted mesh over hip (index 1) and torso (index 2), 6 vertices in outline order.
Json torsoMesh(const char* path)
{
    // Hip space (the hip bone is unrotated); torso space is hip space turned 90 degrees: (hy, -hx).
    const float hipSpace[6][2] = {{-20, -4}, {20, -4}, {20, 28}, {20, 60}, {-20, 60}, {-20, 28}};
    // The torso bone's share of each vertex; the hip takes the rest. The two vertices at height 28
    // are shared half and half, so the waist bends smoothly instead of creasing.
    const float torsoWeight[6] = {0, 0, 0.5f, 1, 1, 0.5f};
    Json uvs = Json::array(), vertices = Json::array();
    for (int i = 0; i < 6; ++i) {
        const float hx = hipSpace[i][0], hy = hipSpace[i][1];
        // Hip space x from -20 to 20 becomes u from 0 to 1. Height 60 becomes v = 0, the image's
        // top row, and -4 becomes v = 1.
        uvs.push_back((hx + 20) / 40);
        uvs.push_back((60 - hy) / 64);
        const float w = torsoWeight[i];
        // A weighted vertex is written as a bone count followed by index, x, y and weight for each
        // bone, with the position in that bone's own space. Corner (20, 60) becomes 1, 2, 60, -20,
        // 1, and waist vertex (20, 28) becomes 2, 1, 20, 28, 0.5, 2, 28, -20, 0.5. The indices are
        // positions in the "bones" array, so a bone inserted before the torso there means changing
        // them here.
        if (w == 0 || w == 1) {
            vertices.push_back(1);
            if (w == 0)
                vertices.insert(vertices.end(), {1, hx, hy, 1});
            else
                vertices.insert(vertices.end(), {2, hy, -hx, 1});
        } else {
            vertices.push_back(2);
            vertices.insert(vertices.end(), {1, hx, hy, 1 - w});
            vertices.insert(vertices.end(), {2, hy, -hx, w});
        }
    }
    // The first two triangles fill the part below the waist line from vertex 5 to vertex 2, the
    // other two the part above it. All six vertices lie on the outline, hence a hull of 6.
    return Json{
        {"type", "mesh"},       {"path", path}, {"uvs", uvs},  {"triangles", {0, 1, 2, 0, 2, 5, 5, 2, 3, 5, 3, 4}},
        {"vertices", vertices}, {"hull", 6},    {"width", 40}, {"height", 64}};
}

Json key(float time, std::initializer_list<std::pair<const char*, Json>> values, bool eased = false)
{
    Json k{{"time", time}};
    for (const auto& [name, value] : values)
        k[name] = value;
    // The curve shapes the way from this key to the next, so the last key of a timeline needs
    // none. The two control values left out default to 0 and 1, giving the curve (0.25, 0, 0.75,
    // 1): slow start, slow end. Without it the change is linear.
    if (eased) {
        k["curve"] = 0.25;
        k["c3"] = 0.75;
    }
    return k;
}

// Bones, slots, IK, skins and animations refer to each other by name, so a rename has to be made
// in all of them. The region paths must also match the names in main's atlas table.
Json makeSkeleton()
{
    Json root;
    root["skeleton"] = {{"hash", "orvax-hero"}, {"spine", "3.8.99"}, {"x", -40}, {"y", 0},
                        {"width", 80},          {"height", 220}};
    // Parents stand before their children, as the loader resolves a parent while reading. The hip
    // is at height 100 and the feet targets at 12, so 88 units are spanned by legs of 46 + 46 = 92
    // and the knees stay slightly bent. The upper arms' 185 and 175 degrees add to the torso's 90,
    // giving 275 and 265: almost straight down.
    root["bones"] = Json::array({
        bone("root", nullptr, 0, 0, 0, 0),
        bone("hip", "root", 0, 100, 0, 0),
        bone("torso", "hip", 0, 0, 90, 60),
        bone("head", "torso", 62, 0, 0, 40),
        bone("upperArmL", "torso", 56, -22, 185, 34),
        bone("lowerArmL", "upperArmL", 34, 0, 10, 32),
        bone("upperArmR", "torso", 56, 22, 175, 34),
        bone("lowerArmR", "upperArmR", 34, 0, -10, 32),
        bone("thighL", "hip", -10, 0, -90, 46),
        bone("shinL", "thighL", 46, 0, 0, 46),
        bone("thighR", "hip", 10, 0, -90, 46),
        bone("shinR", "thighR", 46, 0, 0, 46),
        bone("footL", "root", -10, 12, 0, 0),
        bone("footR", "root", 10, 12, 0, 0),
        bone("shadow", "root", 0, 0, 0, 0),
    });
    // Back to front.
    root["slots"] = Json::array({
        {{"name", "upperArmR"}, {"bone", "upperArmR"}, {"attachment", "upperArm"}},
        {{"name", "lowerArmR"}, {"bone", "lowerArmR"}, {"attachment", "lowerArm"}},
        {{"name", "thighR"}, {"bone", "thighR"}, {"attachment", "leg"}},
        {{"name", "shinR"}, {"bone", "shinR"}, {"attachment", "leg"}},
        {{"name", "torso"}, {"bone", "torso"}, {"attachment", "torso"}},
        {{"name", "head"}, {"bone", "head"}, {"attachment", "head"}},
        {{"name", "thighL"}, {"bone", "thighL"}, {"attachment", "leg"}},
        {{"name", "shinL"}, {"bone", "shinL"}, {"attachment", "leg"}},
        {{"name", "upperArmL"}, {"bone", "upperArmL"}, {"attachment", "upperArm"}},
        {{"name", "lowerArmL"}, {"bone", "lowerArmL"}, {"attachment", "lowerArm"}},
        {{"name", "hitbox"}, {"bone", "hip"}, {"attachment", "hitbox"}},
    });
    // Each constraint turns thigh and shin so that the leg reaches its target. The targets hang
    // from the root and not from the hip, so moving the hip bends the knees while the feet stay
    // put. That is why the animations key footL and footR and leave the leg bones alone.
    root["ik"] = Json::array({
        {{"name", "legL"}, {"order", 0}, {"bones", {"thighL", "shinL"}}, {"target", "footL"}, {"bendPositive", false}},
        {{"name", "legR"}, {"order", 1}, {"bones", {"thighR", "shinR"}}, {"target", "footR"}, {"bendPositive", false}},
    });

    // The torso already points up at 90 degrees and the head bone adds no turn, so -90 brings the
    // image upright.
    const Json head{{"path", "head"}, {"x", 18}, {"rotation", -90}, {"width", 40}, {"height", 40}};
    const Json leg = limbRegion("leg", 46, 18, 48);
    // The runtime falls back to this skin for attachments the chosen skin lacks. Torso and arms
    // are missing here, so they appear only with "blue" or "red". The hitbox is relative to the
    // hip at height 100: its -100 to 110 spans heights 0 to 210.
    Json defaultSkin{{"name", "default"},
                     {"attachments",
                      {{"head", {{"head", head}}},
                       {"thighL", {{"leg", leg}}},
                       {"shinL", {{"leg", leg}}},
                       {"thighR", {{"leg", leg}}},
                       {"shinR", {{"leg", leg}}},
                       {"hitbox",
                        {{"hitbox",
                          {{"type", "boundingbox"},
                           {"vertexCount", 4},
                           {"vertices", {-25, -100, 25, -100, 25, 110, -25, 110}}}}}}}}};
    // Both colours use the same slot and attachment names and differ in the image path, so
    // switching skins needs no change to slots or animations. The lower arm shows the 16 x 36 arm
    // image shrunk to 14 x 34. A new colour also needs its "arm-" and "torso-" regions in main.
    auto colouredSkin = [&](const char* name, const std::string& colour) {
        const Json upper = limbRegion(("arm-" + colour).c_str(), 34, 16, 36);
        const Json lower = limbRegion(("arm-" + colour).c_str(), 32, 14, 34);
        return Json{{"name", name},
                    {"attachments",
                     {{"torso", {{"torso", torsoMesh(("torso-" + colour).c_str())}}},
                      {"upperArmL", {{"upperArm", upper}}},
                      {"lowerArmL", {{"lowerArm", lower}}},
                      {"upperArmR", {{"upperArm", upper}}},
                      {"lowerArmR", {{"lowerArm", lower}}}}}};
    };
    root["skins"] = Json::array({defaultSkin, colouredSkin("blue", "blue"), colouredSkin("red", "red")});
    // These are the event's default values; the walk's keys override the int.
    root["events"] = {{"footstep", {{"int", 0}, {"string", "step"}}}};

    // Key values are offsets from the setup pose, not absolute angles or positions. The first and
    // last keys are equal, so the 2 second loop closes without a jump. The braces make arrays
    // because their elements are objects, not name and value pairs.
    Json idle;
    idle["bones"]["torso"]["rotate"] = {key(0, {{"angle", 0}}, true), key(1, {{"angle", 3}}, true),
                                        key(2, {{"angle", 0}})};
    idle["bones"]["head"]["rotate"] = {key(0, {{"angle", 0}}, true), key(1, {{"angle", -4}}, true),
                                       key(2, {{"angle", 0}})};
    // The hip sinks by 3 while the foot targets stay, so IK bends the knees a little.
    idle["bones"]["hip"]["translate"] = {key(0, {{"y", 0}}, true), key(1, {{"y", -3}}, true), key(2, {{"y", 0}})};
    idle["bones"]["upperArmL"]["rotate"] = {key(0, {{"angle", 0}}, true), key(1, {{"angle", 6}}, true),
                                            key(2, {{"angle", 0}})};
    idle["bones"]["upperArmR"]["rotate"] = {key(0, {{"angle", 0}}, true), key(1, {{"angle", -6}}, true),
                                            key(2, {{"angle", 0}})};

    Json walk;
    // The foot travels from x0 to x1 in the first half second, raised by lift at the midpoint,
    // then slides back at ground height. For (-22, 22, 14) the key at 0.25 is x = 0, y = 14.
    auto stride = [](float x0, float x1, float lift) {
        return Json::array({key(0, {{"x", x0}, {"y", 0}}), key(0.25f, {{"x", (x0 + x1) / 2}, {"y", lift}}),
                            key(0.5f, {{"x", x1}, {"y", 0}}), key(0.75f, {{"x", (x0 + x1) / 2}, {"y", 0}}),
                            key(1, {{"x", x0}, {"y", 0}})});
    };
    walk["bones"]["footL"]["translate"] = stride(-22, 22, 14);
    // The same cycle half a second later: this foot slides back first and is raised at 0.75, while
    // footL is on the ground.
    walk["bones"]["footR"]["translate"] =
        Json::array({key(0, {{"x", 22}, {"y", 0}}), key(0.25f, {{"x", 0}, {"y", 0}}), key(0.5f, {{"x", -22}, {"y", 0}}),
                     key(0.75f, {{"x", 0}, {"y", 14}}), key(1, {{"x", 22}, {"y", 0}})});
    // The hip is lowest at 0, 0.5 and 1, when the feet are furthest apart, and back at its setup
    // height when they pass each other. At 0 a leg spans 22 across and 82 down, about 85, within
    // its length of 92.
    walk["bones"]["hip"]["translate"] = {key(0, {{"y", -6}}, true), key(0.25f, {{"y", 0}}, true),
                                         key(0.5f, {{"y", -6}}, true), key(0.75f, {{"y", 0}}, true),
                                         key(1, {{"y", -6}})};
    // Each arm swings against the leg of the same side: upperArmL is turned forward by 25 when
    // footL is back at -22.
    walk["bones"]["upperArmL"]["rotate"] = {key(0, {{"angle", 25}}, true), key(0.5f, {{"angle", -25}}, true),
                                            key(1, {{"angle", 25}})};
    walk["bones"]["upperArmR"]["rotate"] = {key(0, {{"angle", -25}}, true), key(0.5f, {{"angle", 25}}, true),
                                            key(1, {{"angle", -25}})};
    // Two equal keys hold a constant lean of 4 degrees in the walking direction.
    walk["bones"]["torso"]["rotate"] = {key(0, {{"angle", -4}}), key(0.5f, {{"angle", -4}})};
    // The times are those at which a raised foot is down again: footR at 0, which is also the
    // loop's end, and footL at 0.5.
    walk["events"] = {{{"time", 0}, {"name", "footstep"}, {"int", 0}},
                      {{"time", 0.5}, {"name", "footstep"}, {"int", 1}}};

    Json jump;
    // Crouch, rise, dip on landing, recover. At 0.5 the hip is at 160 and the foot targets at 62,
    // a distance of 98 that the 92 unit legs cannot reach, so they are fully stretched.
    jump["bones"]["hip"]["translate"] = {key(0, {{"y", 0}}), key(0.2f, {{"y", -18}}, true),
                                         key(0.5f, {{"y", 60}}, true), key(0.8f, {{"y", -10}}, true),
                                         key(1, {{"y", 0}})};
    // The feet stay down through the crouch until 0.2 and land at 0.8, when the hip is at its
    // landing dip. Both targets share these keys.
    const Json feet = {key(0, {{"y", 0}}), key(0.2f, {{"y", 0}}, true), key(0.5f, {{"y", 50}}, true),
                       key(0.8f, {{"y", 0}})};
    jump["bones"]["footL"]["translate"] = feet;
    jump["bones"]["footR"]["translate"] = feet;
    // At 0.5 this arm points to 275 - 150 = 125 degrees, raised above the shoulder. The right arm
    // mirrors it with opposite signs.
    jump["bones"]["upperArmL"]["rotate"] = {key(0, {{"angle", 0}}), key(0.2f, {{"angle", 30}}, true),
                                            key(0.5f, {{"angle", -150}}, true), key(1, {{"angle", 0}})};
    jump["bones"]["upperArmR"]["rotate"] = {key(0, {{"angle", 0}}), key(0.2f, {{"angle", -30}}, true),
                                            key(0.5f, {{"angle", 150}}, true), key(1, {{"angle", 0}})};
    root["animations"] = {{"idle", idle}, {"walk", walk}, {"jump", jump}};
    return root;
}

}  // namespace

// Exits with 2 for wrong usage and 1 when a file cannot be written. The atlas text and the page
// are both made from the regions table, which keeps them in agreement.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeDemoSkeleton <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    // The error code overload does not throw; a folder that could not be made shows up as a failed
    // page write below.
    std::filesystem::create_directories(folder, error);

    // Regions keep at least 2 pixels between them, so linear filtering does not pick up a
    // neighbour's colour. For example, the head ends at column 41 and torso-blue starts at 44.
    const std::vector<Region> regions = {
        {"head", 2, 2, 40, 40, false},       {"torso-blue", 44, 2, 40, 64, false}, {"torso-red", 86, 2, 40, 64, false},
        {"arm-blue", 128, 2, 16, 36, false}, {"arm-red", 146, 2, 16, 36, false},   {"leg", 2, 70, 18, 48, true},
    };
    // The size must match the "size:" line of the atlas, since the loader uses that to turn pixel
    // positions into texture coordinates.
    Canvas page(256, 128);
    for (const Region& r : regions) {
        // A name without a case of its own is drawn as a leg, so a new region needs its branch
        // here.
        Canvas image = r.name == "head"         ? drawHead()
                       : r.name == "torso-blue" ? drawTorso(kBlue)
                       : r.name == "torso-red"  ? drawTorso(kRed)
                       : r.name == "arm-blue"   ? drawArm(kBlue)
                       : r.name == "arm-red"    ? drawArm(kRed)
                                                : drawLeg();
        page.Blit(image, r.x, r.y, r.rotated);
    }
    if (!page.Write((folder / "Hero.png").string())) {
        std::fprintf(stderr, "MakeDemoSkeleton: cannot write %s\n", (folder / "Hero.png").c_str());
        return 1;
    }

    std::ofstream atlas(folder / "Hero.atlas", std::ios::binary);
    // The blank line starts a page entry, followed by the page's file name and settings.
    atlas << "\nHero.png\nsize: 256,128\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    // "size" is the image's size before rotation. It equals "orig" and the offset is 0 because
    // nothing was trimmed, and index -1 marks an image that is not part of a numbered sequence.
    for (const Region& r : regions)
        atlas << r.name << "\n  rotate: " << (r.rotated ? "true" : "false") << "\n  xy: " << r.x << ", " << r.y
              << "\n  size: " << r.w << ", " << r.h << "\n  orig: " << r.w << ", " << r.h
              << "\n  offset: 0, 0\n  index: -1\n";
    std::ofstream json(folder / "Hero.json", std::ios::binary);
    json << makeSkeleton().dump(1) << "\n";
    if (!atlas || !json) {
        std::fprintf(stderr, "MakeDemoSkeleton: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
