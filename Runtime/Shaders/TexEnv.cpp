/*
 * Keeps the record of a texture property up to date and turns it into the device's stage record on
 * demand. Setters write ids, scale, offset and matrix as they change, while binding a texture
 * object also enters the environment in that texture's list, through which later mip bias and UV
 * scale changes arrive. PrepareTextureStage then fills in a missing texture, chooses the matrix
 * and applies the UV scale. The linked texture, owner sheet and placement vector are not owned
 * here, so they must outlive their use.
 */
#include "Runtime/Shaders/TexEnv.h"

#include <cmath>
#include <cstring>
#include <string>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderPropertyResolution.h"

namespace
{
const float kSnapEpsilon = 1e-6f;

bool Near(float value, float target)
{
    return std::fabs(value - target) <= kSnapEpsilon;
}
} // namespace

const char* GetTextureDimensionName(int dimension)
{
    // Indexed by the dimension's value, so the order must follow the enumeration, with "any" last.
    static const char* const kNames[] = {"NONE", "1D", "2D", "3D", "cubemap", "any"};
    return dimension >= 0 && dimension <= kTexDimAny ? kNames[dimension] : "unknown";
}

TextureID GetDefaultTextureOfName(int32_t defaultTextureName)
{
    if (defaultTextureName == -1)
        return 0;
    // A built-in name is settled here: one from another group, or one with no environment, gives 0
    // and does not fall through to the global sheet.
    if (GetBuiltinIDGroup(defaultTextureName) != 0)
    {
        // Only a built-in texture names an environment of the device's table.
        const TexturePropertyRecord* builtin = GetBuiltinIDGroup(defaultTextureName) == kBuiltinTextureIDBase
                                                   ? GetBuiltinTexEnv(GetBuiltinIDIndex(defaultTextureName))
                                                   : nullptr;
        return builtin != nullptr ? builtin->effectiveTexture : 0;
    }
    const Glintmark::PropertySheet* global = Glintmark::PeekGlobalProperties();
    const TexEnv* env = global != nullptr ? global->FindTexEnv(defaultTextureName) : nullptr;
    return env != nullptr ? env->effectiveTexture : 0;
}

// The result points into the device's own table, so writing through it changes the built-in value,
// and it must not be kept beyond the device.
TexturePropertyRecord* GetBuiltinTexEnv(int textureIndex)
{
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr || textureIndex < 0 || textureIndex >= kShaderTexCount)
        return nullptr;
    return &device->GetBuiltinParamValues().GetWritableTextureParam(textureIndex);
}

TexEnv::TexEnv(TextureDimension dimension, TexGenMode mode, const char* defaultTexture, const char* matrixName)
{
    boundDimension = declaredDimension = dimension;
    texGen = mode;
    if (defaultTexture != nullptr && defaultTexture[0] != '\0')
        defaultTextureName = FastPropertyName(defaultTexture).index;
    if (matrixName != nullptr && matrixName[0] != '\0')
    {
        matrixProperty = FastPropertyName(matrixName).index;
        identityMatrix = 0;
    }
}

// The link starts empty instead of being copied, because it describes the other environment's
// place in the list. This one then joins the list under its own entry.
TexEnv::TexEnv(const TexEnv& other) : TexturePropertyRecord(other), TexEnvLink()
{
    if (Texture* texture = other.GetLinkedTexture())
        texture->AddTexEnv(this);
}

TexEnv::~TexEnv()
{
    LeaveTexture();
}

void TexEnv::LeaveTexture()
{
    // The link index tells the texture which entry to take out; an environment with no texture has
    // nothing to leave.
    if (Texture* texture = GetLinkedTexture())
        texture->RemoveTexEnv(this, GetLinkIndex());
}

void TexEnv::MarkOwnerChanged()
{
    // An environment without a sheet, or whose sheet has no material, has nobody to notify.
    if (m_OwnerSheet != nullptr)
        if (Ormel::Material* owner = m_OwnerSheet->GetOwner())
            owner->SetPropertiesChanged(true);
}

