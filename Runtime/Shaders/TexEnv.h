#pragma once
// The texture environment of one texture property: which texture is bound and with what
// dimension, the dimension the shader declares, the texture matrix built from the tiling
// scale and offset (or an explicit matrix, or a matrix property), the texture's UV scale and
// mip bias, coordinate generation and the texture drawn when nothing is bound. Its values
// are the device's texture record; the environment adds the link to the texture object it
// binds (in whose list of users it then stands, so that the texture's mip bias and UV scale
// reach it), the sheet that owns it and the sheet's placement vector ("<name>_ST").
//
// The scale and offset setters keep the matrix current entry by entry, so that preparing a
// stage needs no matrix product, and the identity flag lets the device skip the matrix.

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Graphics/Texture/TexEnvLink.h"

class Texture;
namespace Glintmark
{
class PropertySheet;
}

class TexEnv final : public TexturePropertyRecord, public TexEnvLink
{
public:
    // Declares "any" dimension, binds nothing.
    TexEnv() = default;
    // A texture property's declared default: both dimensions, the coordinate generation, the
    // name of the texture drawn when nothing is bound (null or empty: none) and the name of
    // a matrix property (null or empty: none; else the matrix is not taken as the identity).
    TexEnv(TextureDimension dimension, TexGenMode texGen, const char* defaultTexture, const char* matrixName);
    // The values of the other, joined to its texture object; no owner, no placement vector.
    TexEnv(const TexEnv& other);
    TexEnv& operator=(const TexEnv&) = delete;
    // Leaves the texture's list.
    ~TexEnv();

    // Binds the identifier with the dimension and takes the placement vector (null: none).
    // With a texture object: its UV scale and mip bias, and this environment joins its list
    // (leaving the previous texture's); a dimension other than the declared one (unless that
    // is "any") is reported and bound all the same. Without one the scale is (1, 1), the
    // bias 0 and the list membership stays as it was. A bare identifier of 0 draws the
    // default texture, when one is named.
    void SetTexture(TextureID texture, int dimension, Texture* textureObject, Vector4f* placementVector);
    // Null unbinds. A texture binds with its own identifier and dimension, and its size
    // (texel width, texel height, width, height) goes to the size vector when given and to
    // the device's built-in vector of the index when it is not -1.
    void SetTextureAndSize(Texture* texture, Vector4f* outSize, int builtinVectorIndex);
    // Draws a device texture that is no texture object, with the given UV scale and no mip
    // bias or placement vector; leaves the previous texture's list.
    void SetTextureId(TextureID texture, float uvScaleX, float uvScaleY);

    // Within 1e-6 of (1, 1) the scale is exactly (1, 1) and the identity flag stays as it is.
    void SetScale(float x, float y);
    // Within 1e-6 of (0, 0) the offset is exactly (0, 0) and the identity flag stays as it is.
    void SetOffset(float x, float y);
    // 0 and 1 the scale, 2 and 3 the offset; other indices change nothing.
    void SetScaleOffsetComponent(int index, float value);
    // The matrix stands instead of any matrix property.
    void SetMatrix(const Matrix4x4f& matrix);
    void SetTexGen(TexGenMode mode) { texGen = mode; }

    // From the texture: the bias, and the owner material marked changed.
    void SetMipBias(float bias) override;
    // From the texture: the scale, folded into the placement vector, and the owner material
    // marked changed.
    void SetUVScale(float x, float y) override;

    // The device's record of this environment as a stage (PrepareTextureStage).
    void PrepareStage(int value, int matrixProperty, const Glintmark::PropertySheet* sheet, TextureStageRecord& out);

    Texture* GetTextureObject() const { return GetLinkedTexture(); }
    Glintmark::PropertySheet* GetOwnerSheet() const { return m_OwnerSheet; }
    void SetOwnerSheet(Glintmark::PropertySheet* sheet) { m_OwnerSheet = sheet; }
    Vector4f* GetPlacementVector() const { return m_PlacementVector; }

private:
    friend class Glintmark::PropertySheet;
    // SetTexture; the sheet reports a dimension mismatch itself, naming the property.
    void Bind(TextureID texture, int dimension, Texture* textureObject, Vector4f* placementVector, bool report);
    void LeaveTexture();
    void MarkOwnerChanged();

    Glintmark::PropertySheet* m_OwnerSheet = nullptr;
    Vector4f* m_PlacementVector = nullptr;
};

// The names of texture dimensions 0 to 5 in messages ("NONE", "1D", "2D", "3D", "cubemap",
// "any"); "unknown" outside them.
const char* GetTextureDimensionName(int dimension);

// The texture an environment of the default name draws: a built-in texture's from the
// device, an ordinary name's from the global sheet; 0 for -1 or when none is bound there.
TextureID GetDefaultTextureOfName(int32_t defaultTextureName);

// Fills the device's stage record from a texture record:
// 1. Nothing to draw: the device's default texture of the declared dimension, and a bound
//    dimension of "NONE" or "any" becomes "2D"; both stay in the record.
// 2. Texture, the caller's value, mip bias, bound dimension and coordinate generation.
// 3. The matrix: the given matrix property's, else the record's matrix property's, else the
//    record's matrix with its identity flag; a property's 16 floats are never the identity.
// 4. A UV scale other than (1, 1) scales the first and second rows; no longer the identity.
void PrepareTextureStage(TexturePropertyRecord& record, int value, int matrixProperty,
                         const Glintmark::PropertySheet* sheet, TextureStageRecord& out);

// The current device's built-in texture environment of the texture index (bound with
// SetBuiltinTextureProperty of the textures). Null with no device or an index outside the
// table.
TexturePropertyRecord* GetBuiltinTexEnv(int textureIndex);
