#pragma once
// A dynamic font over DejaVu Sans (fonts-dejavu-core) at size 16 for benchmarks that lay text
// out or render glyphs, with an empty texture whose packing starts at the given side. The
// engine must be started with its classes; a missing font file ends the program with the hint
// that installs it.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture/Texture2D.h"

namespace ormel::bench
{
inline constexpr const char* kDejaVuFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

inline Font* MakeDejaVuDynamicFont(uint32_t textureSide)
{
    // No device here: the largest texture side of the devices this runs on.
    gGraphicsCaps.maxTextureSize = 4096;
    std::ifstream file(kDejaVuFontFile, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.empty())
    {
        std::fprintf(stderr, "%s is missing: tools/install-deps.sh installs fonts-dejavu-core\n", kDejaVuFontFile);
        std::exit(1);
    }
    auto* texture = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    auto* font = static_cast<Font*>(CreateObjectOfClass(kClassFont, 0, kMemFont, kCreateObjectDefault));
    font->Reset();
    font->SetConvertCase(Font::kDynamicConvertCase);
    font->SetFontSize(16);
    font->SetFontNames({"DejaVu Sans"});
    font->SetFontData(bytes.data(), bytes.size());
    font->SetTexture(texture);
    font->SetTexSize(textureSide, textureSide);
    font->AfterLoad(kAfterLoadFromDisk);
    return font;
}
} // namespace ormel::bench
