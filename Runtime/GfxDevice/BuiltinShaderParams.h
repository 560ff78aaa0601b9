#pragma once
// The values of the built-in shader parameters that every device keeps (light vectors,
// camera matrices, the built-in textures, the instance scale) and the registers where a
// bound program wants its per-draw matrices. The indices are those of the built-in name
// table: vectors, matrices and textures each in their own group.

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

enum BuiltinShaderVectorParam
{
    kShaderVecLightColor0 = 0,
    kShaderVecLightPosition0 = 8,
    kShaderVecSpotDirection0 = 16,
    kShaderVecLightAtten0 = 24,
    kShaderVecLightModelAmbient = 32,
    kShaderVecWorldSpaceLightPos0 = 33,
    kShaderVecLightColor0Forward = 34,
    kShaderVecWorldSpaceCameraPos = 35,
    kShaderVecProjectionParams = 36,
    kShaderVecScreenParams = 37,
    kShaderVecZBufferParams = 38,
    kShaderVecLightPositionRange = 39,
    kShaderVecAmbient = 40,
    kShaderVecTime = 63,
    kShaderVecFogStart = 73,
    kShaderVecFogEnd = 74,
    kShaderVecFogDensity = 75,
    kShaderVecFogColor = 76,
    kShaderVecTexelSize0 = 85,
    kShaderVecFFColor = 101,
    kShaderVecTextureEnvColor0 = 102,
    kShaderVecFFMatEmission = 110,
    kShaderVecFFMatAmbient = 111,
    kShaderVecFFMatDiffuse = 112,
    kShaderVecFFMatSpecular = 113,
    kShaderVecFFMatShininess = 114,
    kShaderVecFFAlphaTestRef = 115,
    kShaderVecFFFogColor = 116,
    kShaderVecFFFogParams = 117,
    kShaderVecCount = 118
};

enum BuiltinShaderMatrixParam
{
    kShaderMatView = 0,
    kShaderMatProj = 1,
    kShaderMatViewProj = 2,
    kShaderMatWorldToCamera = 3,
    kShaderMatCameraToWorld = 4,
    kShaderMatWorldToShadow = 5,
    kShaderMatLightmap = 9,
    kShaderMatProjector = 10,
    kShaderMatProjectorDistance = 11,
    kShaderMatProjectorClip = 12,
    kShaderMatGUIClip = 13,
    kShaderMatLight = 14,
    kShaderMatCount = 15
};

// Matrices set per draw rather than per camera.
enum BuiltinShaderInstanceMatrixParam
{
    kShaderInstanceMatMVP = 0,
    kShaderInstanceMatMV = 1,
    kShaderInstanceMatObject2World = 2,
    kShaderInstanceMatWorld2Object = 3,
    kShaderInstanceMatTransMV = 4,
    kShaderInstanceMatInvTransMV = 5,
    kShaderInstanceMatTexture0 = 6,
    kShaderInstanceMatNormalMatrix = 14,
    kShaderInstanceMatCount = 15
};

enum BuiltinShaderTextureParam
{
    kShaderTexWhite = 0,
    kShaderTexBlack = 1,
    kShaderTexRed = 2,
    kShaderTexGray = 3,
    kShaderTexBump = 7,
    kShaderTexDitherMaskLOD = 12,
    kShaderTexRandomRotation16 = 13,
    kShaderTexCount = 14
};

// The values of a texture environment: what is bound, the dimension the shader declares,
// how texture coordinates are transformed, the mip bias, coordinate generation and the
// texture drawn when nothing is bound. The shader system's TexEnv is one of these joined to
// its texture object; the device keeps one per built-in texture with these start values.
struct TexturePropertyRecord
{
    TextureDimension boundDimension = kTexDimNone;
    // kTexDimAny takes a texture of any dimension.
    TextureDimension declaredDimension = kTexDimAny;
    // The texture of the last bind; 0: none.
    TextureID texture = 0;
    // What draws: the bound texture, else the default texture's, else 0.
    TextureID effectiveTexture = 0;
    // The part of the device texture the texture's image covers.
    float uvScaleX = 1.0f;
    float uvScaleY = 1.0f;
    float mipBias = 0.0f;
    Matrix4x4f matrix;
    // The matrix property that replaces the matrix; -1: none.
    int32_t matrixProperty = -1;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    // 1 while the matrix is known to be the identity.
    uint8_t identityMatrix = 1;
    TexGenMode texGen = kTexGenDisabled;
    // The property identifier of the texture drawn when nothing is bound; -1: none.
    int32_t defaultTextureName = -1;

    TexturePropertyRecord() { Matrix4x4SetIdentity(matrix); }
};

class BuiltinParamValues
{
public:
    // Every vector zero but the x of the light positions, every matrix zero, the textures
    // at their start values, the instance scale zero.
    BuiltinParamValues();

    const Vector4f& GetVectorParam(int index) const { return m_Vectors[index]; }
    Vector4f& GetWritableVectorParam(int index) { return m_Vectors[index]; }
    void SetVectorParam(int index, const Vector4f& value) { m_Vectors[index] = value; }
    const Matrix4x4f& GetMatrixParam(int index) const { return m_Matrices[index]; }
    Matrix4x4f& GetWritableMatrixParam(int index) { return m_Matrices[index]; }
    void SetMatrixParam(int index, const Matrix4x4f& value) { m_Matrices[index] = value; }
    const TexturePropertyRecord& GetTextureParam(int index) const { return m_Textures[index]; }
    TexturePropertyRecord& GetWritableTextureParam(int index) { return m_Textures[index]; }
    // "ormel_Scale".
    const Vector4f& GetInstanceScale() const { return m_InstanceScale; }
    void SetInstanceScale(const Vector4f& value) { m_InstanceScale = value; }

private:
    Vector4f m_Vectors[kShaderVecCount];
    Matrix4x4f m_Matrices[kShaderMatCount];
    TexturePropertyRecord m_Textures[kShaderTexCount];
    Vector4f m_InstanceScale;
};

// Where a bound program reads a per-draw matrix.
struct BuiltinMatrixBinding
{
    int32_t registerIndex = -1;
    int16_t rows = 0;
    int16_t columns = 0;
    int32_t constantBuffer = -1;
};

// Where it reads "ormel_Scale".
struct BuiltinVectorBinding
{
    int32_t registerIndex = -1;
    int16_t dimension = 0;
    int32_t constantBuffer = -1;
};

struct BuiltinParamBindings
{
    BuiltinMatrixBinding matrices[kShaderInstanceMatCount];
    BuiltinVectorBinding instanceScale;
};
