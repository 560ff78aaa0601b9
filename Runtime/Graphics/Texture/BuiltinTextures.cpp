/*
 * Makes a fixed set of small textures in code, remembers them by instance identifier in one
 * file-wide record, and binds them to the device's built-in shader texture names.
 * CreateBuiltinTextures drives it: on the first call each maker allocates a texture, runs a fill
 * callback over its pixels, uploads it and stores the identifier; every call then ends by binding
 * what is stored. The getters look their identifier up again each time, so they give null before
 * creation and after release. A separate table keeps one fallback texture ID per dimension.
 * ReleaseBuiltinTextures deletes the objects and resets both records, after which the set can be
 * made again.
 */
#include "Runtime/Graphics/Texture/BuiltinTextures.h"

#include <cmath>
#include <string>

#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/Texture3D.h"
#include "Runtime/Math/Rand.h"

namespace
{
// Made in code, not saved, hidden.
const int kBuiltinHideFlags = 13;

// Holds instance identifiers instead of pointers, so each use looks the object up afresh. An
// identifier of 0 means the texture was not made, because the device cannot hold it or its
// creation failed.
struct BuiltinTextureSet
{
    // Says that creation was attempted, not that every texture exists.
    bool created = false;
    InstanceID white = 0, black = 0, red = 0, gray = 0, bump = 0, grayRamp = 0, randomRotation = 0,
               radialFalloff = 0, lightFalloff = 0, gray2D = 0, gray3D = 0, grayCube = 0, ditherMasks = 0;
};
BuiltinTextureSet s_Builtins;

// By dimension 2 (2D), 3 (volume) and 4 (cube).
TextureID s_DefaultTextures[3] = {};

// Turns a dimension into an index of s_DefaultTextures: 2, 3 and 4 give 0, 1 and 2, "any" counts
// as 2D, and everything else gives -1, which callers must test before indexing.
int DefaultSlot(int dimension)
{
    if (dimension == kTexDimAny)
        dimension = kTexDim2D;
    return dimension >= kTexDim2D && dimension <= kTexDimCube ? dimension - kTexDim2D : -1;
}

// Finds a live object and casts it down only if its class is exactly T; a class derived from T
// gives null too, as do identifier 0 and an object that is gone.
template <class T>
T* Resolve(InstanceID identifier)
{
    Object* object = identifier != 0 ? PPtrToObject(identifier) : nullptr;
    return object != nullptr && object->GetClassID() == T::kClassID ? static_cast<T*>(object) : nullptr;
}

// Maps a failed creation (null) to 0, so the makers can store their result without a test of their
// own.
InstanceID IdentifierOf(const Object* object)
{
    return object != nullptr ? object->GetInstanceID() : 0;
}

TextureID TextureIDOf(const Texture* texture)
{
    return texture != nullptr ? texture->GetTextureID() : 0;
}

// A texture of the class made in code under the "BaseObject" label, hidden.
template <class T>
T* NewBuiltinObject()
{
    T* texture = static_cast<T*>(CreateTextureObjectOfClass(T::kClassID, kMemBaseObject));
    if (texture != nullptr)
        texture->SetHideFlags(kBuiltinHideFlags);
    return texture;
}

// Every pixel of level 0 row by row, x fastest, with the pixel's address as Pixel*.
template <class Pixel, class Fill>
void FillPixels(Texture2D& texture, const Fill& fill)
{
    // Works on the pixel data in main memory; nothing reaches the device until the caller uploads.
    // A texture without such data is left as it is.
    uint8_t* data = texture.GetRawImageData();
    if (data == nullptr)
        return;
    int width = texture.GetDataWidth(), height = texture.GetDataHeight();
    int bytes = TextureFormatBytesPerPixel(texture.GetTextureFormat());
    // The step between pixels comes from the format, not from the size of Pixel: in a 16 wide
    // RGBA32 texture pixel (3, 2) starts at (2 * 16 + 3) * 4 = byte 140. The cast to size_t comes
    // first so that the product is not computed in int.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            fill(texture, reinterpret_cast<Pixel*>(data + ((size_t)y * width + x) * bytes), x, y, width, height);
}

// Shared body of the 8 and 16 bit creators: allocate, fill level 0, then upload. It returns null
// on failure, and a texture whose storage could not be set up is deleted here, so the caller has
// nothing to clean up.
template <class Pixel, class Fill>
Texture2D* MakeTexture2D(int width, int height, TextureFormat format, const Fill& fill, bool mipMaps)
{
    Texture2D* texture = NewBuiltinObject<Texture2D>();
    if (texture == nullptr)
        return nullptr;
    if (!texture->InitTexture(width, height, format, mipMaps ? Texture2D::kMipmapMask : 0, 1))
    {
        DeleteObject(texture);
        return nullptr;
    }
    texture->GetSettings().m_Aniso = 0;
    FillPixels<Pixel>(*texture, fill);
    // The fill wrote level 0 only, so a texture with mip levels needs them rebuilt from it before
    // the upload.
    if (mipMaps)
        texture->RebuildMipsAndUpload();
    else
        texture->UploadImageData();
    return texture;
}

// Four bytes of one value each.
Texture2DFill Constant(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    // Captures by copy, since the callback outlives the parameters of this function.
    return [=](Texture2D&, uint8_t* pixel, int, int, int, int) {
        pixel[0] = r;
        pixel[1] = g;
        pixel[2] = b;
        pixel[3] = a;
    };
}

// Maps -1 to 1 onto 0 to 255, rounded to nearest: -1 gives 0, 0 gives 128 and 1 gives 255. There
// is no clamp, so the value must already be in that range.
uint8_t SignedUnitToByte(float value)
{
    return (uint8_t)((0.5f * value + 0.5f) * 255.0f + 0.5f);
}

// Stores a 2x2 rotation matrix in each pixel, row by row: cosine, -sine, sine, cosine. The fixed
// seed and the fixed pixel order of the fill make the same texture on each run; changing either
// changes the pattern. An angle of 0 is stored as 255, 128, 128, 255.
void MakeRandomRotations()
{
    // Seed 0: the generator's words start as 0, 1, 1812433254 and 1900727103.
    Rand random(0);
    Texture2D* texture = CreateBuiltinTexture2D(
        16, 16, kTexFormatRGBA32,
        [&random](Texture2D&, uint8_t* pixel, int, int, int, int) {
            // One unit above 2^-23 times the generator's low 23 bits: an angle in [0, 2 pi).
            float angle = (float)(random.Get() & 0x7FFFFF) * 1.1920930e-7f * 6.2831855f;
            float cosine = std::cos(angle), sine = std::sin(angle);
            pixel[0] = SignedUnitToByte(cosine);
            pixel[1] = SignedUnitToByte(-sine);
            pixel[2] = SignedUnitToByte(sine);
            pixel[3] = SignedUnitToByte(cosine);
        },
        false);
    s_Builtins.randomRotation = IdentifierOf(texture);
}

void MakeFalloffTextures(LightFalloffCurve lightFalloff)
{
    Texture2D* radial = CreateBuiltinTexture2D(
        64, 64, kTexFormatAlpha8,
        [](Texture2D&, uint8_t* pixel, int x, int y, int, int) {
            // The centre is pixel (32, 32) and the value falls with the squared distance: 255 at
            // the centre, 191 at (48, 32), where the squared distance is 0.25, and 0 at (0, 32).
            // The corners lie outside the circle and are set to 0 instead of going negative.
            float dx = (float)(x - 32) / 32.0f, dy = (float)(y - 32) / 32.0f;
            float squared = dx * dx + dy * dy;
            *pixel = squared <= 1.0f ? (uint8_t)((1.0f - squared) * 255.0f + 0.5f) : 0;
        },
        false);
    // Clamped, so that a lookup past an edge does not wrap round to the opposite side.
    if (radial != nullptr)
        radial->SetWrapMode(kTexWrapClamp);
    s_Builtins.radialFalloff = IdentifierOf(radial);

    // Samples the curve at 0, 1/1024 and so on up to 1023/1024, so its value at exactly 1 is not
    // stored. Results must lie in 0 to 1, as the conversions below do not clamp. Without a curve
    // the whole texture is 0.
    auto falloff = [lightFalloff](int x) { return lightFalloff != nullptr ? lightFalloff((float)x / 1024.0f) : 0.0f; };
    Texture2D* light = nullptr;
    // Sixteen bit alpha is preferred for its finer steps: a curve value of 0.5 becomes 32768 of
    // 65535 here and 128 of 255 in the fallback. Both callbacks capture by reference, which holds
    // because they run before the create call returns.
    if (gGraphicsCaps.supportsTextureFormat[kTexFormatAlpha16])
        light = CreateBuiltinTexture2D16(
            1024, 1, kTexFormatAlpha16,
            [&](Texture2D&, uint16_t* pixel, int x, int, int, int) {
                *pixel = (uint16_t)(falloff(x) * 65535.0f + 0.5f);
            },
            false);
    else
        light = CreateBuiltinTexture2D(
            1024, 1, kTexFormatAlpha8,
            [&](Texture2D&, uint8_t* pixel, int x, int, int, int) { *pixel = (uint8_t)(falloff(x) * 255.0f + 0.5f); },
            false);
    if (light != nullptr)
        light->SetWrapMode(kTexWrapClamp);
    s_Builtins.lightFalloff = IdentifierOf(light);
}

// Makes a mid-grey texture for each dimension and registers its ID as that dimension's fallback. A
// texture that fails to be made registers 0, and without volume texture support the volume entry
// is not touched.
void MakeDefaultTextures()
{
    Texture2D* flat = CreateBuiltinTexture2D(16, 16, kTexFormatRGBA32, Constant(0x80, 0x80, 0x80, 0x80), false);
    s_Builtins.gray2D = IdentifierOf(flat);
    SetDefaultTextureForDimension(kTexDim2D, TextureIDOf(flat));
    if (gGraphicsCaps.has3DTextures)
    {
        Texture3D* volume = CreateBuiltinTexture3D(1, 1, 1, kTexFormatRGBA32,
                                                   [](uint8_t* voxel, int, int, int, int, int, int) {
                                                       voxel[0] = voxel[1] = voxel[2] = voxel[3] = 0x80;
                                                   });
        s_Builtins.gray3D = IdentifierOf(volume);
        SetDefaultTextureForDimension(kTexDim3D, TextureIDOf(volume));
    }
    // One texel a face is enough, as the colour ignores the direction passed in.
    Cubemap* cube = CreateBuiltinCubemap(1, kTexFormatRGBA32, [](uint8_t* texel, float, float, float) {
        texel[0] = texel[1] = texel[2] = texel[3] = 0x80;
    });
    s_Builtins.grayCube = IdentifierOf(cube);
    SetDefaultTextureForDimension(kTexDimCube, TextureIDOf(cube));
}

void MakeDitherMasks()
{
    // The identifier stays 0 here, so binding later skips the dither mask name.
    if (!gGraphicsCaps.has3DTextures)
        return;
    // Slice i covers the pixels whose entry is below i; slice 15 - i is its inverse.
    static const uint8_t kOrder[16] = {0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5};
    Texture3D* masks = CreateBuiltinTexture3D(4, 4, 16, kTexFormatAlpha8,
                                              [](uint8_t* voxel, int x, int y, int z, int, int, int) {
                                                  // The order table holds 0 to 7 once each and 9 eight
                                                  // times. Slices 0 to 7 cover as many pixels as their
                                                  // number: slice 3 takes the entries 0, 1 and 2.
                                                  // Slices 8 to 15 cover one more than their number:
                                                  // slice 12 leaves out those same three and covers
                                                  // 13. Slice 0 is thus empty, slice 15 is full, and
                                                  // no slice covers exactly 8. The 9s are never
                                                  // covered in the lower half and always in the upper.
                                                  int j = y * 4 + x;
                                                  bool covered = z < 8 ? kOrder[j] < z : !(kOrder[j] < 15 - z);
                                                  *voxel = covered ? 0xFF : 0;
                                              });
    if (masks != nullptr)
    {
        // Nearest filtering keeps each sample at 0 or 255; blending would mix neighbouring pixels
        // and slices into partial cover.
        masks->GetSettings().m_Aniso = 0;
        masks->SetFilterMode(kTexFilterNearest);
    }
    s_Builtins.ditherMasks = IdentifierOf(masks);
}
} // namespace

