// Image files through the texture reader (decoding only, as the background loader's worker runs it).
#include "FuzzSupport.h"
#include "Graphics/Texture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    OrvaxFuzz::StartEngine(OrvaxFuzz::Needs::Files);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Orvax::Graphics::Texture texture(OrvaxFuzz::WriteInput(data, size, "png").c_str());
    return 0;
}
