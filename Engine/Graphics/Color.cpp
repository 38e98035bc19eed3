/*
 * Converts colours between packed 32-bit integers and four float channels, and does arithmetic on
 * them channel by channel. The two packed layouts differ: the constructor reads red from the top
 * byte, while the conversion back writes alpha there. Arithmetic leaves results outside 0..1 as
 * they are; only packing and Clamped bring them into range.
 */
#include "Graphics/Color.h"

#include <algorithm>
#include <cmath>

namespace Orvax::Graphics {

namespace {

constexpr float kByteToUnit = 0.003921569f;

float ByteAt(unsigned int value, int shift) { return static_cast<float>((value >> shift) & 0xFFu) * kByteToUnit; }

unsigned int SaturatedByte(float channel)
{
    if (channel < 0.0f)
        return 0;
    if (channel > 1.0f)
        return 255;
    // The cast drops the fraction: 0.5 gives 127.5, stored as 127.
    return static_cast<unsigned int>(channel * 255.0f);
}

float ClampChannel(float channel, float lo, float hi)
{
    // std::clamp would hand a NaN straight back, since its comparisons with lo and hi are both
    // false.
    if (std::isnan(channel))
        return lo;
    return std::clamp(channel, lo, hi);
}

}  // namespace

Color::Color(unsigned int rgba)
    : mRed(ByteAt(rgba, 24)), mGreen(ByteAt(rgba, 16)), mBlue(ByteAt(rgba, 8)), mAlpha(ByteAt(rgba, 0))
{}

Color::operator unsigned int() const
{
    // Opaque red, read from 0xFF0000FF, packs as 0xFFFF0000.
    return SaturatedByte(mAlpha) << 24 | SaturatedByte(mRed) << 16 | SaturatedByte(mGreen) << 8 | SaturatedByte(mBlue);
}

Color Color::operator*(const Color& o) const
{
    return {mRed * o.mRed, mGreen * o.mGreen, mBlue * o.mBlue, mAlpha * o.mAlpha};
}

Color Color::operator*(float f) const { return {mRed * f, mGreen * f, mBlue * f, mAlpha * f}; }

Color Color::operator+(const Color& o) const
{
    return {mRed + o.mRed, mGreen + o.mGreen, mBlue + o.mBlue, mAlpha + o.mAlpha};
}

Color Color::operator-(const Color& o) const
{
    return {mRed - o.mRed, mGreen - o.mGreen, mBlue - o.mBlue, mAlpha - o.mAlpha};
}

Color Color::operator*=(const Color& o) { return *this = *this * o; }

Color Color::operator*=(float f) { return *this = *this * f; }

Color& Color::operator+=(const Color& o) { return *this = *this + o; }

Color& Color::operator-=(const Color& o) { return *this = *this - o; }

Color Color::operator!() const { return {1.0f - mRed, 1.0f - mGreen, 1.0f - mBlue, 1.0f - mAlpha}; }

Color Color::Clamped(float lo, float hi) const
{
    return {ClampChannel(mRed, lo, hi), ClampChannel(mGreen, lo, hi), ClampChannel(mBlue, lo, hi),
            ClampChannel(mAlpha, lo, hi)};
}

}  // namespace Orvax::Graphics
