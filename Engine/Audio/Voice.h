#pragma once

#include "Audio/ChannelHandle.h"
#include "Audio/SoundGroup.h"

namespace Orvax::Audio {
// A copyable reference to a sound that was played: components keep a copy of the voice the audio manager
// handed out. Every operation does nothing once the sound has ended or the channel plays another sound.
struct Voice {
    ChannelHandle channel;       // the channel this voice played on last (may be stale)
    VoiceList* group = nullptr;  // when set, the voice leaves that list when destroyed
    float volume = 1.0f;         // last volume requested, unclamped

    Voice() = default;
    Voice(const Voice&) = default;
    Voice& operator=(const Voice&) = default;
    ~Voice();

    // The live channel, or null without one.
    Channel* GetChannel() const { return channel.Get(); }
    void SetVolume(float v);
    float GetVolume() const { return volume; }
    void SetPause(bool paused);
    // True without a live channel.
    bool IsPaused() const;
    void SetLoop(bool loop);
    bool IsLooping() const;
    void SetPitch(float pitch);
    // 0 without a live channel.
    float GetPitch() const;
    // Whether the voice's sound is playing (paused counts as playing).
    bool IsValid() const;
};
}  // namespace Orvax::Audio