Texture2D* CreateBuiltinTexture2D(int width, int height, TextureFormat format, const Texture2DFill& fill,
                                  bool mipMaps)
{
    return MakeTexture2D<uint8_t>(width, height, format, fill, mipMaps);
}

// The callback gets a 16 bit pointer, so the format must have at least two bytes a pixel.
Texture2D* CreateBuiltinTexture2D16(int width, int height, TextureFormat format, const Texture2DFill16& fill,
                                    bool mipMaps)
{
    return MakeTexture2D<uint16_t>(width, height, format, fill, mipMaps);
}

// Refills an existing texture's level 0 and does not upload it; that is left to the caller.
void FillTexture2DPixels(Texture2D& texture, const Texture2DFill& fill)
{
    FillPixels<uint8_t>(texture, fill);
}

Texture3D* CreateBuiltinTexture3D(int width, int height, int depth, TextureFormat format, const Texture3DFill& fill)
{
    Texture3D* texture = NewBuiltinObject<Texture3D>();
    if (texture == nullptr)
        return nullptr;
    // Missing voxel data counts as a failure as well, since the loop below writes through the
    // pointer without another test.
    if (!texture->InitTexture(width, height, depth, format, false) || texture->GetVoxelData() == nullptr)
    {
        DeleteObject(texture);
        return nullptr;
    }
    texture->GetSettings().m_Aniso = 0;
    uint8_t* voxel = texture->GetVoxelData();
    int bytes = TextureFormatBytesPerPixel(format);
    // The pointer simply moves on by one voxel each time, so the loops must keep this nesting: x
    // fastest, then y, then z.
    for (int z = 0; z < depth; ++z)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, voxel += bytes)
                fill(voxel, x, y, z, width, height, depth);
    texture->UploadTexture(true);
    return texture;
}

