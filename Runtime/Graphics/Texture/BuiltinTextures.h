#pragma once
// The textures no asset provides: white, black, red and gray defaults for texture
// properties, a gray ramp, a neutral normal map, a table of random rotations, the radial and
// light falloff lookups, a gray default texture for each dimension and the dither masks of
// level-of-detail cross-fades. They are made once, in code, after the graphics device exists
// (the render settings' graphics start-up), bound to the shader language's built-in texture
// names on the device and handed out by the getters below. They live as long as the process.
//
// The factories that make textures in code with hide flags 13 and fill them pixel by pixel
// are the immediate-mode GUI's too; they live with the textures, which the GUI's folder
// stands beside.

#include <cstdint>
#include <functional>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Graphics/Image/TextureFormat.h"

class Texture;
class Texture2D;
class Texture3D;
class Cubemap;

// The attenuation of a light over its squared distance divided by its squared range; the
// light falloff texture samples it.
typedef float (*LightFalloffCurve)(float t);

// Makes every built-in texture the first time (later calls make nothing), then binds them.
// The 3D textures are made only where the device takes volume textures; the light falloff
// texture is Alpha16 where the device takes that format, else Alpha8.
void CreateBuiltinTextures(LightFalloffCurve lightFalloff);
// At engine shutdown: destroys the textures and forgets them, so that the next
// CreateBuiltinTextures would make them again (tests make them for one device after another).
void ReleaseBuiltinTextures();
// Binds the textures to the device's built-in texture names, in their fixed order, each with
// its "_TexelSize" vector; "_DitherMaskLOD" is left unbound without the dither volume.
void BindBuiltinTextures();

// The light falloff and radial falloff textures; null before CreateBuiltinTextures.
Texture2D* GetAttenuationTexture();
Texture2D* GetRadialFalloffTexture();
TextureID GetBlackTextureID();
// 2 (2D) and 5 (any) give the gray 2D default, 3 the gray volume (0 where none was made), 4
// the gray cube; other dimensions, and every dimension before the textures exist, give 0.
TextureID GetDefaultTextureForDimension(int dimension);
// Keeps the default of dimension 2, 3 or 4; other dimensions are ignored.
void SetDefaultTextureForDimension(int dimension, TextureID texture);

// The texture's size vector: 1 / width, 1 / height, width, height (the texel size, then the
// size of its data).
Vector4f TextureSizeVector(const Texture& texture);
// Writes the texture's size vector to the out vector when given and to the current device's
// built-in vector of the index when it is not -1.
void WriteTextureSize(const Texture& texture, Vector4f* outSize, int builtinVectorIndex);

// Binds the texture (null unbinds and leaves the vectors alone) into a built-in texture
// environment of the device and writes its size (WriteTextureSize). The device stands below
// the textures, so its environments are on no texture's list of users: they keep the UV
// scale and mip bias the texture had when bound.
void SetBuiltinTextureProperty(TexturePropertyRecord& environment, const Texture* texture, Vector4f* outSize,
                               int builtinVectorIndex);

// ---- Textures made in code ---------------------------------------------------------------
// Fill callbacks get the texture, the pixel's (or voxel's, texel's) address and its place.
typedef std::function<void(Texture2D& texture, uint8_t* pixel, int x, int y, int width, int height)> Texture2DFill;
typedef std::function<void(Texture2D& texture, uint16_t* pixel, int x, int y, int width, int height)>
    Texture2DFill16;
typedef std::function<void(uint8_t* voxel, int x, int y, int z, int width, int height, int depth)> Texture3DFill;
typedef std::function<void(uint8_t* texel, float dx, float dy, float dz)> CubemapFill;

// A Texture2D under the "BaseObject" label with hide flags 13 and anisotropy 0, level 0
// filled row by row (x fastest), then its mip maps rebuilt and uploaded, or uploaded. Null
// when the size or format is refused.
Texture2D* CreateBuiltinTexture2D(int width, int height, TextureFormat format, const Texture2DFill& fill,
                                  bool mipMaps);
// The same with 16-bit pixels.
Texture2D* CreateBuiltinTexture2D16(int width, int height, TextureFormat format, const Texture2DFill16& fill,
                                    bool mipMaps);
// Calls fill for every pixel of level 0, row by row with x fastest.
void FillTexture2DPixels(Texture2D& texture, const Texture2DFill& fill);
// A Texture3D without mip maps, hide flags 13, every voxel filled (x fastest, then y, then
// z), uploaded.
Texture3D* CreateBuiltinTexture3D(int width, int height, int depth, TextureFormat format, const Texture3DFill& fill);
// A Cubemap of six size x size faces without mip maps, hide flags 13, every texel of every
// face filled with its direction (FillCubemapFaces), uploaded, clamped.
Cubemap* CreateBuiltinCubemap(int size, TextureFormat format, const CubemapFill& fill);
// Face i (+X, -X, +Y, -Y, +Z, -Z) of size n: texel (k, j) at s = 2k / n - 1, t = 2j / n - 1
// looks along +X (1, -t, -s), -X (-1, -t, s), +Y (s, 1, t), -Y (s, -1, -t), +Z (s, -t, 1),
// -Z (-s, -t, -1).
void FillCubemapFaces(Cubemap& cubemap, const CubemapFill& fill);
