/*
 * Makes the objects of the built-in resources file, places each under a fixed identifier and
 * writes the file. PlaceBuiltinResources makes a spotlight cookie, light meshes, a dynamic font
 * with its texture and material, the GUI skin, the warning sign and a second text material, and
 * returns them so that its caller can destroy them. The font goes through a size check, a cached
 * read of its file and a FreeType measurement before any engine object is made for it. A cookie or
 * font that cannot be made is left out and the rest still goes ahead. WriteBuiltinResourcesFile
 * wraps this with the writing and the cleaning up.
 */
#include "tools/databuilder/BuiltinResources.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Fonts/FontEngine.h"
#include "Runtime/Graphics/Image/ImageOperations.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Shaders/Material.h"
#include "tools/databuilder/DataFileWriter.h"
#include "tools/databuilder/LightMeshes.h"

namespace databuilder
{
namespace
{
// These identifiers are the objects' addresses within the file, so each must stay unique there. A
// reference stored by number would miss its object if the number changed.
const LocalIdentifierInFile kSoftSpotCookieIdentifier = 10001;
const int kSoftSpotCookieSize = 64;
const LocalIdentifierInFile kBuiltinFontMaterialIdentifier = 10100;
const LocalIdentifierInFile kBuiltinFontIdentifier = 10102;
const LocalIdentifierInFile kBuiltinFontTextureIdentifier = 10103;
const LocalIdentifierInFile kFontMatIdentifier = 10104;
const int kBuiltinFontSize = 16;
const int kBuiltinFontTextureSide = 256;
const LocalIdentifierInFile kIcosphereIdentifier = 10211;
const LocalIdentifierInFile kIcosahedronIdentifier = 10212;
const LocalIdentifierInFile kPyramidIdentifier = 10213;

// The face's line height and ascent in pixels at the size, read with FreeType over the
// engine's memory; false when the bytes are no font.
bool MeasureFont(const std::vector<char>& bytes, int size, float& lineSpacing, float& ascent)
{
    // The outputs are written only on success. The record of memory callbacks is a local that
    // stays in scope until the library is destroyed at the end.
    const FT_MemoryRec_ memory = {nullptr, &FontMemoryAlloc, &FontMemoryFree, &FontMemoryRealloc};
    FT_Library library = nullptr;
    if (CreateFontLibrary(memory, library) != 0)
        return false;
    FT_Face face = nullptr;
    bool measured = false;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()), (FT_Long)bytes.size(), 0, &face) == 0)
    {
        // FreeType takes sizes in 64ths of a point, and at 72 dpi a point is one pixel: size 16 is
        // passed as 1024. A width of 0 means the same as the height.
        if (FT_Set_Char_Size(face, 0, size * 64, 72, 72) == 0)
        {
            // The metrics come in 64ths of a pixel too, so a height of 1216 would give a line
            // spacing of 19.
            lineSpacing = (float)face->size->metrics.height / 64.0f;
            ascent = (float)face->size->metrics.ascender / 64.0f;
            measured = true;
        }
        // The face belongs to the library, so it is released first.
        FT_Done_Face(face);
    }
    DestroyFontLibrary(library);
    return measured;
}
} // namespace

// Returns a new texture that the caller has to destroy, or null when its storage cannot be set up;
// the half-made object is destroyed here in that case.
Texture2D* MakeSoftSpotCookie()
{
    auto* cookie = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
    cookie->Reset();
    cookie->SetName("Soft.psd");
    const int size = kSoftSpotCookieSize;
    if (!cookie->InitTexture(size, size, kTexFormatAlpha8, 0, 1))
    {
        DestroyObjectHighLevel(cookie);
        return nullptr;
    }
    uint8_t* pixels = cookie->GetRawImageData();
    ForEachRadialTexel(size, [&](size_t index, float distance) {
        // Texels in the corners lie beyond the rim. Without the limit t would turn negative there
        // and the curve would rise above 0 again.
        const float r = std::min(distance, 1.0f);
        // Smooth both ways: flat in the middle, easing into 0 at the rim.
        const float t = 1.0f - r;
        const float value = t * t * (3.0f - 2.0f * t);
        // Adding 0.5 rounds to the nearest step. At distance 0.5 the value is 0.5, so 127.5 + 0.5
        // is stored as 128; the centre gives 255 and the rim 0.
        pixels[index] = (uint8_t)(value * 255.0f + 0.5f);
    });
    cookie->SetWrapMode(kTexWrapClamp);
    return cookie;
}

// Reads each file once and keeps its bytes for the life of the program. The returned reference
// stays valid after the lock is released, since a std::map does not move its entries when others
// are added. A file that gave no bytes is tried again on the next call.
const std::vector<char>& FontFileBytes(const std::string& path)
{
    static std::mutex mutex;
    static std::map<std::string, std::vector<char>> read;
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<char>& bytes = read[path];
    if (bytes.empty())
    {
        std::string text;
        if (ReadFileToString(path, text))
            bytes.assign(text.begin(), text.end());
    }
    return bytes;
}

Font* MakeBuiltinFont(Texture2D*& texture)
{
    return MakeDynamicFontOfFile(kBuiltinFontSourceFile, "fonts-dejavu-core", texture);
}

