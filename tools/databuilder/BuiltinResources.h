#pragma once
// The engine's built-in resources that the data folder carries in "ormel default resources",
// each under the local identifier the built-in resource table gives its name: the soft round
// spot-light cookie "Soft.psd" (a Texture2D at 10001) that spot lights without a cookie of
// their own draw with, the pre-pass lighting's light meshes "icosphere.fbx", "icosahedron.fbx"
// and "pyramid.fbx" (10211 to 10213, LightMeshes.h), and the default font "Arial.ttf": a dynamic
// font over a free Debian font (10102) with its texture (10103) and material (10100), and the
// text material "Font.mat" (10104).

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "tools/databuilder/SystemFonts.h"

class Font;
class Object;
class Shader;
class Texture2D;

namespace databuilder
{
class DataFileWriter;

// The built-in resources' file name inside the data folder.
inline constexpr const char* kBuiltinResourcesFile = "ormel default resources";

// Calls texel(index, r) for each texel of a square image `size` texels wide, row by row: r is
// the distance of the texel's middle from the image's, 1 on the rim of the inscribed circle.
template <class Texel>
void ForEachRadialTexel(int size, Texel texel)
{
    const float half = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float dx = (x + 0.5f - half) / half, dy = (y + 0.5f - half) / half;
            texel((size_t)y * size + x, std::sqrt(dx * dx + dy * dy));
        }
}

// The cookie: 64 x 64 alpha, 1 in the middle falling smoothly to 0 at the edge circle, clamped.
// The caller owns it.
Texture2D* MakeSoftSpotCookie();
// A font file's bytes, read once a process: the builder makes the same fonts for level after
// level. Empty when the file cannot be read (then it is tried again next time).
const std::vector<char>& FontFileBytes(const std::string& path);
// The built-in font: dynamic, size 16, the name "Arial", the file's bytes, line spacing and
// ascent, over an empty 256 x 256 Alpha8 texture. Both are the caller's; null (reported) when
// the font file cannot be read.
Font* MakeBuiltinFont(Texture2D*& texture);
// The same over another font file; a missing or damaged file is reported naming it and the Debian
// package that brings it, and gives null.
Font* MakeDynamicFontOfFile(const char* path, const char* package, Texture2D*& texture);
// Makes the built-in resources and places them in the writer's built-in resources file; the
// caller owns the objects returned. The font's material and "Font.mat" (10104) draw with the
// text shader when one is given.
std::vector<Object*> PlaceBuiltinResources(DataFileWriter& writer, Shader* textShader = nullptr);
// The built-in GUI skin "GameSkin/GameSkin.guiskin" in the font (none for null), with its script
// and images; nothing in a program without the GUI's script side.
void PlaceBuiltinGUISkin(DataFileWriter& writer, Font* font, std::vector<Object*>& made);
// The built-in "WarningSign.psd" (a texture): the sign the user authorisation dialog shows.
inline constexpr int kWarningSignSide = 48;
void PlaceBuiltinWarningSign(DataFileWriter& writer, std::vector<Object*>& made);
// Writes the built-in resources file alone into the folder; false with the reason in error.
bool WriteBuiltinResourcesFile(const std::string& folder, std::string& error);
} // namespace databuilder
