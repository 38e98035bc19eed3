/*
 * Turns Spine 3.8 skeleton JSON into an owned SkeletonData, or into an error text when the input
 * is unusable. The text is parsed into a tree, then a single-use reader walks it in dependency
 * order: bones, slots, constraints, skins, linked meshes, events, animations. Names are resolved
 * to pointers or indices as soon as they are met, so each stage relies on the earlier ones being
 * complete. Small typed accessors validate the values and throw on bad input with a description of
 * the place; the public entry point catches that and stores the message. Lengths are multiplied by
 * the load scale while reading; angles, scale factors and weights are not.
 */
#include "Skeleton/SkeletonJson.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "Core/Foundation/RegularFile.h"
#include "Skeleton/Animation.h"
#include "Skeleton/Atlas.h"
#include "Skeleton/Attachments.h"
#include "Skeleton/SkeletonData.h"

namespace spine {

namespace {

using Json = nlohmann::json;

// Internal exception carrying a finished message. It is not derived from std::exception, so the
// entry point catches it separately and no other handler for standard exceptions picks it up.
struct LoadError {
    std::string message;
};

// Throwing lets deeply nested readers give up without passing error codes along; unwinding
// destroys the half-built data through its unique_ptr. [[noreturn]] lets functions end in fail()
// without a return value.
[[noreturn]] void fail(const std::string& message) { throw LoadError{message}; }

/// A member, or null when absent or JSON null (both mean "take the default").
const Json* member(const Json& object, const char* key)
{
    // A non-object simply has no members, so callers fall back to their default or report the
    // member missing. Callers that need an object check that themselves.
    if (!object.is_object())
        return nullptr;
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// The range test runs on the double, before narrowing: a number such as 1e39 is finite as a double
// but exceeds the largest float, about 3.4e38. `where` names the place in the file for the
// message.
float toFloat(const Json& value, const std::string& where)
{
    if (!value.is_number())
        fail(where + " must be a number");
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max())
        fail(where + " is out of range");
    return static_cast<float>(number);
}

// The fallback applies only to an absent or null member; one of the wrong type is an error rather
// than a silent default.
float number(const Json& object, const char* key, float fallback, const std::string& where)
{
    const Json* value = member(object, key);
    return value ? toFloat(*value, where + ": " + quoted(key)) : fallback;
}

float requiredNumber(const Json& object, const char* key, const std::string& where)
{
    const Json* value = member(object, key);
    if (!value)
        fail(where + ": " + quoted(key) + " is missing");
    return toFloat(*value, where + ": " + quoted(key));
}

// Accepts whole numbers however they are written, so 3 and 3.0 both pass while 3.5 fails. Both
// bounds are inclusive.
long long toInteger(const Json& value, const std::string& where, long long min, long long max)
{
    if (!value.is_number())
        fail(where + " must be an integer");
    const double number = value.get<double>();
    if (!std::isfinite(number) || number != std::floor(number))
        fail(where + " must be an integer");
    if (number < static_cast<double>(min) || number > static_cast<double>(max))
        fail(where + " is out of range (" + std::to_string(static_cast<long long>(number)) + ")");
    return static_cast<long long>(number);
}

// The default limits of plus and minus 2^30 (1073741824) fit an int, which keeps the cast below
// exact. A caller passing its own limits must stay within int too. The fallback is not
// range-checked, so a caller can pass an impossible value to detect absence.
int integer(const Json& object, const char* key, int fallback, const std::string& where, long long min = -(1LL << 30),
            long long max = 1LL << 30)
{
    const Json* value = member(object, key);
    return value ? static_cast<int>(toInteger(*value, where + ": " + quoted(key), min, max)) : fallback;
}

bool boolean(const Json& object, const char* key, bool fallback, const std::string& where)
{
    const Json* value = member(object, key);
    if (!value)
        return fallback;
    if (!value->is_boolean())
        fail(where + ": " + quoted(key) + " must be true or false");
    return value->get<bool>();
}

std::string string(const Json& object, const char* key, const std::string& fallback, const std::string& where)
{
    const Json* value = member(object, key);
    if (!value)
        return fallback;
    if (!value->is_string())
        fail(where + ": " + quoted(key) + " must be a string");
    return value->get<std::string>();
}

// Missing and wrongly typed members get different messages. An empty string counts as present.
std::string requiredString(const Json& object, const char* key, const std::string& where)
{
    const Json* value = member(object, key);
    if (!value)
        fail(where + ": " + quoted(key) + " is missing");
    if (!value->is_string())
        fail(where + ": " + quoted(key) + " must be a string");
    return value->get<std::string>();
}

// Hands its argument back so that a check can be used inline, for example as the range of a loop.
// The result refers to the caller's value and lives only as long as the parsed tree.
const Json& requireObject(const Json& value, const std::string& where)
{
    if (!value.is_object())
        fail(where + " must be an object");
    return value;
}

const Json& requireArray(const Json& value, const std::string& where)
{
    if (!value.is_array())
        fail(where + " must be an array");
    return value;
}

/// The member as an array, or null when absent.
const Json* optionalArray(const Json& object, const char* key, const std::string& where)
{
    const Json* value = member(object, key);
    if (value)
        requireArray(*value, where + ": " + quoted(key));
    return value;
}

const Json* optionalObject(const Json& object, const char* key, const std::string& where)
{
    const Json* value = member(object, key);
    if (value)
        requireObject(*value, where + ": " + quoted(key));
    return value;
}

// Checks each element and multiplies it by `scale`. Pass a scale only when the whole array holds
// lengths; mixed data such as weighted vertices has to be scaled afterwards, value by value.
Vector<float> floatArray(const Json& array, const std::string& where, float scale = 1)
{
    requireArray(array, where);
    Vector<float> values;
    values.reserve(array.size());
    for (const Json& item : array)
        values.push_back(toFloat(item, where + " (an element)") * scale);
    return values;
}

// Returns 0 to 15, or -1 for a character that is not a hex digit. Both letter cases are accepted.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// "RRGGBBAA", or "RRGGBB" (alpha 1).
Color parseColor(const std::string& text, const std::string& where)
{
    if (text.size() != 8 && text.size() != 6)
        fail(where + ": colour " + quoted(text) + " is not RRGGBB[AA] hex");
    // Starts from 1 so that a six-digit colour, which fills only the first three channels, stays
    // opaque.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < text.size() / 2; ++i) {
        const int high = hexDigit(text[i * 2]), low = hexDigit(text[i * 2 + 1]);
        if (high < 0 || low < 0)
            fail(where + ": colour " + quoted(text) + " is not RRGGBB[AA] hex");
        // Two digits form 0 to 255, mapped to 0 to 1. In "FF8000" the pair 80 gives 8 * 16 + 0 =
        // 128, and 128 / 255 is about 0.502; the result is (1, 0.502, 0, 1).
        channels[i] = (high * 16 + low) / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

Color color(const Json& object, const char* key, const Color& fallback, const std::string& where)
{
    const Json* value = member(object, key);
    if (!value)
        return fallback;
    if (!value->is_string())
        fail(where + ": " + quoted(key) + " must be a colour string");
    return parseColor(value->get<std::string>(), where + ": " + quoted(key));
}

// The position of the matching name becomes the enum value, so `names` must follow the enum's
// numeric order from 0 without gaps. With the transform mode names, "noScale" is at position 3 and
// yields the enumerator with value 3. Reordering an enum means reordering its list here.
template <typename Enum>
Enum enumValue(const Json& object, const char* key, Enum fallback, std::initializer_list<const char*> names,
               const std::string& where)
{
    const Json* value = member(object, key);
    if (!value)
        return fallback;
    if (!value->is_string())
        fail(where + ": " + quoted(key) + " must be a string");
    const std::string text = value->get<std::string>();
    int index = 0;
    for (const char* name : names) {
        if (text == name)
            return static_cast<Enum>(index);
        ++index;
    }
    // No return follows because fail() does not come back; an unknown name is an error, not the
    // fallback.
    fail(where + ": unknown " + quoted(key) + " value " + quoted(text));
}

// A linked mesh waiting for its parent. Its parent may be in a skin that has not been read yet, so
// readAttachment() only records the names and resolveLinkedMeshes() connects them later. `mesh` is
// borrowed from the skin that owns it, and `where` is kept so that a late failure can still name
// the place.
struct LinkedMesh {
    MeshAttachment* mesh;
    std::string skin;
    size_t slotIndex;
    std::string parent;
    bool inheritDeform;
    std::string where;
};

// Holds the state of one load. The data is built up in mData and handed out by read(), so an
// instance serves for a single file. The atlas is borrowed and may be null.
class Reader {
public:
    Reader(Atlas* atlas, float scale) : mAtlas(atlas), mScale(scale) {}
    // Throws LoadError on invalid content instead of returning null.
    std::unique_ptr<SkeletonData> read(const Json& root);

private:
    void readBones(const Json& root);
    void readSlots(const Json& root);
    void readConstraints(const Json& root);
    void readSkins(const Json& root);
    void resolveLinkedMeshes();
    void readEvents(const Json& root);
    template <typename Data>
    std::unique_ptr<Data> readConstraintCommon(const Json& map, const char* kind, const char* anyOfKind,
                                               Data* (SkeletonData::*find)(const String&) const, std::string& where);
    BoneData* targetBone(const Json& map, const std::string& where);
    void readIkConstraint(const Json& map);
    void readTransformConstraint(const Json& map);
    void readPathConstraint(const Json& map);
    /// Path position and spacing are lengths (scaled) except in percent modes.
    float positionScale(const PathConstraintData& data) const;
    float spacingScale(const PathConstraintData& data) const;

    using Timelines = std::vector<std::unique_ptr<Timeline>>;
    void readAnimation(const Json& map, const std::string& name);
    /// Calls readKey(frame, time, key) for every key, checking that times are sorted.
    template <typename ReadKey>
    void readKeys(const Json& keys, const std::string& where, ReadKey readKey);
    /// readKeys() plus each key's curve.
    template <typename ReadKey>
    void readCurveKeys(const Json& keys, CurveTimeline& timeline, const std::string& where, ReadKey readKey);
    // The timeline readers append to one shared list for the animation; readAnimation() owns that
    // list until it is complete.
    void readSlotTimelines(const Json& slots, const std::string& animationWhere, Timelines& timelines);
    template <typename TimelineType>
    std::unique_ptr<Timeline> readBonePairTimeline(const Json& keys, int boneIndex, float fallback, float scale,
                                                   const std::string& where);
    void readBoneTimelines(const Json& bones, const std::string& animationWhere, Timelines& timelines);
    void readConstraintTimelines(const Json& map, const std::string& animationWhere, Timelines& timelines);
    void readPathTimelines(const Json& map, int index, const std::string& pathWhere, Timelines& timelines);
    void readDeformTimelines(const Json& deforms, const std::string& animationWhere, Timelines& timelines);
    Vector<float> deformKey(const Json& key, VertexAttachment& attachment, const std::string& where);
    Vector<int> drawOrderKey(const Json& key, const std::string& where);
    std::unique_ptr<Event> eventKey(const Json& key, float time, const std::string& where);
    std::unique_ptr<Attachment> readAttachment(const Json& map, size_t slotIndex, const std::string& key,
                                               const std::string& where);
    void readVertices(const Json& map, VertexAttachment& attachment, size_t verticesLength, const std::string& where);
    AtlasRegion* findRegion(const std::string& path, const std::string& where);
    Vector<BoneData*> boneList(const Json& map, const std::string& where);
    void readCurve(const Json& key, CurveTimeline& timeline, size_t frame, const std::string& where);
    float keyTime(const Json& key, float& previous, const std::string& where);

    Atlas* mAtlas;
    float mScale;
    std::unique_ptr<SkeletonData> mData;
    // Filled while skins are read and emptied once they are all in place.
    std::vector<LinkedMesh> mLinkedMeshes;
};

std::unique_ptr<SkeletonData> Reader::read(const Json& root)
{
    requireObject(root, "the file");
    mData = std::make_unique<SkeletonData>();
    if (const Json* skeleton = optionalObject(root, "skeleton", "the file")) {
        const std::string version = string(*skeleton, "spine", "", "skeleton");
        // Tests for the prefix "3.8": "3.8.99" passes and "3.7.94" is refused. A file without a
        // version is accepted and read as 3.8.
        if (!version.empty() && version.rfind("3.8", 0) != 0)
            fail("skeleton: Spine version " + quoted(version) + " is not supported (3.8 only)");
        mData->setMetadata(version, string(*skeleton, "hash", "", "skeleton"), number(*skeleton, "x", 0, "skeleton"),
                           number(*skeleton, "y", 0, "skeleton"), number(*skeleton, "width", 0, "skeleton"),
                           number(*skeleton, "height", 0, "skeleton"), number(*skeleton, "fps", 30, "skeleton"),
                           string(*skeleton, "images", "", "skeleton"), string(*skeleton, "audio", "", "skeleton"));
    }
    // The order matters, since each stage looks up names from earlier ones: slots name bones,
    // constraints name bones and slots, skins name slots, bones and constraints, and linked meshes
    // need every skin. Animations come last because their keys refer to all of these and to
    // events.
    readBones(root);
    readSlots(root);
    readConstraints(root);
    readSkins(root);
    resolveLinkedMeshes();
    readEvents(root);
    // nlohmann::json keeps object members sorted by key, so animations end up in the list by name,
    // not in file order.
    if (const Json* animations = optionalObject(root, "animations", "the file"))
        for (auto it = animations->begin(); it != animations->end(); ++it) {
            const std::string where = "animation " + quoted(it.key());
            if (mData->findAnimation(it.key()))
                fail(where + " is defined twice");
            readAnimation(requireObject(it.value(), where), it.key());
        }
    // The explicit move is needed because mData is a member, which a plain return would try to
    // copy. The reader is left without data.
    return std::move(mData);
}

void Reader::readBones(const Json& root)
{
    // Bones are the one section that must be present, hence member() and an explicit failure
    // instead of optionalArray().
    const Json* bones = member(root, "bones");
    if (!bones)
        fail("'bones' is missing");
    requireArray(*bones, "'bones'");
    if (bones->empty())
        fail("'bones' is empty (a skeleton needs a root bone)");
    for (const Json& map : *bones) {
        requireObject(map, "a bone");
        const std::string name = requiredString(map, "name", "a bone");
        const std::string where = "bone " + quoted(name);
        // Names are the references used by the rest of the file, so a duplicate would make the
        // later bone unreachable by name.
        if (mData->findBone(name))
            fail(where + " is defined twice");
        BoneData* parent = nullptr;
        const std::string parentName = string(map, "parent", "", where);
        if (!parentName.empty()) {
            // Searching only the bones added so far enforces parents before children, which lets a
            // pose be computed in one forward pass. It also rules out cycles and a bone that names
            // itself.
            parent = mData->findBone(parentName);
            if (!parent)
                fail(where + ": parent " + quoted(parentName) + " is not a bone defined before it");
        } else if (!mData->getBones().empty()) {
            // A missing parent is accepted only while the list is still empty, so there is exactly
            // one root and it has index 0.
            fail(where + " has no parent (only the first bone, the root, may have none)");
        }
        // The current list size becomes the index, which stays right because the bone is appended
        // at the end of this same iteration.
        auto bone = std::make_unique<BoneData>(static_cast<int>(mData->getBones().size()), name, parent);
        // Length, x and y are distances and take the load scale. Rotation, scale and shear below
        // do not, and the scale factors default to 1 rather than 0.
        bone->setLength(number(map, "length", 0, where) * mScale);
        bone->setX(number(map, "x", 0, where) * mScale);
        bone->setY(number(map, "y", 0, where) * mScale);
        bone->setRotation(number(map, "rotation", 0, where));
        bone->setScaleX(number(map, "scaleX", 1, where));
        bone->setScaleY(number(map, "scaleY", 1, where));
        bone->setShearX(number(map, "shearX", 0, where));
        bone->setShearY(number(map, "shearY", 0, where));
        bone->setTransformMode(enumValue(
            map, "transform", TransformMode_Normal,
            {"normal", "onlyTranslation", "noRotationOrReflection", "noScale", "noScaleOrReflection"}, where));
        bone->setSkinRequired(boolean(map, "skin", false, where));
        bone->getColor() = color(map, "color", bone->getColor(), where);
        mData->addBone(std::move(bone));
    }
}

void Reader::readSlots(const Json& root)
{
    // A skeleton without slots is valid: it has bones and nothing to draw.
    const Json* slots = optionalArray(root, "slots", "the file");
    if (!slots)
        return;
    for (const Json& map : *slots) {
        requireObject(map, "a slot");
        const std::string name = requiredString(map, "name", "a slot");
        const std::string where = "slot " + quoted(name);
        if (mData->findSlot(name))
            fail(where + " is defined twice");
        const std::string boneName = requiredString(map, "bone", where);
        BoneData* bone = mData->findBone(boneName);
        if (!bone)
            fail(where + ": bone " + quoted(boneName) + " not found");
        // The index is the slot's place in the file, which is also the setup draw order that draw
        // order keys are measured against.
        auto slot = std::make_unique<SlotData>(static_cast<int>(mData->getSlots().size()), name, bone);
        slot->getColor() = color(map, "color", Color(), where);
        if (const Json* dark = member(map, "dark")) {
            if (!dark->is_string())
                fail(where + ": 'dark' must be a colour string");
            const Color d = parseColor(dark->get<std::string>(), where + ": 'dark'");
            // The alpha of the dark colour is fixed at 1, whatever the file gives; only its red,
            // green and blue are used.
            slot->getDarkColor().set(d.r, d.g, d.b, 1);
            slot->setHasDarkColor(true);
        }
        // Stored as a key without checking that it exists: skins are read later, and which one
        // supplies the attachment is not known here.
        slot->setAttachmentName(string(map, "attachment", "", where));
        slot->setBlendMode(
            enumValue(map, "blend", BlendMode_Normal, {"normal", "additive", "multiply", "screen"}, where));
        mData->addSlot(std::move(slot));
    }
}

// Resolves the `bones` names in file order, which matters to constraints where the first bone is
// the parent of the second. Returns an empty list when the member is absent; callers that need at
// least one bone check for it.
Vector<BoneData*> Reader::boneList(const Json& map, const std::string& where)
{
    Vector<BoneData*> bones;
    const Json* names = optionalArray(map, "bones", where);
    if (!names)
        return bones;
    for (const Json& item : *names) {
        if (!item.is_string())
            fail(where + ": 'bones' must hold bone names");
        BoneData* bone = mData->findBone(item.get<std::string>());
        if (!bone)
            fail(where + ": bone " + quoted(item.get<std::string>()) + " not found");
        bones.push_back(bone);
    }
    return bones;
}

// Reads what the three constraint kinds have in common. `find` is the lookup for the caller's own
// kind, so names must be unique within a kind but may repeat across kinds. `where` is an output:
// it is set as soon as the name is known, and the caller uses it in its later messages.
template <typename Data>
std::unique_ptr<Data> Reader::readConstraintCommon(const Json& map, const char* kind, const char* anyOfKind,
                                                   Data* (SkeletonData::*find)(const String&) const, std::string& where)
{
    requireObject(map, anyOfKind);
    const std::string name = requiredString(map, "name", anyOfKind);
    where = std::string(kind) + " " + quoted(name);
    if ((mData.get()->*find)(name))
        fail(where + " is defined twice");
    auto data = std::make_unique<Data>(name);
    // The lower limit of 0 refuses a negative order. Two constraints with the same order are not
    // rejected here.
    data->setOrder(integer(map, "order", 0, where, 0));
    data->setSkinRequired(boolean(map, "skin", false, where));
    data->getBones() = boneList(map, where);
    return data;
}

BoneData* Reader::targetBone(const Json& map, const std::string& where)
{
    const std::string target = requiredString(map, "target", where);
    BoneData* bone = mData->findBone(target);
    if (!bone)
        fail(where + ": target bone " + quoted(target) + " not found");
    return bone;
}

void Reader::readIkConstraint(const Json& map)
{
    std::string where;
    auto data = readConstraintCommon(map, "IK constraint", "an IK constraint", &SkeletonData::findIkConstraint, where);
    // The solver handles one bone or a parent and child pair; other counts are refused at load so
    // that the runtime need not check.
    if (data->getBones().empty() || data->getBones().size() > 2)
        fail(where + " needs one or two bones");
    // Compares the direct parent: a grandchild of the first bone is refused as well.
    if (data->getBones().size() == 2 && data->getBones()[1]->getParent() != data->getBones()[0])
        fail(where + ": the second bone must be a child of the first");
    data->setTarget(targetBone(map, where));
    data->setMix(number(map, "mix", 1, where));
    // Softness is a distance, so it is scaled; the mix above is a plain factor.
    data->setSoftness(number(map, "softness", 0, where) * mScale);
    data->setBendDirection(boolean(map, "bendPositive", true, where) ? 1 : -1);
    data->setCompress(boolean(map, "compress", false, where));
    data->setStretch(boolean(map, "stretch", false, where));
    data->setUniform(boolean(map, "uniform", false, where));
    mData->addIkConstraint(std::move(data));
}

void Reader::readTransformConstraint(const Json& map)
{
    std::string where;
    auto data = readConstraintCommon(map, "transform constraint", "a transform constraint",
                                     &SkeletonData::findTransformConstraint, where);
    if (data->getBones().empty())
        fail(where + " has no bones");
    data->setTarget(targetBone(map, where));
    // The offsets default to 0 and the mixes to 1, so a constraint that names only its bones and
    // target copies the target's values unchanged and fully.
    data->local = boolean(map, "local", false, where);
    data->relative = boolean(map, "relative", false, where);
    data->offsetRotation = number(map, "rotation", 0, where);
    data->offsetX = number(map, "x", 0, where) * mScale;
    data->offsetY = number(map, "y", 0, where) * mScale;
    data->offsetScaleX = number(map, "scaleX", 0, where);
    data->offsetScaleY = number(map, "scaleY", 0, where);
    data->offsetShearY = number(map, "shearY", 0, where);
    data->rotateMix = number(map, "rotateMix", 1, where);
    data->translateMix = number(map, "translateMix", 1, where);
    data->scaleMix = number(map, "scaleMix", 1, where);
    data->shearMix = number(map, "shearMix", 1, where);
    mData->addTransformConstraint(std::move(data));
}

void Reader::readPathConstraint(const Json& map)
{
    std::string where;
    auto data =
        readConstraintCommon(map, "path constraint", "a path constraint", &SkeletonData::findPathConstraint, where);
    if (data->getBones().empty())
        fail(where + " has no bones");
    const std::string target = requiredString(map, "target", where);
    // Path constraints look their target up among slots, not bones. Which attachment that slot
    // shows can change at run time, so only the slot is checked here.
    data->setTarget(mData->findSlot(target));
    if (!data->getTarget())
        fail(where + ": target slot " + quoted(target) + " not found");
    // The modes must be set before position and spacing are read below, because positionScale()
    // and spacingScale() decide from them whether the value is a length.
    data->positionMode = enumValue(map, "positionMode", PositionMode_Percent, {"fixed", "percent"}, where);
    data->spacingMode = enumValue(map, "spacingMode", SpacingMode_Length, {"length", "fixed", "percent"}, where);
    data->rotateMode = enumValue(map, "rotateMode", RotateMode_Tangent, {"tangent", "chain", "chainScale"}, where);
    data->offsetRotation = number(map, "rotation", 0, where);
    data->position = number(map, "position", 0, where) * positionScale(*data);
    data->spacing = number(map, "spacing", 0, where) * spacingScale(*data);
    data->rotateMix = number(map, "rotateMix", 1, where);
    data->translateMix = number(map, "translateMix", 1, where);
    mData->addPathConstraint(std::move(data));
}

// Each kind goes into its own list in file order. That order is the index used by animation
// timelines; the sequence in which constraints are applied comes from their `order` value.
void Reader::readConstraints(const Json& root)
{
    if (const Json* list = optionalArray(root, "ik", "the file"))
        for (const Json& map : *list)
            readIkConstraint(map);
    if (const Json* list = optionalArray(root, "transform", "the file"))
        for (const Json& map : *list)
            readTransformConstraint(map);
    if (const Json* list = optionalArray(root, "path", "the file"))
        for (const Json& map : *list)
            readPathConstraint(map);
}

AtlasRegion* Reader::findRegion(const std::string& path, const std::string& where)
{
    // Without an atlas, attachments load with a null region, which allows posing a skeleton
    // without textures. With an atlas, an unknown region is an error.
    if (!mAtlas)
        return nullptr;
    AtlasRegion* region = mAtlas->findRegion(path);
    if (!region)
        fail(where + ": region " + quoted(path) + " not found in the atlas");
    return region;
}

// Fills in the vertices of a mesh, path, box or clipping shape, either unweighted (x, y per
// vertex) or weighted. `verticesLength` is the count of floats an unweighted list would have, so
// twice the vertex count. Leaves the attachment's bone list empty in the unweighted case;
// deformKey() relies on that to tell the two forms apart.
void Reader::readVertices(const Json& map, VertexAttachment& attachment, size_t verticesLength,
                          const std::string& where)
{
    const Json* vertices = member(map, "vertices");
    if (!vertices)
        fail(where + ": 'vertices' is missing");
    // Read without scaling: a weighted list mixes counts, bone indices and weights with positions,
    // and only the positions may be scaled.
    const Vector<float> values = floatArray(*vertices, where + ": 'vertices'");
    attachment.setWorldVerticesLength(verticesLength);
    // The length alone tells the layouts apart. With at least one influence per vertex, a weighted
    // list takes 5 or more values per vertex where an unweighted one takes 2.
    if (values.size() == verticesLength) {
        Vector<float>& out = attachment.getVertices();
        out = values;
        for (float& v : out)
            v *= mScale;
        return;
    }
    // Weighted: per vertex n, then n times (bone index, bind x, bind y, weight).
    Vector<int>& bones = attachment.getBones();
    Vector<float>& out = attachment.getVertices();
    // One vertex of bone 0 at (10, 20) with weight 1 is written as 1, 0, 10, 20, 1. At scale 0.5
    // it adds 1, 0 to `bones` and 5, 10, 1 to `out`: counts and indices go to one array, position
    // and weight triples to the other.
    const size_t boneCount = mData->getBones().size();
    size_t i = 0;
    for (size_t vertex = 0; vertex < verticesLength / 2; ++vertex) {
        if (i >= values.size())
            fail(where + ": 'vertices' ends inside vertex " + std::to_string(vertex));
        const float n = values[i++];
        // Checked while still a float, before the casts. A vertex cannot have more influences than
        // the skeleton has bones, which also bounds the inner loop.
        if (n < 0 || n != std::floor(n) || n > static_cast<float>(boneCount))
            fail(where + ": vertex " + std::to_string(vertex) + " has a bad influence count");
        bones.push_back(static_cast<int>(n));
        for (int k = 0; k < static_cast<int>(n); ++k) {
            // Each influence takes four values, so all four are checked before any is read.
            if (i + 4 > values.size())
                fail(where + ": 'vertices' ends inside vertex " + std::to_string(vertex));
            const float bone = values[i];
            // Bones are referred to by index here, not by name, so the index is checked against
            // the bones already loaded. This is why bones must be read before skins.
            if (bone < 0 || bone != std::floor(bone) || bone >= static_cast<float>(boneCount))
                fail(where + ": vertex " + std::to_string(vertex) + " names bone index " + std::to_string(bone) +
                     ", not a bone of the skeleton");
            bones.push_back(static_cast<int>(bone));
            out.push_back(values[i + 1] * mScale);
            out.push_back(values[i + 2] * mScale);
            out.push_back(values[i + 3]);
            i += 4;
        }
    }
    // Values left over mean the vertex count and the list disagree; accepting them would hide a
    // mismatched or damaged attachment.
    if (i != values.size())
        fail(where + ": 'vertices' has " + std::to_string(values.size()) + " values, which is neither " +
             std::to_string(verticesLength) + " (unweighted) nor a weighted list of " +
             std::to_string(verticesLength / 2) + " vertices");
}

// Builds one attachment of the type named in `type`, region when absent. The caller puts the
// result into the skin under `key`, which need not equal the attachment's own name. `slotIndex` is
// needed only for linked meshes, whose parent is looked up in the same slot.
std::unique_ptr<Attachment> Reader::readAttachment(const Json& map, size_t slotIndex, const std::string& key,
                                                   const std::string& where)
{
    requireObject(map, where);
    // The names default in a chain: the name falls back to the key, and the path to the name. Key
    // "head" with the name "head-red" and no path looks for the region "head-red".
    const std::string name = string(map, "name", key, where);
    const std::string path = string(map, "path", name, where);
    const std::string type = string(map, "type", "region", where);
    if (type == "region") {
        auto region = std::make_unique<RegionAttachment>(name);
        region->setPath(path);
        region->setX(number(map, "x", 0, where) * mScale);
        region->setY(number(map, "y", 0, where) * mScale);
        region->setScaleX(number(map, "scaleX", 1, where));
        region->setScaleY(number(map, "scaleY", 1, where));
        region->setRotation(number(map, "rotation", 0, where));
        // Width and height are required for a region because its corners are computed from them.
        region->setWidth(requiredNumber(map, "width", where) * mScale);
        region->setHeight(requiredNumber(map, "height", where) * mScale);
        region->getColor() = color(map, "color", Color(), where);
        region->setRegion(findRegion(path, where));
        // Comes last because the corner offsets are computed from the position, scale, rotation,
        // size and region set above.
        region->updateOffset();
        return region;
    }
    if (type == "boundingbox") {
        auto box = std::make_unique<BoundingBoxAttachment>(name);
        // The fallback of -1 lies outside the accepted range of 0 to 2^20, so it can only mean
        // that the member is absent. The same device is used for paths and clipping shapes.
        const int vertexCount = integer(map, "vertexCount", -1, where, 0, 1 << 20);
        if (vertexCount < 0)
            fail(where + ": 'vertexCount' is missing");
        readVertices(map, *box, static_cast<size_t>(vertexCount) * 2, where);
        box->getColor() = color(map, "color", Color(), where);
        return box;
    }
    if (type == "mesh" || type == "linkedmesh") {
        auto mesh = std::make_unique<MeshAttachment>(name);
        mesh->setPath(path);
        mesh->getColor() = color(map, "color", Color(), where);
        mesh->setWidth(number(map, "width", 0, where) * mScale);
        mesh->setHeight(number(map, "height", 0, where) * mScale);
        mesh->setRegion(findRegion(path, where));
        if (type == "linkedmesh") {
            // Records the request and returns early: a linked mesh has no vertices, UVs or
            // triangles of its own and takes them from its parent. The raw pointer stays valid
            // when ownership passes to the skin, since the object itself does not move.
            mLinkedMeshes.push_back({mesh.get(), string(map, "skin", "", where), slotIndex,
                                     requiredString(map, "parent", where), boolean(map, "deform", true, where), where});
            return mesh;
        }
        const Json* uvs = member(map, "uvs");
        if (!uvs)
            fail(where + ": 'uvs' is missing");
        mesh->getRegionUVs() = floatArray(*uvs, where + ": 'uvs'");
        // Two values per vertex, so this count is also the unweighted length of `vertices` and is
        // passed to readVertices() below.
        const size_t uvCount = mesh->getRegionUVs().size();
        if (uvCount % 2 != 0)
            fail(where + ": 'uvs' has an odd number of values");
        const size_t vertexCount = uvCount / 2;
        // Triangle indices are stored as unsigned short; with at most 65535 vertices the highest
        // index, 65534, fits.
        if (vertexCount > 65535)
            fail(where + ": more than 65535 vertices");
        readVertices(map, *mesh, uvCount, where);
        const Json* triangles = member(map, "triangles");
        if (!triangles)
            fail(where + ": 'triangles' is missing");
        requireArray(*triangles, where + ": 'triangles'");
        if (triangles->size() % 3 != 0)
            fail(where + ": 'triangles' is not a multiple of 3 indices");
        // Limits each index to 0 up to vertexCount - 1, so no triangle can point past the
        // vertices. For a mesh without vertices the upper limit is -1 and any index fails.
        for (const Json& index : *triangles)
            mesh->getTriangles().push_back(static_cast<unsigned short>(
                toInteger(index, where + ": triangle index", 0, static_cast<long long>(vertexCount) - 1)));
        // The file counts hull vertices while the attachment stores a count of floats, hence the
        // factor 2: a hull of 4 becomes 8.
        mesh->setHullLength(integer(map, "hull", 0, where, 0, static_cast<long long>(vertexCount)) * 2);
        if (const Json* edges = optionalArray(map, "edges", where))
            for (const Json& index : *edges)
                mesh->getEdges().push_back(static_cast<unsigned short>(toInteger(index, where + ": edge", 0, 65535)));
        // Maps the UVs given relative to the region onto its place in the atlas page, so both the
        // region and the region UVs must be set first.
        mesh->updateUVs();
        return mesh;
    }
    if (type == "path") {
        auto pathAttachment = std::make_unique<PathAttachment>(name);
        pathAttachment->setClosed(boolean(map, "closed", false, where));
        pathAttachment->setConstantSpeed(boolean(map, "constantSpeed", true, where));
        const int vertexCount = integer(map, "vertexCount", -1, where, 0, 1 << 20);
        if (vertexCount < 0)
            fail(where + ": 'vertexCount' is missing");
        // The vertices come in groups of three, a point with its two handles, and a curve needs at
        // least two points.
        if (vertexCount < 6 || vertexCount % 3 != 0)
            fail(where + ": a path needs a vertex count of 6, 9, 12, ...");
        readVertices(map, *pathAttachment, static_cast<size_t>(vertexCount) * 2, where);
        const Json* lengths = member(map, "lengths");
        if (!lengths)
            fail(where + ": 'lengths' is missing");
        // These are distances along the path, so they take the load scale as the vertices do.
        pathAttachment->getLengths() = floatArray(*lengths, where + ": 'lengths'", mScale);
        // One length per point: a path of 9 vertices has 3 points and needs 3 values.
        if (pathAttachment->getLengths().size() != static_cast<size_t>(vertexCount / 3))
            fail(where + ": 'lengths' needs one value per path point (vertexCount / 3)");
        pathAttachment->getColor() = color(map, "color", Color(), where);
        return pathAttachment;
    }
    if (type == "point") {
        auto point = std::make_unique<PointAttachment>(name);
        point->setX(number(map, "x", 0, where) * mScale);
        point->setY(number(map, "y", 0, where) * mScale);
        point->setRotation(number(map, "rotation", 0, where));
        point->getColor() = color(map, "color", Color(), where);
        return point;
    }
    if (type == "clipping") {
        auto clip = std::make_unique<ClippingAttachment>(name);
        const std::string end = string(map, "end", "", where);
        if (!end.empty()) {
            // Resolved to a slot at once, which works because slots are read before skins.
            clip->setEndSlot(mData->findSlot(end));
            if (!clip->getEndSlot())
                fail(where + ": end slot " + quoted(end) + " not found");
        }
        const int vertexCount = integer(map, "vertexCount", -1, where, 0, 1 << 20);
        if (vertexCount < 0)
            fail(where + ": 'vertexCount' is missing");
        readVertices(map, *clip, static_cast<size_t>(vertexCount) * 2, where);
        clip->getColor() = color(map, "color", Color(), where);
        return clip;
    }
    fail(where + ": unknown attachment type " + quoted(type));
}

void Reader::readSkins(const Json& root)
{
    const Json* skins = member(root, "skins");
    if (!skins)
        return;
    // In 3.7 skins were an object keyed by name; 3.8 writes an array. A specific message is more
    // helpful than a plain type error.
    if (skins->is_object())
        fail("'skins' is an object: that is the 3.7 layout; re-export with Spine 3.8");
    requireArray(*skins, "'skins'");
    for (const Json& map : *skins) {
        requireObject(map, "a skin");
        const std::string name = requiredString(map, "name", "a skin");
        const std::string where = "skin " + quoted(name);
        if (mData->findSkin(name))
            fail(where + " is defined twice");
        auto skin = std::make_unique<Skin>(name);
        // Bones and constraints listed here become active with the skin; a skin without them
        // simply gets empty lists.
        skin->getBones() = boneList(map, where);
        // Shared by the three constraint lists. `find` searches one kind only, because the same
        // name may be used by constraints of different kinds.
        auto constraintList = [&](const char* key, auto find) {
            if (const Json* names = optionalArray(map, key, where))
                for (const Json& item : *names) {
                    if (!item.is_string())
                        fail(where + ": " + quoted(key) + " must hold constraint names");
                    ConstraintData* constraint = find(item.get<std::string>());
                    if (!constraint)
                        fail(where + ": constraint " + quoted(item.get<std::string>()) + " not found");
                    skin->getConstraints().push_back(constraint);
                }
        };
        constraintList("ik", [&](const std::string& n) -> ConstraintData* { return mData->findIkConstraint(n); });
        constraintList("transform",
                       [&](const std::string& n) -> ConstraintData* { return mData->findTransformConstraint(n); });
        constraintList("path", [&](const std::string& n) -> ConstraintData* { return mData->findPathConstraint(n); });
        if (const Json* attachments = optionalObject(map, "attachments", where))
            for (auto slotIt = attachments->begin(); slotIt != attachments->end(); ++slotIt) {
                // Attachments are keyed by slot index rather than by name from here on, so an
                // unknown slot has to be refused now.
                const int slotIndex = mData->findSlotIndex(slotIt.key());
                if (slotIndex < 0)
                    fail(where + ": slot " + quoted(slotIt.key()) + " not found");
                requireObject(slotIt.value(), where + ", slot " + quoted(slotIt.key()));
                for (auto it = slotIt.value().begin(); it != slotIt.value().end(); ++it) {
                    const std::string attachmentWhere =
                        where + ", slot " + quoted(slotIt.key()) + ", attachment " + quoted(it.key());
                    // Keys within a JSON object are unique once parsed, so this does not replace
                    // an attachment whose address is already held in mLinkedMeshes.
                    skin->setAttachment(
                        static_cast<size_t>(slotIndex), it.key(),
                        readAttachment(it.value(), static_cast<size_t>(slotIndex), it.key(), attachmentWhere));
                }
            }
        // addSkin() takes the pointer, so the default skin is set from its return value; `skin` is
        // empty afterwards.
        Skin* added = mData->addSkin(std::move(skin));
        if (name == "default")
            mData->setDefaultSkin(added);
    }
}

// Connects each linked mesh to its parent once all skins exist. A mesh waits while its parent is
// itself pending, so data is only taken from a parent that is complete. With A linked to B and B
// linked to a plain mesh C, the first pass resolves B and the second A.
void Reader::resolveLinkedMeshes()
{
    // A parent may itself be linked: resolve in passes until nothing is left.
    std::vector<LinkedMesh> pending = std::move(mLinkedMeshes);
    while (!pending.empty()) {
        std::vector<LinkedMesh> next;
        for (const LinkedMesh& link : pending) {
            // A link without a skin name refers to the default skin, not to the skin that holds
            // the linked mesh.
            Skin* skin = link.skin.empty() ? mData->getDefaultSkin() : mData->findSkin(link.skin);
            if (!skin)
                fail(link.where + ": skin " + quoted(link.skin.empty() ? "default" : link.skin) + " not found");
            // The parent is looked up in the linked mesh's own slot, by its key in the skin rather
            // than by its attachment name.
            Attachment* parent = skin->getAttachment(link.slotIndex, link.parent);
            if (!parent)
                fail(link.where + ": parent mesh " + quoted(link.parent) + " not found");
            // Checked before the cast below, which does no checking of its own.
            if (!parent->getRTTI().isExactly(MeshAttachment::rtti))
                fail(link.where + ": parent " + quoted(link.parent) + " is not a mesh");
            auto* parentMesh = static_cast<MeshAttachment*>(parent);
            // Caught separately to give a clearer message than the cycle check would.
            if (parentMesh == link.mesh)
                fail(link.where + " is its own parent");
            // `pending` does not shrink during a pass, so a parent resolved earlier in this same
            // pass still counts as pending. Its child then waits one more pass, which costs little
            // and keeps the result independent of the list order.
            const bool parentPending = std::any_of(pending.begin(), pending.end(),
                                                   [&](const LinkedMesh& other) { return other.mesh == parentMesh; });
            if (parentPending) {
                next.push_back(link);
                continue;
            }
            // With inherited deform the mesh takes over its parent's deform attachment, so in a
            // chain of links deform keys made for the source apply to the descendants too.
            // Otherwise it responds only to keys made for itself.
            link.mesh->setDeformAttachment(link.inheritDeform ? parentMesh->getDeformAttachment() : link.mesh);
            link.mesh->setParentMesh(parentMesh);
            // After setParentMesh(), because the region UVs come from the parent while the region
            // is the mesh's own.
            link.mesh->updateUVs();
        }
        // A pass that resolves nothing would repeat forever. Every remaining mesh then waits for
        // another remaining one, which is a cycle such as A to B to A.
        if (next.size() == pending.size())
            fail(next.front().where + ": linked meshes form a cycle");
        pending = std::move(next);
    }
}

void Reader::readEvents(const Json& root)
{
    const Json* events = optionalObject(root, "events", "the file");
    if (!events)
        return;
    for (auto it = events->begin(); it != events->end(); ++it) {
        const std::string where = "event " + quoted(it.key());
        const Json& map = requireObject(it.value(), where);
        // The object's key is the event's name; the values read here are the defaults for
        // animation keys that leave them out.
        auto data = std::make_unique<EventData>(it.key());
        data->intValue = integer(map, "int", 0, where);
        data->floatValue = number(map, "float", 0, where);
        data->stringValue = string(map, "string", "", where);
        data->audioPath = string(map, "audio", "", where);
        data->volume = number(map, "volume", 1, where);
        data->balance = number(map, "balance", 0, where);
        mData->addEvent(std::move(data));
    }
}

// Reads and checks the time of one key. `previous` carries the last time from key to key within
// one timeline and must start at 0. Equal times are allowed; going back is not, because sampling
// searches the times as a sorted list.
float Reader::keyTime(const Json& key, float& previous, const std::string& where)
{
    requireObject(key, where + ": a key");
    // A missing time means 0, which is how the first key of a timeline is commonly written.
    const float time = number(key, "time", 0, where);
    if (time < 0)
        fail(where + ": negative key time");
    if (time < previous)
        fail(where + ": keys are not sorted by time");
    previous = time;
    return time;
}

// Sets how the span after key `frame` is interpolated: linear when `curve` is absent, which is
// left to the timeline's initial state, constant for "stepped", otherwise a Bezier curve.
void Reader::readCurve(const Json& key, CurveTimeline& timeline, size_t frame, const std::string& where)
{
    const Json* curve = member(key, "curve");
    if (!curve)
        return;
    if (curve->is_string()) {
        if (curve->get<std::string>() != "stepped")
            fail(where + ": unknown curve " + quoted(curve->get<std::string>()));
        timeline.setStepped(frame);
        return;
    }
    if (curve->is_array())
        fail(where + ": a curve array is the 3.7 layout; 3.8 writes a number and c2..c4");
    const float c1 = toFloat(*curve, where + ": 'curve'");
    // In 3.8 the first control value sits in `curve` itself and the others in c2, c3 and c4, which
    // may be left out. The defaults 0, 1, 1 stand for the values the exporter omits, so they must
    // not be changed to zeros.
    timeline.setCurve(frame, c1, number(key, "c2", 0, where), number(key, "c3", 1, where), number(key, "c4", 1, where));
}

float Reader::positionScale(const PathConstraintData& data) const
{
    // A fixed position is a distance along the path and is scaled; a percentage is a fraction of
    // the path and is not.
    return data.positionMode == PositionMode_Fixed ? mScale : 1.0f;
}

float Reader::spacingScale(const PathConstraintData& data) const
{
    // The opposite test from the one above: length and fixed spacing are both distances, so
    // percent is the only mode left unscaled.
    return data.spacingMode == SpacingMode_Percent ? 1.0f : mScale;
}

// `keys` must already be known to be an array. The index passed on runs from 0 without gaps, and
// timelines are created with keys.size() frames, so each frame is set exactly once.
template <typename ReadKey>
void Reader::readKeys(const Json& keys, const std::string& where, ReadKey readKey)
{
    float previous = 0;
    for (size_t frame = 0; frame < keys.size(); ++frame)
        readKey(frame, keyTime(keys[frame], previous, where), keys[frame]);
}

template <typename ReadKey>
void Reader::readCurveKeys(const Json& keys, CurveTimeline& timeline, const std::string& where, ReadKey readKey)
{
    readKeys(keys, where, [&](size_t frame, float time, const Json& key) {
        // `readKey` only fills in the frame's values; the curve is read here under the same frame
        // number, so callers need not handle it.
        readKey(frame, time, key);
        readCurve(key, timeline, frame, where);
    });
}

/// Index of the named item in `list`; a missing one is an error.
template <typename Data>
int indexByName(const Vector<Data*>& list, const std::string& name, const std::string& where, const char* what)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->getName() == name)
            return static_cast<int>(i);
    fail(where + ": " + what + " not found");
}

void Reader::readSlotTimelines(const Json& slots, const std::string& animationWhere, Timelines& timelines)
{
    for (auto slotIt = slots.begin(); slotIt != slots.end(); ++slotIt) {
        const std::string slotWhere = animationWhere + ", slot " + quoted(slotIt.key());
        const int slotIndex = indexByName(mData->getSlots(), slotIt.key(), slotWhere, "slot");
        for (auto it = requireObject(slotIt.value(), slotWhere).begin(); it != slotIt.value().end(); ++it) {
            const std::string where = slotWhere + ", " + it.key();
            const Json& keys = requireArray(it.value(), where);
            // An empty key list creates no timeline. This comes before the name is compared, so an
            // unknown timeline without keys is passed over rather than reported.
            if (keys.empty())
                continue;
            if (it.key() == "attachment") {
                auto timeline = std::make_unique<AttachmentTimeline>(keys.size(), slotIndex);
                // Attachment keys have no curve, since a switch cannot be interpolated. A null or
                // missing name gives an empty string, which stands for no attachment.
                readKeys(keys, where, [&](size_t f, float time, const Json& key) {
                    timeline->setFrame(f, time, string(key, "name", "", where));
                });
                timelines.push_back(std::move(timeline));
            } else if (it.key() == "color") {
                auto timeline = std::make_unique<ColorTimeline>(keys.size(), slotIndex);
                readCurveKeys(keys, *timeline, where, [&](size_t f, float time, const Json& key) {
                    // A colour key must state its colour; unlike most other key values it has no
                    // default.
                    const Color c = parseColor(requiredString(key, "color", where), where);
                    timeline->setFrame(f, time, c.r, c.g, c.b, c.a);
                });
                timelines.push_back(std::move(timeline));
            } else if (it.key() == "twoColor") {
                auto timeline = std::make_unique<TwoColorTimeline>(keys.size(), slotIndex);
                readCurveKeys(keys, *timeline, where, [&](size_t f, float time, const Json& key) {
                    const Color light = parseColor(requiredString(key, "light", where), where);
                    const Color dark = parseColor(requiredString(key, "dark", where), where);
                    // The dark colour's alpha is not passed on, matching the setup pose, where it
                    // is fixed at 1.
                    timeline->setFrame(f, time, light.r, light.g, light.b, light.a, dark.r, dark.g, dark.b);
                });
                timelines.push_back(std::move(timeline));
            } else {
                fail(where + ": unknown slot timeline");
            }
        }
    }
}

/// Translate, scale and shear keys: x and y with a default, translate scaled as a length.
template <typename TimelineType>
std::unique_ptr<Timeline> Reader::readBonePairTimeline(const Json& keys, int boneIndex, float fallback, float scale,
                                                       const std::string& where)
{
    auto timeline = std::make_unique<TimelineType>(keys.size(), boneIndex);
    readCurveKeys(keys, *timeline, where, [&](size_t f, float time, const Json& key) {
        // The fallback is scaled together with the value. That is harmless for the callers below:
        // translate pairs a fallback of 0 with the load scale, and scale pairs 1 with a factor of
        // 1.
        timeline->setFrame(f, time, number(key, "x", fallback, where) * scale,
                           number(key, "y", fallback, where) * scale);
    });
    return timeline;
}

void Reader::readBoneTimelines(const Json& bones, const std::string& animationWhere, Timelines& timelines)
{
    for (auto boneIt = bones.begin(); boneIt != bones.end(); ++boneIt) {
        const std::string boneWhere = animationWhere + ", bone " + quoted(boneIt.key());
        const int boneIndex = indexByName(mData->getBones(), boneIt.key(), boneWhere, "bone");
        for (auto it = requireObject(boneIt.value(), boneWhere).begin(); it != boneIt.value().end(); ++it) {
            const std::string where = boneWhere + ", " + it.key();
            const Json& keys = requireArray(it.value(), where);
            if (keys.empty())
                continue;
            if (it.key() == "rotate") {
                auto timeline = std::make_unique<RotateTimeline>(keys.size(), boneIndex);
                readCurveKeys(keys, *timeline, where, [&](size_t f, float time, const Json& key) {
                    timeline->setFrame(f, time, number(key, "angle", 0, where));
                });
                timelines.push_back(std::move(timeline));
            } else if (it.key() == "translate") {
                // Only translation is a distance and takes the load scale.
                timelines.push_back(readBonePairTimeline<TranslateTimeline>(keys, boneIndex, 0, mScale, where));
            } else if (it.key() == "scale") {
                // A missing scale component means 1, that is, unchanged; 0 would collapse the
                // bone.
                timelines.push_back(readBonePairTimeline<ScaleTimeline>(keys, boneIndex, 1, 1, where));
            } else if (it.key() == "shear") {
                timelines.push_back(readBonePairTimeline<ShearTimeline>(keys, boneIndex, 0, 1, where));
            } else {
                fail(where + ": unknown bone timeline");
            }
        }
    }
}

// Each section maps a constraint name to its keys, and the name is turned into an index in the
// list of that kind. For IK and transform constraints the value is the key array itself; a path
// constraint has one more level, which readPathTimelines() handles.
void Reader::readConstraintTimelines(const Json& map, const std::string& animationWhere, Timelines& timelines)
{
    if (const Json* iks = optionalObject(map, "ik", animationWhere))
        for (auto it = iks->begin(); it != iks->end(); ++it) {
            const std::string where = animationWhere + ", IK constraint " + quoted(it.key());
            const int index = indexByName(mData->getIkConstraints(), it.key(), where, "constraint");
            const Json& keys = requireArray(it.value(), where);
            if (keys.empty())
                continue;
            auto timeline = std::make_unique<IkConstraintTimeline>(keys.size(), index);
            readCurveKeys(keys, *timeline, where, [&](size_t f, float time, const Json& key) {
                // These defaults repeat those of the setup data in readIkConstraint(), not the
                // constraint's loaded values: a key without `mix` means 1 even if the setup mix is
                // 0.5.
                timeline->setFrame(f, time, number(key, "mix", 1, where), number(key, "softness", 0, where) * mScale,
                                   boolean(key, "bendPositive", true, where) ? 1 : -1,
                                   boolean(key, "compress", false, where), boolean(key, "stretch", false, where));
            });
            timelines.push_back(std::move(timeline));
        }

    if (const Json* transforms = optionalObject(map, "transform", animationWhere))
        for (auto it = transforms->begin(); it != transforms->end(); ++it) {
            const std::string where = animationWhere + ", transform constraint " + quoted(it.key());
            const int index = indexByName(mData->getTransformConstraints(), it.key(), where, "constraint");
            const Json& keys = requireArray(it.value(), where);
            if (keys.empty())
                continue;
            auto timeline = std::make_unique<TransformConstraintTimeline>(keys.size(), index);
            readCurveKeys(keys, *timeline, where, [&](size_t f, float time, const Json& key) {
                timeline->setFrame(f, time, number(key, "rotateMix", 1, where), number(key, "translateMix", 1, where),
                                   number(key, "scaleMix", 1, where), number(key, "shearMix", 1, where));
            });
            timelines.push_back(std::move(timeline));
        }

    if (const Json* paths = optionalObject(map, "path", animationWhere))
        for (auto pathIt = paths->begin(); pathIt != paths->end(); ++pathIt) {
            const std::string pathWhere = animationWhere + ", path constraint " + quoted(pathIt.key());
            const int index = indexByName(mData->getPathConstraints(), pathIt.key(), pathWhere, "constraint");
            readPathTimelines(requireObject(pathIt.value(), pathWhere), index, pathWhere, timelines);
        }
}

void Reader::readPathTimelines(const Json& map, int index, const std::string& pathWhere, Timelines& timelines)
{
    // Needed for its modes: animated positions and spacings must be scaled by the same rule as the
    // setup values, or the constraint would jump when a key applies.
    const PathConstraintData& constraint = *mData->getPathConstraints()[index];
    for (auto it = map.begin(); it != map.end(); ++it) {
        const std::string where = pathWhere + ", " + it.key();
        const Json& keys = requireArray(it.value(), where);
        if (keys.empty())
            continue;
        if (it.key() == "position" || it.key() == "spacing") {
            // Typed as the position timeline so that one variable can hold either kind; the
            // spacing timeline derives from it and has the same frame layout.
            std::unique_ptr<PathConstraintPositionTimeline> timeline;
            float scale;
            if (it.key() == "spacing") {
                timeline = std::make_unique<PathConstraintSpacingTimeline>(keys.size(), index);
                scale = spacingScale(constraint);
            } else {
                timeline = std::make_unique<PathConstraintPositionTimeline>(keys.size(), index);
                scale = positionScale(constraint);
            }
            readCurveKeys(keys, *timeline, where, [&](size_t f, float time, const Json& key) {
                // The value's member has the same name as the timeline, "position" or "spacing",
                // so the key doubles as the member name.
                timeline->setFrame(f, time, number(key, it.key().c_str(), 0, where) * scale);
            });
            timelines.push_back(std::move(timeline));
        } else if (it.key() == "mix") {
            auto timeline = std::make_unique<PathConstraintMixTimeline>(keys.size(), index);
            readCurveKeys(keys, *timeline, where, [&](size_t f, float time, const Json& key) {
                timeline->setFrame(f, time, number(key, "rotateMix", 1, where), number(key, "translateMix", 1, where));
            });
            timelines.push_back(std::move(timeline));
        } else {
            fail(where + ": unknown path constraint timeline");
        }
    }
}

// Keys are nested by skin, slot and attachment, because the same slot may hold different shapes in
// different skins. Each level is resolved by name, and the timeline is tied to one particular
// attachment.
void Reader::readDeformTimelines(const Json& deforms, const std::string& animationWhere, Timelines& timelines)
{
    for (auto skinIt = deforms.begin(); skinIt != deforms.end(); ++skinIt) {
        const std::string skinWhere = animationWhere + ", deform skin " + quoted(skinIt.key());
        Skin* skin = mData->findSkin(skinIt.key());
        if (!skin)
            fail(skinWhere + ": skin not found");
        for (auto slotIt = requireObject(skinIt.value(), skinWhere).begin(); slotIt != skinIt.value().end(); ++slotIt) {
            const std::string slotWhere = skinWhere + ", slot " + quoted(slotIt.key());
            const int slotIndex = indexByName(mData->getSlots(), slotIt.key(), slotWhere, "slot");
            for (auto it = requireObject(slotIt.value(), slotWhere).begin(); it != slotIt.value().end(); ++it) {
                const std::string where = slotWhere + ", attachment " + quoted(it.key());
                Attachment* attachment = skin->getAttachment(static_cast<size_t>(slotIndex), it.key());
                // Tested before the empty key check, so a missing attachment is an error even when
                // it has no keys.
                if (!attachment)
                    fail(where + ": attachment not found");
                // Regions and points have no vertex list; this test also makes the cast below
                // valid.
                if (!attachment->getRTTI().instanceOf(VertexAttachment::rtti))
                    fail(where + ": attachment has no vertices to deform");
                const Json& keys = requireArray(it.value(), where);
                if (keys.empty())
                    continue;
                auto* vertexAttachment = static_cast<VertexAttachment*>(attachment);
                auto timeline = std::make_unique<DeformTimeline>(keys.size(), slotIndex, vertexAttachment);
                readCurveKeys(keys, *timeline, where, [&](size_t f, float time, const Json& key) {
                    timeline->setFrame(f, time, deformKey(key, *vertexAttachment, where));
                });
                timelines.push_back(std::move(timeline));
            }
        }
    }
}

/// The key's shape: unweighted absolute positions, or weighted offsets per influence.
Vector<float> Reader::deformKey(const Json& key, VertexAttachment& attachment, const std::string& where)
{
    const bool weighted = !attachment.getBones().empty();
    const Vector<float>& setup = attachment.getVertices();
    // Counts two floats per vertex, or two per influence when weighted. The weights themselves are
    // not deformed, so this is less than the length of a weighted vertex list.
    const size_t deformLength = attachment.getDeformLength();
    const Json* vertices = member(key, "vertices");
    // A key without vertices means the undeformed shape: zero offsets when weighted, the setup
    // positions otherwise.
    if (!vertices)
        return weighted ? Vector<float>(deformLength, 0.0f) : setup;
    Vector<float> deform(deformLength, 0.0f);
    // The file stores only the changed range; `offset` counts floats, not vertices, and everything
    // outside the range stays at 0.
    const int start = integer(key, "offset", 0, where, 0);
    const Vector<float> values = floatArray(*vertices, where + ": 'vertices'", mScale);
    // Checked before the copy below, which would otherwise write past the end of `deform`.
    if (static_cast<size_t>(start) + values.size() > deformLength)
        fail(where + ": 'offset' + 'vertices' exceed the attachment's " + std::to_string(deformLength) + " values");
    std::copy(values.begin(), values.end(), deform.begin() + start);
    if (!weighted)
        for (size_t i = 0; i < deformLength; ++i)
            deform[i] += setup[i];
    return deform;
}

/// The setup index of the slot drawn at each position; empty without `offsets` (setup order).
Vector<int> Reader::drawOrderKey(const Json& key, const std::string& where)
{
    Vector<int> order;
    const Json* offsets = optionalArray(key, "offsets", where);
    if (!offsets)
        return order;
    const size_t slotCount = mData->getSlots().size();
    // -1 marks a position that no moved slot has claimed yet. The file lists only the moved slots;
    // the rest keep their relative order and fill the gaps.
    order.assign(slotCount, -1);
    Vector<int> unchanged;
    // Walks the setup order once. Each slot passed over goes to `unchanged`, each listed one
    // straight to its new position.
    size_t originalIndex = 0;
    for (const Json& offsetMap : *offsets) {
        requireObject(offsetMap, where + ": an offset");
        const std::string slotName = requiredString(offsetMap, "slot", where);
        const int slotIndex = mData->findSlotIndex(slotName);
        if (slotIndex < 0)
            fail(where + ": slot " + quoted(slotName) + " not found");
        // Since the walk only moves forward, a slot listed out of order or twice is refused.
        // Without this test the loop below could never reach its index.
        if (static_cast<size_t>(slotIndex) < originalIndex)
            fail(where + ": offsets are not listed in setup slot order");
        while (originalIndex != static_cast<size_t>(slotIndex))
            unchanged.push_back(static_cast<int>(originalIndex++));
        // Computed in 64 bits, so a negative offset can be tested against 0 instead of wrapping
        // around.
        const long long target =
            static_cast<long long>(originalIndex) + integer(offsetMap, "offset", 0, where, -(1LL << 20), 1LL << 20);
        // The bounds are tested before order[target] is read. Two slots cannot take the same
        // position, since one of them would be lost.
        if (target < 0 || target >= static_cast<long long>(slotCount) || order[target] != -1)
            fail(where + ": slot " + quoted(slotName) + " is moved outside the draw order or onto another");
        order[target] = static_cast<int>(originalIndex++);
    }
    while (originalIndex < slotCount)
        unchanged.push_back(static_cast<int>(originalIndex++));
    // Fills the gaps from the back, taking the unchanged slots from the end of their list. With
    // slots 0 to 3 and slot 0 moved by +2, order[2] is 0 and `unchanged` is 1, 2, 3; the result is
    // 1, 2, 0, 3. There are exactly as many gaps as unchanged slots, so the list does not run out.
    for (size_t i = slotCount; i-- > 0;)
        if (order[i] == -1) {
            order[i] = unchanged.back();
            unchanged.pop_back();
        }
    return order;
}

// Starts from the event's definition: each value missing from the key is taken from there. The
// event keeps a reference to the definition, which is owned by the same SkeletonData as the
// animation.
std::unique_ptr<Event> Reader::eventKey(const Json& key, float time, const std::string& where)
{
    const std::string eventName = requiredString(key, "name", where);
    EventData* data = mData->findEvent(eventName);
    if (!data)
        fail(where + ": event " + quoted(eventName) + " is not defined");
    auto event = std::make_unique<Event>(time, *data);
    event->intValue = integer(key, "int", data->intValue, where);
    event->floatValue = number(key, "float", data->floatValue, where);
    event->stringValue = string(key, "string", data->stringValue, where);
    event->volume = number(key, "volume", data->volume, where);
    event->balance = number(key, "balance", data->balance, where);
    return event;
}

// Collects the timelines of one animation, then creates it from the finished list. Sections may be
// absent, and an animation without any timeline is valid and has a duration of 0.
void Reader::readAnimation(const Json& map, const std::string& name)
{
    const std::string animationWhere = "animation " + quoted(name);
    Timelines timelines;
    if (const Json* slots = optionalObject(map, "slots", animationWhere))
        readSlotTimelines(*slots, animationWhere, timelines);
    if (const Json* bones = optionalObject(map, "bones", animationWhere))
        readBoneTimelines(*bones, animationWhere, timelines);
    readConstraintTimelines(map, animationWhere, timelines);
    if (const Json* deforms = optionalObject(map, "deform", animationWhere))
        readDeformTimelines(*deforms, animationWhere, timelines);

    const Json* drawOrder = member(map, "drawOrder");
    // Both spellings are accepted; "drawOrder" wins when both are present.
    if (!drawOrder)
        drawOrder = member(map, "draworder");
    if (drawOrder) {
        const std::string where = animationWhere + ", drawOrder";
        const Json& keys = requireArray(*drawOrder, where);
        if (!keys.empty()) {
            // Also takes the slot count, because each key holds a complete order of the slots
            // unless it is empty.
            auto timeline = std::make_unique<DrawOrderTimeline>(keys.size(), mData->getSlots().size());
            readKeys(keys, where, [&](size_t f, float time, const Json& key) {
                timeline->setFrame(f, time, drawOrderKey(key, where));
            });
            timelines.push_back(std::move(timeline));
        }
    }

    if (const Json* events = optionalArray(map, "events", animationWhere); events && !events->empty()) {
        const std::string where = animationWhere + ", events";
        auto timeline = std::make_unique<EventTimeline>(events->size());
        // Several events may share a time, since keyTime() accepts equal times; they keep their
        // order from the file.
        readKeys(*events, where,
                 [&](size_t f, float time, const Json& key) { timeline->setFrame(f, eventKey(key, time, where)); });
        timelines.push_back(std::move(timeline));
    }

    // The animation lasts as long as its longest timeline. Computed before the list is moved into
    // the Animation below.
    float duration = 0;
    for (const auto& timeline : timelines)
        duration = std::max(duration, timeline->getDuration());
    mData->addAnimation(std::make_unique<Animation>(name, std::move(timelines), duration));
}

}  // namespace