Cubemap* CreateBuiltinCubemap(int size, TextureFormat format, const CubemapFill& fill)
{
    Cubemap* cubemap = NewBuiltinObject<Cubemap>();
    if (cubemap == nullptr)
        return nullptr;
    if (!cubemap->InitTexture(size, size, format, 0, Cubemap::kFaceCount))
    {
        DeleteObject(cubemap);
        return nullptr;
    }
    // The faces must be filled before the upload, which is what sends them to the device.
    FillCubemapFaces(*cubemap, fill);
    cubemap->UploadImageData();
    cubemap->GetSettings().m_WrapMode = kTexWrapClamp;
    cubemap->ApplySettings();
    return cubemap;
}

// Calls the fill for level 0 of each face with the direction the texel stands for. The direction
// is not normalised: one component is 1 or -1 and the others lie between -1 and 1, so a callback
// that needs unit length must scale it itself.
void FillCubemapFaces(Cubemap& cubemap, const CubemapFill& fill)
{
    uint8_t* data = cubemap.GetRawImageData();
    if (data == nullptr)
        return;
    int size = cubemap.GetDataWidth();
    int bytes = TextureFormatBytesPerPixel(cubemap.GetTextureFormat());
    for (int face = 0; face < Cubemap::kFaceCount; ++face)
    {
        // The pointer is set anew for each face, at a multiple of the complete image size, so
        // whatever follows level 0 within a face is stepped over.
        uint8_t* texel = data + (size_t)face * (size_t)cubemap.GetCompleteImageSize();
        for (int j = 0; j < size; ++j)
            for (int k = 0; k < size; ++k, texel += bytes)
            {
                // Runs from -1 up to 1 - 2 / size: for size 4 the values are -1, -0.5, 0 and 0.5.
                // A texel is therefore represented by its lower edge, not its centre.
                float s = 2.0f * (float)k / (float)size - 1.0f;
                float t = 2.0f * (float)j / (float)size - 1.0f;
                // Faces come in the order +x, -x, +y, -y, +z, -z. For size 4, face 0, row 2,
                // column 1: s is -0.5 and t is 0, which gives the direction (1, 0, 0.5).
                switch (face)
                {
                case 0: fill(texel, 1.0f, -t, -s); break;
                case 1: fill(texel, -1.0f, -t, s); break;
                case 2: fill(texel, s, 1.0f, t); break;
                case 3: fill(texel, s, -1.0f, -t); break;
                case 4: fill(texel, s, -t, 1.0f); break;
                default: fill(texel, -s, -t, -1.0f); break;
                }
            }
    }
}