void TexEnv::SetTexture(TextureID id, int dimension, Texture* textureObject, Vector4f* placementVector)
{
    Bind(id, dimension, textureObject, placementVector, true);
}

void TexEnv::Bind(TextureID id, int dimension, Texture* textureObject, Vector4f* placementVector, bool report)
{
    m_PlacementVector = placementVector;
    texture = id;
    // One field keeps what was asked for and the other what is drawn. Binding 5 sets both to 5;
    // binding 0 with a named default leaves the first at 0 and puts the default's id in the
    // second.
    effectiveTexture = id != 0 ? id : GetDefaultTextureOfName(defaultTextureName);
    boundDimension = (TextureDimension)dimension;
    // Reset before the early return, so that a bare identifier does not inherit the previous
    // texture's scale and bias.
    uvScaleX = 1.0f;
    uvScaleY = 1.0f;
    mipBias = 0.0f;
    if (textureObject == nullptr)
        return;
    uvScaleX = textureObject->GetUVScaleX();
    uvScaleY = textureObject->GetUVScaleY();
    mipBias = textureObject->GetMipBias();
    // Rebinding the same texture keeps its entry. For another texture the old list must be left
    // first, while the link still describes it.
    if (textureObject != GetLinkedTexture())
    {
        LeaveTexture();
        textureObject->AddTexEnv(this);
    }
    const int textureDimension = textureObject->GetDimension();
    if (report && declaredDimension != kTexDimAny && textureDimension != declaredDimension)
    {
        std::string message = std::string("Error assigning ") + GetTextureDimensionName(textureDimension) +
                              " texture to " + GetTextureDimensionName(declaredDimension) +
                              " texture property: Dimensions must match";
        ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, 0, 0);
    }
}

void TexEnv::SetTextureAndSize(Texture* textureObject, Vector4f* outSize, int builtinVectorIndex)
{
    if (textureObject == nullptr)
    {
        // Unbinding returns before any size is written, so the size vectors keep their former
        // values.
        SetTexture(0, kTexDimNone, nullptr, nullptr);
        return;
    }
    SetTexture(textureObject->GetTextureID(), textureObject->GetDimension(), textureObject, nullptr);
    WriteTextureSize(*textureObject, outSize, builtinVectorIndex);
}

void TexEnv::SetTextureId(TextureID id, float scaleX, float scaleY)
{
    effectiveTexture = id;
    mipBias = 0.0f;
    uvScaleX = scaleX;
    uvScaleY = scaleY;
    // Without this, and without leaving the list, a later change of the old texture would
    // overwrite the scale given here or write to its placement vector.
    m_PlacementVector = nullptr;
    LeaveTexture();
}

void TexEnv::SetScale(float x, float y)
{
    // Only the two diagonal entries are restored. The identity flag is not raised again, since the
    // offset or an explicit matrix may still differ from the identity: after (2, 2) and then (1,
    // 1) it stays 0.
    if (Near(x, 1.0f) && Near(y, 1.0f))
    {
        scaleX = scaleY = 1.0f;
        matrix.Get(0, 0) = matrix.Get(1, 1) = 1.0f;
        return;
    }
    scaleX = x;
    scaleY = y;
    identityMatrix = 0;
    matrix.Get(0, 0) = x;
    matrix.Get(1, 1) = y;
}

void TexEnv::SetOffset(float x, float y)
{
    // The offset sits in the fourth column, apart from the scale on the diagonal, so either setter
    // leaves the other's entries alone.
    if (Near(x, 0.0f) && Near(y, 0.0f))
    {
        offsetX = offsetY = 0.0f;
        matrix.Get(0, 3) = matrix.Get(1, 3) = 0.0f;
        return;
    }
    offsetX = x;
    offsetY = y;
    identityMatrix = 0;
    matrix.Get(0, 3) = x;
    matrix.Get(1, 3) = y;
}

