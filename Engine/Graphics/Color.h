#pragma once
// Four-float colour shared by vertices, clear colours, debug lines and tints.
#include <cstdint>

namespace Orvax::Graphics {

class Color {
public:
    /// Opaque black.
    Color() = default;
    Color(float r, float g, float b, float a) : mRed(r), mGreen(g), mBlue(b), mAlpha(a) {}
    /// Reads 0xRRGGBBAA: red in the top byte, alpha in the lowest.
    explicit Color(unsigned int rgba);

    /// Packs as 0xAARRGGBB, each channel saturated to 0..255.
    explicit operator unsigned int() const;

    Color operator*(const Color& other) const;
    Color operator*(float factor) const;
    Color operator+(const Color& other) const;
    Color operator-(const Color& other) const;
    Color operator*=(const Color& other);
    Color operator*=(float factor);
    Color& operator+=(const Color& other);
    Color& operator-=(const Color& other);
    /// The complement of every channel, alpha included.
    Color operator!() const;
    bool operator==(const Color& other) const = default;

    /// Each channel clamped to [lo, hi]; a channel that is not a number becomes lo.
    Color Clamped(float lo, float hi) const;

    float GetRed() const { return mRed; }
    float GetGreen() const { return mGreen; }
    float GetBlue() const { return mBlue; }
    float GetAlpha() const { return mAlpha; }
    float& GetRed() { return mRed; }
    float& GetGreen() { return mGreen; }
    float& GetBlue() { return mBlue; }
    float& GetAlpha() { return mAlpha; }
    void SetRed(float v) { mRed = v; }
    void SetGreen(float v) { mGreen = v; }
    void SetBlue(float v) { mBlue = v; }
    void SetAlpha(float v) { mAlpha = v; }

    /// The four channels in memory order, for uniform uploads.
    const float* Data() const { return &mRed; }

private:
    float mRed = 0.0f;
    float mGreen = 0.0f;
    float mBlue = 0.0f;
    float mAlpha = 1.0f;
};

static_assert(sizeof(Color) == 16, "Color is four packed floats: it is part of the GPU vertex format");

}  // namespace Orvax::Graphics
