#pragma once
// OrmelEngine.Texture, the script-side base of every texture, and OrmelEngine.Texture2D with
// its pixels in memory. A null or destroyed receiver raises System.NullReferenceException on
// the native side; pixel members of a texture that is not readable raise OrmelException
// naming the texture. Pixel writes change the texture's copy in memory; Apply hands it on.
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Rect.h"

namespace OrmelEngine
{
// The pixel formats scripts create textures in (the engine's format numbers).
enum class TextureFormat : int32_t
{
    Alpha8 = 1,
    ARGB4444 = 2,
    RGB24 = 3,
    RGBA32 = 4,
    ARGB32 = 5,
    RGB565 = 7,
    DXT1 = 10,
    DXT5 = 12,
    RGBA4444 = 13,
    BGRA32 = 14,
    PVRTC_RGB2 = 30,
    PVRTC_RGBA2 = 31,
    PVRTC_RGB4 = 32,
    PVRTC_RGBA4 = 33,
    ETC_RGB4 = 34,
    ATC_RGB4 = 35,
    ATC_RGBA8 = 36,
    ATF_RGB_DXT1 = 38,
    ATF_RGBA_JPG = 39,
    ATF_RGB_JPG = 40,
    EAC_R = 41,
    EAC_R_SIGNED = 42,
    EAC_RG = 43,
    EAC_RG_SIGNED = 44,
    ETC2_RGB = 45,
    ETC2_RGBA1 = 46,
    ETC2_RGBA8 = 47,
    ASTC_RGB_4x4 = 48,
    ASTC_RGB_5x5 = 49,
    ASTC_RGB_6x6 = 50,
    ASTC_RGB_8x8 = 51,
    ASTC_RGB_10x10 = 52,
    ASTC_RGB_12x12 = 53,
    ASTC_RGBA_4x4 = 54,
    ASTC_RGBA_5x5 = 55,
    ASTC_RGBA_6x6 = 56,
    ASTC_RGBA_8x8 = 57,
    ASTC_RGBA_10x10 = 58,
    ASTC_RGBA_12x12 = 59
};

// How a texture is filtered when sampled.
enum class FilterMode : int32_t
{
    Point = 0,
    Bilinear = 1,
    Trilinear = 2
};

// How coordinates outside 0 to 1 are brought in.
enum class TextureWrapMode : int32_t
{
    Repeat = 0,
    Clamp = 1
};

struct Texture : Object
{
    void ctor() {}
    // The size of the texture's data in pixels. Virtual: a render texture answers and takes
    // its own; these calls reach the override of the object's class.
    int32_t get_width();
    int32_t get_height();
    void set_width(int32_t value);
    void set_height(int32_t value);
    // The sampling settings; the device texture takes a changed value at once.
    void set_filterMode(FilterMode mode);
    void set_wrapMode(TextureWrapMode mode);
    // The graphics interface's name for the texture; 0 when it has none.
    int32_t GetNativeTextureID();

    // The bindings themselves.
    static int32_t Internal_GetWidth(Texture* t);
    static int32_t Internal_GetHeight(Texture* t);

    // Texture's own bodies of the virtual size properties: the data's size, and no setting
    // (System.Exception "not implemented").
    int32_t TextureWidth() { return Internal_GetWidth(this); }
    int32_t TextureHeight() { return Internal_GetHeight(this); }
    void RefuseSize(int32_t value);
    BREVIX_CLASS(Texture)
};

struct Texture2D : Texture
{
    // ARGB32 with a mip chain.
    void ctor_size(int32_t width, int32_t height);
    void ctor_format(int32_t width, int32_t height, TextureFormat format, bool mipmap);
    // linear: the pixels hold linear data rather than sRGB colours; a nativeTex that is not
    // zero is a texture of the graphics interface the new texture stands for.
    void ctor_external(int32_t width, int32_t height, TextureFormat format, bool mipmap, bool linear, void* nativeTex);
    static Texture2D* CreateExternalTexture(int32_t width, int32_t height, TextureFormat format, bool mipmap,
                                            bool linear, void* nativeTex);
    // Points the texture at another texture of the graphics interface.
    void UpdateExternalTexture(void* nativeTex);

    void SetPixel(int32_t x, int32_t y, Color color) { INTERNAL_CALL_SetPixel(this, x, y, color); }
    // u and v span the texture over 0 to 1; the colour filtered from the four nearest pixels.
    Color GetPixelBilinear(float u, float v);
    // The whole of level 0, or of a mip level, row by row.
    void SetPixels(brevix::Array<Color>* colors) { SetPixels(colors, 0); }
    void SetPixels(brevix::Array<Color>* colors, int32_t miplevel);
    void SetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, brevix::Array<Color>* colors,
                   int32_t miplevel);
    // Rebuilds the mip levels when asked and hands the pixels to the graphics device;
    // makeNoLongerReadable gives the copy in memory up.
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    void Apply() { Apply(true, false); }
    // PNG or JPEG bytes replace the texture's size, format and pixels; bytes that are
    // neither give an 8 x 8 question mark and false. False as well for a texture made in a
    // DXT format: no device here compresses images as they load, so it holds the image
    // uncompressed.
    bool LoadImage(brevix::Array<uint8_t>* data);
    // Pixels of the render target (the active render texture, else the screen) into the
    // texture at (destX, destY); Apply hands them to the device.
    void ReadPixels(Rect source, int32_t destX, int32_t destY, bool recalculateMipMaps)
    {
        INTERNAL_CALL_ReadPixels(this, source, destX, destY, recalculateMipMaps);
    }
    void ReadPixels(Rect source, int32_t destX, int32_t destY) { ReadPixels(source, destX, destY, true); }
    // The image as a PNG file; null when it cannot be encoded.
    brevix::Array<uint8_t>* EncodeToPNG();
    // The engine's white texture.
    static Texture2D* get_whiteTexture();

    // The bindings themselves. Internal_Create raises OrmelException "Failed to create
    // texture because of invalid parameters." for a size or format the engine refuses.
    static void Internal_Create(Texture2D* self, int32_t width, int32_t height, TextureFormat format, bool mipmap,
                                bool linear, void* nativeTex);
    static void INTERNAL_CALL_SetPixel(Texture2D* self, int32_t x, int32_t y, Color& color);
    static void INTERNAL_CALL_ReadPixels(Texture2D* self, Rect& source, int32_t destX, int32_t destY,
                                         bool recalculateMipMaps);
    BREVIX_CLASS(Texture2D)
};
} // namespace OrmelEngine

BREVIX_ENUM_DECL(OrmelEngine::TextureFormat)
BREVIX_ENUM_DECL(OrmelEngine::FilterMode)
BREVIX_ENUM_DECL(OrmelEngine::TextureWrapMode)