// The curve matters only on the call that makes the textures; later calls ignore it and just bind
// again.
void CreateBuiltinTextures(LightFalloffCurve lightFalloff)
{
    if (!s_Builtins.created)
    {
        // Set before the work, so a texture that fails is not tried again until
        // ReleaseBuiltinTextures resets the record.
        s_Builtins.created = true;
        s_Builtins.white = IdentifierOf(CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, Constant(0xFF, 0xFF, 0xFF, 0xFF), false));
        s_Builtins.black = IdentifierOf(CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, Constant(0, 0, 0, 0), false));
        s_Builtins.red = IdentifierOf(CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, Constant(0xFF, 0, 0, 0), true));
        s_Builtins.gray = IdentifierOf(CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, Constant(0x7F, 0x7F, 0x7F, 0x7F), false));
        s_Builtins.bump = IdentifierOf(CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, Constant(0x7F, 0x7F, 0xFF, 0x7F), false));
        // With 256 columns, column x holds exactly the value x in all four channels, and the cast
        // to a byte loses nothing.
        Texture2D* ramp = CreateBuiltinTexture2D(256, 2, kTexFormatRGBA32,
                                                 [](Texture2D&, uint8_t* pixel, int x, int, int, int) {
                                                     pixel[0] = pixel[1] = pixel[2] = pixel[3] = (uint8_t)x;
                                                 },
                                                 false);
        // Clamping keeps the two ends apart: with wrapping, a filtered lookup at the border would
        // blend 255 with 0.
        if (ramp != nullptr)
            ramp->SetWrapMode(kTexWrapClamp);
        s_Builtins.grayRamp = IdentifierOf(ramp);
        MakeRandomRotations();
        MakeFalloffTextures(lightFalloff);
        MakeDefaultTextures();
        MakeDitherMasks();
    }
    // Outside the test on purpose: a repeated call hands the existing textures to the device
    // again.
    BindBuiltinTextures();
}