Font* MakeDynamicFontOfFile(const char* path, const char* package, Texture2D*& texture)
{
    // Cleared first, so every failing return leaves the caller with a null texture beside the null
    // font.
    texture = nullptr;
    // Every byte goes into the bundle: a file far larger than any font is refused, not read.
    constexpr int64_t kLargestFont = 32 << 20;
    static const std::vector<char> kNoBytes;
    const int64_t length = GetFileLength(path);
    // Both choices are existing vectors, so the reference binds without copying the font's bytes.
    // A missing, empty or oversized file takes the empty one and ends in the error below.
    const std::vector<char>& bytes = length > 0 && length <= kLargestFont ? FontFileBytes(path) : kNoBytes;
    float lineSpacing = 0.0f, ascent = 0.0f;
    if (bytes.empty() || !MeasureFont(bytes, kBuiltinFontSize, lineSpacing, ascent))
    {
        const std::string message = std::string("The font cannot be made: ") + path +
                                    (length > kLargestFont ? " is larger than 32 MiB" : " is missing or no font") +
                                    " (tools/install-deps.sh installs " + package + ")";
        ErrorString(message.c_str());
        return nullptr;
    }
    texture = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    texture->SetName("Font Texture");
    const int side = kBuiltinFontTextureSide;
    if (!texture->InitTexture(side, side, kTexFormatAlpha8, 0, 1))
    {
        DestroyObjectHighLevel(texture);
        texture = nullptr;
        return nullptr;
    }
    // Alpha8 holds one byte per texel, so 256 x 256 texels are 65536 bytes. They start at zero,
    // with no glyph in the texture yet.
    std::fill(texture->GetRawImageData(), texture->GetRawImageData() + side * side, (uint8_t)0);

    auto* font = static_cast<Font*>(CreateObjectOfClass(kClassFont, 0, kMemFont, kCreateObjectDefault));
    font->Reset();
    font->SetName("Arial");
    font->SetConvertCase(Font::kDynamicConvertCase);
    // The same size the metrics were measured at. Line spacing and ascent are in pixels at that
    // size, so the three must change together.
    font->SetFontSize(kBuiltinFontSize);
    font->SetLineSpacing(lineSpacing);
    font->SetAscent(ascent);
    font->SetFontNames({"Arial"});
    font->SetFontData(bytes.data(), bytes.size());
    font->SetTexture(texture);
    return font;
}

namespace
{
// Returns the first font in the list, or null when the font could not be made.
Font* FindBuiltinFontIn(const std::vector<Object*>& made)
{
    for (Object* object : made)
        if (object->GetClassID() == kClassFont)
            return static_cast<Font*>(object);
    return nullptr;
}
} // namespace

// The caller owns the returned objects and must keep them alive until the writer has written them.
// The text shader may be null; the materials then keep the shader they were created with.
std::vector<Object*> PlaceBuiltinResources(DataFileWriter& writer, Shader* textShader)
{
    std::vector<Object*> made;
    if (Texture2D* cookie = MakeSoftSpotCookie())
    {
        made.push_back(cookie);
        writer.Place(*cookie, kBuiltinResourcesFile, kSoftSpotCookieIdentifier);
    }
    // The light volumes of the pre-pass lighting.
    const std::pair<Mesh*, LocalIdentifierInFile> lightMeshes[] = {{MakeIcosphereMesh(), kIcosphereIdentifier},
                                                                    {MakeIcosahedronMesh(), kIcosahedronIdentifier},
                                                                    {MakePyramidMesh(), kPyramidIdentifier}};
    for (const auto& [mesh, identifier] : lightMeshes)
    {
        made.push_back(mesh);
        writer.Place(*mesh, kBuiltinResourcesFile, identifier);
    }
    Texture2D* fontTexture = nullptr;
    if (Font* font = MakeBuiltinFont(fontTexture))
    {
        made.push_back(font);
        made.push_back(fontTexture);
        // The font and its texture are placed separately, each under its own identifier, so that
        // the font's reference to the texture has a target in the file.
        writer.Place(*font, kBuiltinResourcesFile, kBuiltinFontIdentifier);
        writer.Place(*fontTexture, kBuiltinResourcesFile, kBuiltinFontTextureIdentifier);
        // The font's text material samples its texture; the saved entry is written directly
        // so it holds whatever shader the material later draws with.
        if (Ormel::Material* material = Ormel::Material::CreateObject())
        {
            material->SetName("Font Material");
            if (textShader != nullptr)
                material->SetShader(textShader);
            material->GetWritableSavedProperties().m_TexEnvs[FastPropertyName("_MainTex")].texture = fontTexture;
            font->SetDefaultMaterial(material);
            made.push_back(material);
            writer.Place(*material, kBuiltinResourcesFile, kBuiltinFontMaterialIdentifier);
        }
    }
    PlaceBuiltinGUISkin(writer, FindBuiltinFontIn(made), made);
    PlaceBuiltinWarningSign(writer, made);
    // "Font.mat": the text material that legacy GUI text asks for by name, without a texture
    // of its own.
    if (Ormel::Material* material = Ormel::Material::CreateObject())
    {
        // This material has the same name as the font's own one; only the identifiers, 10104 here
        // and 10100 there, tell them apart in the file.
        material->SetName("Font Material");
        if (textShader != nullptr)
            material->SetShader(textShader);
        made.push_back(material);
        writer.Place(*material, kBuiltinResourcesFile, kFontMatIdentifier);
    }
    return made;
}

bool WriteBuiltinResourcesFile(const std::string& folder, std::string& error)
{
    // Instance IDs are kept instead of pointers because destroying one object may take another
    // with it. Looking each ID up again skips those already gone, where a stored pointer would
    // dangle.
    std::vector<InstanceID> made;
    bool written;
    {
        // The inner block ends the writer's life before the objects it was given are destroyed.
        DataFileWriter writer;
        for (Object* object : PlaceBuiltinResources(writer))
            made.push_back(object->GetInstanceID());
        written = writer.WriteAll(folder, error);
    }
    // Runs whether or not the writing succeeded, so a failed write leaves none of the listed
    // objects behind.
    for (InstanceID identifier : made)
        if (Object* object = FindObjectByInstanceID(identifier))
            DestroyObjectHighLevel(object);
    return written;
}
} // namespace databuilder
