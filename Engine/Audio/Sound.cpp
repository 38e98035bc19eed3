/*
 * Builds sound records in place in memory from one shared page allocator, and destroys each
 * explicitly before its memory goes back there.
 */
#include "Audio/Sound.h"

#include "Core/Foundation/PageAllocator.h"

#include <new>

namespace Orvax::Audio {
namespace {
PageAllocator<Sound>& Records()
{
    static PageAllocator<Sound> records;
    return records;
}
}  // namespace

Sound* Sound::Acquire() { return new (Records().allocate(1)) Sound(); }

void Sound::Return(Sound* sound)
{
    sound->~Sound();
    Records().deallocate(sound, 1);
}
}  // namespace Orvax::Audio