void ReleaseBuiltinTextures()
{
    for (InstanceID identifier :
         {s_Builtins.white, s_Builtins.black, s_Builtins.red, s_Builtins.gray, s_Builtins.bump, s_Builtins.grayRamp,
          s_Builtins.randomRotation, s_Builtins.radialFalloff, s_Builtins.lightFalloff, s_Builtins.gray2D,
          s_Builtins.gray3D, s_Builtins.grayCube, s_Builtins.ditherMasks})
        if (Object* object = identifier != 0 ? PPtrToObject(identifier) : nullptr)
            DeleteObject(object);
    // The table holds plain texture IDs of objects just deleted, so it must be emptied along with
    // them. The loop stays within the three valid dimensions, so the slot is never -1.
    for (int dimension = kTexDim2D; dimension <= kTexDimCube; ++dimension)
        s_DefaultTextures[DefaultSlot(dimension)] = 0;
    // Also sets created back to false, which lets the next CreateBuiltinTextures make the set
    // anew.
    s_Builtins = BuiltinTextureSet();
}

// Does nothing without a device. The textures stay recorded, so it can be called again once there
// is one.
void BindBuiltinTextures()
{
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr)
        return;
    // Several names may share a texture: both spellings of grey, and the lightmap names, which all
    // get black. The identifiers are read at each call, so the table reflects the current record.
    const struct
    {
        const char* name;
        InstanceID texture;
    } bindings[] = {
        {"white", s_Builtins.white},
        {"black", s_Builtins.black},
        {"red", s_Builtins.red},
        {"gray", s_Builtins.gray},
        {"grey", s_Builtins.gray},
        {"grayscaleRamp", s_Builtins.grayRamp},
        {"greyscaleRamp", s_Builtins.grayRamp},
        {"bump", s_Builtins.bump},
        {"lightmap", s_Builtins.black},
        {"ormel_Lightmap", s_Builtins.black},
        {"ormel_LightmapInd", s_Builtins.black},
        {"ormel_LightmapThird", s_Builtins.black},
        {"_DitherMaskLOD", s_Builtins.ditherMasks},
        {"ormel_RandomRotation16", s_Builtins.randomRotation},
    };
    for (const auto& binding : bindings)
    {
        // A name the built-in list does not know is skipped. The search for the matching
        // "_TexelSize" vector is not tested, because WriteTextureSize passes over an index of -1.
        int slot = -1, vector = -1;
        if (!FindBuiltinTexture(binding.name, slot))
            continue;
        FindBuiltinVector((std::string(binding.name) + "_TexelSize").c_str(), vector);
        // Casts to the base Texture and not through Resolve, which accepts one exact class: the
        // dither masks are a Texture3D while the others are Texture2D.
        Object* object = binding.texture != 0 ? PPtrToObject(binding.texture) : nullptr;
        const Texture* texture = object != nullptr ? static_cast<const Texture*>(object) : nullptr;
        // A texture that was not made leaves its name unbound.
        if (texture == nullptr)
            continue;
        SetBuiltinTextureProperty(device->GetBuiltinParamValues().GetWritableTextureParam(slot), texture, nullptr,
                                  vector);
    }
}