void TexEnv::SetScaleOffsetComponent(int index, float value)
{
    float* components[] = {&scaleX, &scaleY, &offsetX, &offsetY};
    if (index < 0 || index > 3)
        return;
    // Unlike SetScale and SetOffset, this does not snap, and even an unchanged value clears the
    // flag. All four entries are rewritten, replacing those an explicit matrix had put there.
    identityMatrix = 0;
    *components[index] = value;
    matrix.Get(0, 0) = scaleX;
    matrix.Get(1, 1) = scaleY;
    matrix.Get(0, 3) = offsetX;
    matrix.Get(1, 3) = offsetY;
}

void TexEnv::SetMatrix(const Matrix4x4f& value)
{
    // A matrix property takes precedence when the stage is prepared, so it must be dropped for
    // this matrix to be used.
    matrixProperty = -1;
    matrix = value;
    identityMatrix = 0;
}

void TexEnv::SetMipBias(float bias)
{
    mipBias = bias;
    MarkOwnerChanged();
}

void TexEnv::SetUVScale(float x, float y)
{
    uvScaleX = x;
    uvScaleY = y;
    // Tiling is multiplied by the UV scale and the offset is passed on unchanged: scale (2, 2)
    // with UV scale (0.5, 1) gives (1, 2) in the first two components.
    if (m_PlacementVector != nullptr)
        *m_PlacementVector = Vector4f(scaleX * x, scaleY * y, offsetX, offsetY);
    MarkOwnerChanged();
}

void TexEnv::PrepareStage(int value, int matrixPropertyName, const Glintmark::PropertySheet* sheet,
                          TextureStageRecord& out)
{
    PrepareTextureStage(*this, value, matrixPropertyName, sheet, out);
}

void PrepareTextureStage(TexturePropertyRecord& record, int value, int matrixPropertyName,
                         const Glintmark::PropertySheet* sheet, TextureStageRecord& out)
{
    out = TextureStageRecord();
    if (record.effectiveTexture == 0)
    {
        // The choice is written back to the record, so later calls find a texture and skip this
        // step.
        record.effectiveTexture = GetDefaultTextureForDimension(record.declaredDimension);
        if (record.boundDimension == kTexDimNone || record.boundDimension == kTexDimAny)
            record.boundDimension = kTexDim2D;
    }
    out.textureID = record.effectiveTexture;
    out.propertyID = value;
    out.mipBias = record.mipBias;
    // The masks keep each value within its own bits, so neither can spill into the other.
    uint32_t flags = ((uint32_t)record.boundDimension & kTextureStageDimensionMask) |
                     (((uint32_t)record.texGen << kTextureStageTexGenShift) & kTextureStageTexGenMask);

    bool identity;
    const int32_t property = matrixPropertyName != -1 ? matrixPropertyName : record.matrixProperty;
    if (property != -1)
    {
        FastPropertyName name;
        // The stored number is already a property index, so it is set directly with no name
        // lookup.
        name.index = property;
        ShaderPropertySource code;
        int count;
        const float* values = Glintmark::ResolveArrayProperty(sheet, name, 16, count, code);
        // A value of fewer floats (a built-in vector) is no matrix: the identity stands.
        if (count < 16)
            Matrix4x4SetIdentity(out.matrix);
        else
            std::memcpy(out.matrix.m_Data, values, sizeof(out.matrix.m_Data));
        identity = false;
    }
    else
    {
        out.matrix = record.matrix;
        identity = record.identityMatrix != 0;
    }
    if (record.uvScaleX != 1.0f || record.uvScaleY != 1.0f)
    {
        // Whole rows are scaled, so the offset shrinks along with the tiling: a first row of (2,
        // 0, 0, 0.25) with a UV scale of 0.5 becomes (1, 0, 0, 0.125).
        for (int column = 0; column < 4; ++column)
        {
            out.matrix.Get(0, column) *= record.uvScaleX;
            out.matrix.Get(1, column) *= record.uvScaleY;
        }
        identity = false;
    }
    // Decided last, because both a matrix property and a UV scale can rule the identity out.
    if (identity)
        flags |= kTextureStageIdentityMatrix;
    out.flags = (uint16_t)flags;
}