// The atlas is borrowed and is used again on each read, so it must outlive this object. It may be
// null, in which case attachments get no region.
SkeletonJson::SkeletonJson(Atlas* atlas) : mAtlas(atlas) {}
SkeletonJson::~SkeletonJson() = default;

// Reads the file and passes its text on, then names the data after the file. Returns null with
// mError set on failure; otherwise the caller owns the returned data.
SkeletonData* SkeletonJson::readSkeletonDataFile(const String& path)
{
    // A skeleton export of many megabytes is already a big one.
    const Orvax::RegularFile file = Orvax::ReadRegularFile(path, 256 * Orvax::kMegabyte);
    if (!file.Read()) {
        mError = path + ": the skeleton file " + file.problem;
        return nullptr;
    }
    const std::string& text = file.bytes;
    // The path serves as the label in error messages; the data's own name is set below, once
    // loading has succeeded.
    SkeletonData* data = readSkeletonData(text.data(), text.size(), path);
    if (data) {
        // Keeps the part after the last slash of either kind. Without a slash find_last_of() gives
        // npos, and adding 1 wraps to 0, so the whole string is kept.
        std::string name = path.substr(path.find_last_of("/\\") + 1);
        const size_t dot = name.rfind('.');
        // Drops only the last extension: "models/hero.min.json" becomes "hero.min".
        data->setName(dot == std::string::npos ? name : name.substr(0, dot));
    }
    return data;
}

// The entry point that both kinds of loading share. No LoadError or standard exception leaves it:
// each becomes a null result with the message in mError, prefixed by `name`. `name` is used only
// for messages and is not stored in the data.
SkeletonData* SkeletonJson::readSkeletonData(const char* json, size_t length, const String& name)
{
    // Clears the message of an earlier failure, so after a successful load the error is empty.
    mError.clear();
    if (!json) {
        mError = name + ": no data";
        return nullptr;
    }
    try {
        // The last argument turns parse exceptions off: malformed text gives a discarded value,
        // tested below. The length is passed explicitly, so the text need not end in a zero byte.
        const Json root = Json::parse(json, json + length, nullptr, false);
        if (root.is_discarded()) {
            mError = name + ": not valid JSON (truncated or malformed)";
            return nullptr;
        }
        Reader reader(mAtlas, mScale);
        // Ownership goes to the caller as a raw pointer. release() runs only after read() has
        // finished, so a failure part way leaves nothing to free.
        return reader.read(root).release();
    } catch (const LoadError& error) {
        mError = name + ": " + error.message;
    } catch (const std::exception& error) {
        mError = name + ": " + error.what();
    }
    return nullptr;
}

}  // namespace spine
