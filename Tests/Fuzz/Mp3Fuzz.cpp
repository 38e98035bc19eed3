// Sound files through the MP3 decoder that every sound is made from.
#include "Audio/Mp3Decoder.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    OrvaxFuzz::StartEngine(OrvaxFuzz::Needs::Files);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Orvax::Audio::DecodedAudio audio;
    std::string error;
    Orvax::Audio::DecodeMp3File(OrvaxFuzz::WriteInput(data, size, "mp3"), audio, error);
    return 0;
}
