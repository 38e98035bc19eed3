// Skeleton runtime (namespace spine): shared vocabulary of the runtime's headers.
// Our own runtime for the Spine 3.8 skeleton JSON and atlas formats, written from our own notes on them.
// It includes no engine header: std, glm and nlohmann/json only. Single-threaded: one
// skeleton, state or atlas is used from one thread at a time.
#pragma once

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace spine {

using String = std::string;
template <typename T>
using Vector = std::vector<T>;

/// Linear RGBA, each channel 0..1.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    Color() = default;
    Color(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
    Color& set(float red, float green, float blue, float alpha)
    {
        r = red, g = green, b = blue, a = alpha;
        return *this;
    }
    Color& set(const Color& other) { return *this = other; }
    Color& clamp();
};

/// Position, rotation and scale in a bone's space: shared by a bone's local pose and a region's placement.
class LocalPlacement {
public:
    float getX() const { return mX; }
    void setX(float v) { mX = v; }
    float getY() const { return mY; }
    void setY(float v) { mY = v; }
    float getRotation() const { return mRotation; }
    void setRotation(float v) { mRotation = v; }
    float getScaleX() const { return mScaleX; }
    void setScaleX(float v) { mScaleX = v; }
    float getScaleY() const { return mScaleY; }
    void setScaleY(float v) { mScaleY = v; }

protected:
    float mX = 0, mY = 0, mRotation = 0, mScaleX = 1, mScaleY = 1;
};

/// Exact type tests in the Spine runtime style: `attachment->getRTTI().isExactly(RegionAttachment::rtti)`.
class RTTI {
public:
    RTTI(const char* className, const RTTI* parent = nullptr) : mClassName(className), mParent(parent) {}
    RTTI(const RTTI&) = delete;
    RTTI& operator=(const RTTI&) = delete;

    const char* getClassName() const { return mClassName; }
    bool isExactly(const RTTI& other) const { return this == &other; }
    /// True for this type and every type derived from `other`.
    bool instanceOf(const RTTI& other) const;

private:
    const char* mClassName;
    const RTTI* mParent;
};

/// Something that carries an object of the renderer (an atlas page its texture, an attachment its region).
class HasRendererObject {
public:
    using DisposeRendererObject = void (*)(void* rendererObject);

    HasRendererObject() = default;
    HasRendererObject(const HasRendererObject&) = delete;
    HasRendererObject& operator=(const HasRendererObject&) = delete;
    virtual ~HasRendererObject();

    void* getRendererObject() const { return mRendererObject; }
    /// Stores the object. A different object held before with a disposal callback is disposed first.
    void setRendererObject(void* rendererObject, DisposeRendererObject dispose = nullptr);

private:
    void* mRendererObject = nullptr;
    DisposeRendererObject mDispose = nullptr;
};

enum BlendMode { BlendMode_Normal = 0, BlendMode_Additive, BlendMode_Multiply, BlendMode_Screen };

/// Bone inheritance ("transform" in the JSON), in the file's enum order.
enum TransformMode {
    TransformMode_Normal = 0,
    TransformMode_OnlyTranslation,
    TransformMode_NoRotationOrReflection,
    TransformMode_NoScale,
    TransformMode_NoScaleOrReflection
};

enum PositionMode { PositionMode_Fixed = 0, PositionMode_Percent };
enum SpacingMode { SpacingMode_Length = 0, SpacingMode_Fixed, SpacingMode_Percent };
enum RotateMode { RotateMode_Tangent = 0, RotateMode_Chain, RotateMode_ChainScale };

/// How a timeline combines its value with the current pose.
enum MixBlend { MixBlend_Setup = 0, MixBlend_First, MixBlend_Replace, MixBlend_Add };
/// In: the animation is being mixed in (or applied); Out: it is being mixed out.
enum MixDirection { MixDirection_In = 0, MixDirection_Out };

namespace MathUtil {
constexpr float Pi = 3.14159265358979323846f;
constexpr float Pi2 = Pi * 2.0f;
constexpr float RadDeg = 180.0f / Pi;
constexpr float DegRad = Pi / 180.0f;

inline float cosDeg(float degrees) { return std::cos(degrees * DegRad); }
inline float sinDeg(float degrees) { return std::sin(degrees * DegRad); }
inline float atan2Deg(float y, float x) { return std::atan2(y, x) * RadDeg; }
inline float sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }
/// Wraps an angle in degrees into [-180, 180).
inline float wrapDegrees(float degrees) { return degrees - std::floor((degrees + 180.0f) / 360.0f) * 360.0f; }
/// Wraps an angle in radians into [-pi, pi].
inline float wrapRadians(float radians)
{
    if (radians > Pi)
        return radians - Pi2;
    if (radians < -Pi)
        return radians + Pi2;
    return radians;
}
}  // namespace MathUtil

}  // namespace spine
