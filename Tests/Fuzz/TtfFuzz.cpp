// TrueType fonts through the atlas baker (a smaller atlas than the text component's, for speed: the font
// is read the same way).
#include "FuzzSupport.h"
#include "Graphics/FontAtlas.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    OrvaxFuzz::StartEngine(OrvaxFuzz::Needs::Files);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using Orvax::Graphics::FontInfo;
    static FontInfo info;
    std::vector<unsigned char> bitmap;
    Orvax::Graphics::BakeFontAtlas(OrvaxFuzz::WriteInput(data, size, "ttf"), FontInfo::kFirstChar, FontInfo::kEndChar,
                                   256, 256, 32.0f, info, bitmap);
    return 0;
}
