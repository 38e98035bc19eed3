/*
 * Forwards each operation to the channel behind the handle, looked up anew on each call because
 * the channel may have moved on since. Without a live channel setters skip the device and getters
 * return fixed answers.
 */
#include "Audio/Voice.h"

#include "Audio/UnitRange.h"

namespace Orvax::Audio {
Voice::~Voice()
{
    // Entries match by address, so destroying an unlisted copy removes nothing.
    if (group != nullptr)
        RemoveFirstVoice(*group, this);
}

void Voice::SetVolume(float v)
{
    // Stored before clamping: after SetVolume(1.5) GetVolume returns 1.5 while the channel gets 1.
    volume = v;
    if (Channel* live = GetChannel())
        live->SetVolume(ClampToUnit(v));
}

void Voice::SetPause(bool paused)
{
    if (Channel* live = GetChannel())
        live->SetPaused(paused);
}

bool Voice::IsPaused() const
{
    const Channel* live = GetChannel();
    return live == nullptr || live->IsPaused();
}

void Voice::SetLoop(bool loop)
{
    if (Channel* live = GetChannel())
        live->SetLooping(loop);
}

bool Voice::IsLooping() const
{
    const Channel* live = GetChannel();
    return live != nullptr && live->IsLooping();
}

void Voice::SetPitch(float pitch)
{
    if (Channel* live = GetChannel())
        live->SetPitch(pitch);
}

float Voice::GetPitch() const
{
    const Channel* live = GetChannel();
    return live != nullptr ? live->GetPitch() : 0.0f;
}

bool Voice::IsValid() const { return GetChannel() != nullptr; }
}  // namespace Orvax::Audio