// Fills a binding record from a texture. Null gives an empty binding with neutral values: ID 0, no
// dimension, UV scale 1 and mip bias 0.
void SetBuiltinTextureProperty(TexturePropertyRecord& environment, const Texture* texture, Vector4f* outSize,
                               int builtinVectorIndex)
{
    // A built-in environment names no default texture: what is bound is what draws.
    environment.texture = environment.effectiveTexture = texture != nullptr ? texture->GetTextureID() : 0;
    environment.boundDimension = texture != nullptr ? (TextureDimension)texture->GetDimension() : kTexDimNone;
    environment.uvScaleX = texture != nullptr ? texture->GetUVScaleX() : 1.0f;
    environment.uvScaleY = texture != nullptr ? texture->GetUVScaleY() : 1.0f;
    environment.mipBias = texture != nullptr ? texture->GetMipBias() : 0.0f;
    // With no texture there is no size to give, so outSize and the device's vector keep their
    // previous values.
    if (texture != nullptr)
        WriteTextureSize(*texture, outSize, builtinVectorIndex);
}

// Packs the texel size into x and y and the size in pixels into z and w; the 256 by 2 grey ramp
// has 256 and 2 in the last two.
Vector4f TextureSizeVector(const Texture& texture)
{
    return Vector4f(texture.GetTexelSizeX(), texture.GetTexelSizeY(), (float)texture.GetDataWidth(),
                    (float)texture.GetDataHeight());
}

// The two targets are independent: outSize is written even without a device, and an index outside
// the built-in vectors, such as -1, skips the device.
void WriteTextureSize(const Texture& texture, Vector4f* outSize, int builtinVectorIndex)
{
    const Vector4f size = TextureSizeVector(texture);
    if (outSize != nullptr)
        *outSize = size;
    GfxDevice* device = PeekGfxDevice();
    if (device != nullptr && builtinVectorIndex >= 0 && builtinVectorIndex < kShaderVecCount)
        device->GetBuiltinParamValues().SetVectorParam(builtinVectorIndex, size);
}

Texture2D* Texture2D::GetWhiteTexture()
{
    return Resolve<Texture2D>(s_Builtins.white);
}

Texture2D* Texture2D::GetBlackTexture()
{
    return Resolve<Texture2D>(s_Builtins.black);
}

Texture2D* GetAttenuationTexture()
{
    return Resolve<Texture2D>(s_Builtins.lightFalloff);
}

Texture2D* GetRadialFalloffTexture()
{
    return Resolve<Texture2D>(s_Builtins.radialFalloff);
}

// Gives 0 when the black texture does not exist.
TextureID GetBlackTextureID()
{
    return TextureIDOf(Resolve<Texture2D>(s_Builtins.black));
}

// Reading with "any" gives the 2D fallback; an unsupported dimension gives 0, the same as an entry
// not yet set.
TextureID GetDefaultTextureForDimension(int dimension)
{
    int slot = DefaultSlot(dimension);
    return slot >= 0 ? s_DefaultTextures[slot] : 0;
}

// Unlike the getter, this refuses "any": DefaultSlot would map it to 2D and the call would
// overwrite the 2D fallback. Other dimensions without a slot are ignored.
void SetDefaultTextureForDimension(int dimension, TextureID texture)
{
    if (dimension != kTexDimAny && DefaultSlot(dimension) >= 0)
        s_DefaultTextures[DefaultSlot(dimension)] = texture;
}
