/*
 * Draws textures as screen rectangles, either for one element placed by its Transform or directly
 * for a caller that gives a pixel rectangle. Both routes write vertices and indices into the
 * device's dynamic vertex buffer, release the chunk, and then draw it once per shader pass. The
 * element keeps its own property sheet, built for a cached texture size and mip skip, and Draw
 * rebuilds that sheet when either has changed. The direct route writes the texture into the
 * material's own properties instead. One shared material, found by instance ID and created on
 * demand, supplies the shader for elements and the fallback for direct calls.
 */
#include "Runtime/GUI/GUITexture.h"

#include <cmath>

#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/PositionColorUVVertex.h"
#include "Runtime/GfxDevice/VertexBuffer.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Graphics/Texture/TextureSettings.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Pass.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/SubShader.h"
#include "Runtime/Shaders/TexEnv.h"

using Glintmark::PropertySheet;

namespace
{
const int kGUITextureMaterialHideFlags = 13;
// These channels have to match the fields of GUIVertex, because the draw routines write that
// struct straight into the chunk they request with this mask.
const uint32_t kGUIVertexChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
// A texture whose "m_LightmapFormat" says it is drawn at its own size.
const int kLightmapFormatUnpadded = 6;

using GUIVertex = PositionColorUVVertex;

// Two triangles over a 2 × 2 grid of vertices, wound in the same order as the cells of
// NineCellIndices, so both paths face the same way.
const uint16_t kQuadIndices[6] = {0, 2, 1, 1, 2, 3};

// The nine cells of a 4 × 4 grid, row by row.
struct NineCellIndices
{
    // Nine cells of two triangles each: 9 × 6 = 54, the index count both nine-cell draws request.
    uint16_t values[54];
    NineCellIndices()
    {
        int i = 0;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
            {
                // The cell's first vertex in a grid four vertices wide. Row 1, column 2 gives k =
                // 6 and the triangles (6, 10, 7) and (7, 10, 11). The vertex loops must therefore
                // fill the grid row by row, four to a row.
                const uint16_t k = (uint16_t)(4 * row + column);
                const uint16_t cell[6] = {k, (uint16_t)(k + 4), (uint16_t)(k + 1), (uint16_t)(k + 1),
                                          (uint16_t)(k + 4), (uint16_t)(k + 5)};
                for (uint16_t index : cell)
                    values[i++] = index;
            }
    }
};
const NineCellIndices kNineCellIndices;

// Held as an ID rather than a pointer, so a material destroyed elsewhere shows up as a failed
// lookup and not as a dangling pointer.
InstanceID s_GUITextureMaterial = 0;

// Clearing the lowest set bit leaves zero only for a power of two: 64 & 63 is 0, while 100 & 99 is
// 96. Zero and negative sizes count as powers of two, so a size not yet known is treated as
// unpadded.
bool IsPowerOfTwoOrZero(int32_t value)
{
    return value <= 0 || (value & (value - 1)) == 0;
}

const FastPropertyName& MainTexName()
{
    static const FastPropertyName name("_MainTex");
    return name;
}

// Whether the device holds the texture padded to a larger size, so that only a fraction of
// it is the picture.
bool IsStoredPadded(Texture& texture, int32_t width, int32_t height)
{
    // One side that is not a power of two is enough: 128 × 100 passes this part of the test, 128 ×
    // 64 does not.
    return texture.GetDimension() == 2 && !(IsPowerOfTwoOrZero(width) && IsPowerOfTwoOrZero(height)) &&
           !texture.IsNPOTAllowed() && texture.GetLightmapFormat() != kLightmapFormatUnpadded;
}

// The texture's UV scale times the fraction of the padded device texture that its data fills.
void PaddedUVScale(Texture& texture, int32_t width, int32_t height, float& sx, float& sy)
{
    // A negative skip counts as none, and a texture without mips is never reduced. The cap of 30
    // keeps the shifts below within the width of a 32-bit int.
    const int skip = texture.HasMipMap() ? std::max(GetTextureMipSkip(), 0) : 0;
    const int shift = std::min(skip, 30);
    const int gw = texture.GetGLWidth() >> shift, gh = texture.GetGLHeight() >> shift;
    // Both sizes are shifted before dividing, so the fraction is that of the mip level in use: 100
    // texels stored in 128 with a skip of 1 give 50 / 64 = 0.78125. When the shift leaves no
    // stored width, the factor is 1 and nothing is divided by zero.
    const float fx = gw >= 1 ? (float)(width >> shift) / (float)gw : 1.0f;
    const float fy = gh >= 1 ? (float)(height >> shift) / (float)gh : 1.0f;
    sx = fx * texture.GetUVScaleX();
    sy = fy * texture.GetUVScaleY();
}

// Binds the texture to "_MainTex" and sets the entry's scale-offset for its stored size.
void BindPlacedTexture(PropertySheet& sheet, Texture& texture, int32_t width, int32_t height, bool scaleWhenPlain)
{
    // The texture is set before the entry is fetched, since the entry and its placement are what
    // the rest of the function edits. If the sheet offers neither, no scale is written.
    sheet.SetTexture(MainTexName(), &texture);
    const PropertySheet::TextureEntry* entry = sheet.GetTextureEntry(MainTexName());
    Vector4f* placement = entry != nullptr ? sheet.GetTexturePlacement(*entry) : nullptr;
    if (entry == nullptr || placement == nullptr)
        return;
    float sx = 1.0f, sy = 1.0f;
    if (IsStoredPadded(texture, width, height))
    {
        PaddedUVScale(texture, width, height, sx, sy);
        // The texture environment gets the same scale as the placement written below, so the two
        // agree for a padded texture.
        entry->texEnv->SetTextureId(texture.GetTextureID(), sx, sy);
    }
    else if (scaleWhenPlain)
    {
        sx = texture.GetUVScaleX();
        sy = texture.GetUVScaleY();
    }
    *placement = Vector4f(sx, sy, 0.0f, 0.0f);
}

// Without mips the global skip has no effect on the texture, so reporting 0 keeps a change of that
// setting from forcing a sheet rebuild in Draw.
int EffectiveMipSkip(const Texture& texture)
{
    return texture.HasMipMap() ? GetTextureMipSkip() : 0;
}

Shader* GUITextureShader()
{
    Ormel::Material* material = EnsureGUITextureMaterial();
    return material != nullptr ? material->GetShader() : nullptr;
}
} // namespace

void ReleaseGUITextureMaterial()
{
    // The lookup may find nothing if the material is already gone. The ID is cleared either way,
    // so the next EnsureGUITextureMaterial starts afresh.
    if (Object* material = FindObjectByInstanceID(s_GUITextureMaterial))
        DeleteObject(material);
    s_GUITextureMaterial = 0;
}

Ormel::Material* EnsureGUITextureMaterial()
{
    if (auto* material = dynamic_pptr_cast<Ormel::Material>(FindObjectByInstanceID(s_GUITextureMaterial)))
        return material;
    Shader* shader = GetBuiltinResource<Shader>("Internal-GUITexture.shader");
    if (shader == nullptr)
        return nullptr;
    Ormel::Material* material = Ormel::Material::CreateFromShader(shader, kGUITextureMaterialHideFlags);
    // A failed creation stores 0, so the next call tries again instead of remembering the failure.
    s_GUITextureMaterial = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

// The cached size starts at 0, so the first Draw with a texture of non-zero size sees a difference
// and builds the sheet for the real size.
GUITexture::GUITexture(MemoryLabel label, ObjectCreationMode mode)
    : GUIElement(label, mode),
      m_LeftBorder(0),
      m_RightBorder(0),
      m_TopBorder(0),
      m_BottomBorder(0),
      m_Color(0.5f, 0.5f, 0.5f, 0.5f),
      m_PixelInset(0.0f, 0.0f, 0.0f, 0.0f),
      m_Sheet(nullptr),
      m_CachedWidth(0),
      m_CachedHeight(0),
      m_CachedMipSkip(GetTextureMipSkip())
{
}

GUITexture::~GUITexture()
{
    if (m_Sheet != nullptr)
        m_Sheet->Release();
}

void GUITexture::Reset()
{
    Super::Reset();
    m_LeftBorder = m_RightBorder = m_TopBorder = m_BottomBorder = 0;
    m_Color = ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f);
    m_PixelInset = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
}

template <class TransferFunction>
void GUITexture::Transfer(TransferFunction& transfer)
{
    // The sheet and the cached size and mip skip are not transferred, which is why AfterLoad has
    // to build a sheet from the loaded texture reference.
    Super::Transfer(transfer);
    transfer.Transfer(m_Texture, "m_Texture", kSimpleEditorMetaFlags);
    transfer.Transfer(m_Color, "m_Color", kSimpleEditorMetaFlags);
    transfer.Transfer(m_PixelInset, "m_PixelInset");
    transfer.Transfer(m_LeftBorder, "m_LeftBorder");
    transfer.Transfer(m_RightBorder, "m_RightBorder");
    transfer.Transfer(m_TopBorder, "m_TopBorder");
    transfer.Transfer(m_BottomBorder, "m_BottomBorder");
}
ORMEL_IMPLEMENT_TRANSFER(GUITexture)

void GUITexture::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // On a newly constructed element the cached size is still 0 here, so the sheet is built as for
    // an unpadded texture. Draw then notices the real size and builds it again.
    BuildSheet();
}

void GUITexture::SetTexture(Texture* texture)
{
    m_Texture = texture;
    if (texture != nullptr)
    {
        // The cache has to be filled before BuildSheet, which takes the size from these fields and
        // not from the texture.
        m_CachedWidth = texture->GetDataWidth();
        m_CachedHeight = texture->GetDataHeight();
        m_CachedMipSkip = EffectiveMipSkip(*texture);
    }
    else
        m_CachedMipSkip = GetTextureMipSkip();
    BuildSheet();
}

void GUITexture::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    BuildSheet();
}

void GUITexture::SetBorders(int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    // Borders only shape the vertices that DrawNineCells computes at each draw, so the sheet needs
    // no rebuild.
    m_LeftBorder = left;
    m_RightBorder = right;
    m_TopBorder = top;
    m_BottomBorder = bottom;
}

void GUITexture::BuildSheet()
{
    Ormel::Material* material = EnsureGUITextureMaterial();
    Texture* texture = m_Texture.Resolve();
    // Without a texture the current sheet is left in place. Draw also returns early in that case
    // and does not use it.
    if (texture == nullptr)
        return;
    if (m_Sheet != nullptr)
    {
        m_Sheet->Release();
        m_Sheet = nullptr;
    }
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    Glintmark::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    // The old sheet has been released by now, so m_Sheet stays null when there is no runtime
    // shader, and DrawNineCells checks for that.
    if (runtime == nullptr)
        return;
    m_Sheet = runtime->CreateMaterialPropertySheet();
    BindPlacedTexture(*m_Sheet, *texture, m_CachedWidth, m_CachedHeight, false);
}

// The Transform's position is the centre and its scale the size, both as fractions of r's size;
// the inset's x and y shift the rectangle and its width and height enlarge it. With r 800 wide,
// p.x 0.5, s.x 0.25 and an inset of x 10 and width 30, xMin is 10 + 300 = 310 and xMax is 500 + 40
// = 540, so the width is 200 + 30. The origin of r is not added, which fits the pixel matrix Draw
// loads from (0, 0).
Rectf GUITexture::GetScreenRect(const Rectf& r)
{
    const Vector3f p = GetTransformPosition();
    const Vector3f s = GetTransformScale();
    const Rectf& inset = m_PixelInset;
    const float xMin = inset.x + r.width * (p.x - s.x / 2.0f);
    const float xMax = r.width * (p.x + s.x / 2.0f) + (inset.x + inset.width);
    const float yMin = (p.y - s.y / 2.0f) * r.height + inset.y;
    const float yMax = (p.y + s.y / 2.0f) * r.height + (inset.y + inset.height);
    return Rectf(xMin, yMin, xMax - xMin, yMax - yMin);
}

void GUITexture::Draw(const Rectf& r)
{
    Texture* texture = m_Texture.Resolve();
    GfxDevice* device = PeekGfxDevice();
    if (texture == nullptr || device == nullptr)
        return;
    const int mipSkip = EffectiveMipSkip(*texture);
    // The sheet's scale depends on these three values, so a texture that was resized or whose mip
    // skip changed needs a new sheet before drawing.
    if (texture->GetDataWidth() != m_CachedWidth || texture->GetDataHeight() != m_CachedHeight ||
        mipSkip != m_CachedMipSkip)
    {
        m_CachedWidth = texture->GetDataWidth();
        m_CachedHeight = texture->GetDataHeight();
        m_CachedMipSkip = mipSkip;
        BuildSheet();
    }
    // Declared ahead of LoadPixelMatrix so that the guard's scope covers the change of matrices
    // and lasts until the cells are drawn.
    DeviceMatricesGuard matrices;
    LoadPixelMatrix(Rectf(0.0f, 0.0f, r.width, r.height), *device, true, false);
    DrawNineCells(GetScreenRect(r));
}

void GUITexture::DrawNineCells(const Rectf& q)
{
    Shader* shader = GUITextureShader();
    Texture* texture = m_Texture.Resolve();
    Ormel::Material* material = EnsureGUITextureMaterial();
    if (shader == nullptr || texture == nullptr || m_Sheet == nullptr)
        return;
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    const ColorRGBA32 color = ColorToColor32(m_Color);

    const float tw = (float)texture->GetDataWidth(), th = (float)texture->GetDataHeight();
    // The outer edges are rounded, not the width. Borders are whole numbers, so the inner edges
    // below land at whole-pixel distances from them.
    const float x0 = RoundToPixel(q.x), x3 = RoundToPixel(q.x + q.width);
    const float y0 = RoundToPixel(q.y), y3 = RoundToPixel(q.y + q.height);
    // With x0 310, x3 540, a left border of 10 and a right one of 20, the columns are 310, 320,
    // 520 and 540. For a texture 64 wide the matching u values are 0, 0.15625, 0.6875 and 1, so a
    // border texel covers one pixel and only the middle stretches.
    const float xs[4] = {x0, x0 + (float)m_LeftBorder, x3 - (float)m_RightBorder, x3};
    // Here y grows upwards: row 0 is the lower edge with v = 0 and takes the bottom border.
    const float ys[4] = {y0, y0 + (float)m_BottomBorder, y3 - (float)m_TopBorder, y3};
    const float us[4] = {0.0f, (float)m_LeftBorder / tw, 1.0f - (float)m_RightBorder / tw, 1.0f};
    const float vs[4] = {0.0f, (float)m_BottomBorder / th, 1.0f - (float)m_TopBorder / th, 1.0f};

    void* vertices = nullptr;
    void* indices = nullptr;
    if (!vbo.GetChunk(kGUIVertexChannels, 16, 54, kPrimitiveTriangles, &vertices, &indices))
        return;
    GUIVertex* out = static_cast<GUIVertex*>(vertices);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            *out++ = GUIVertex{Vector3f(xs[column], ys[row], 0.0f), color, Vector2f(us[column], vs[row])};
    std::memcpy(indices, kNineCellIndices.values, sizeof(kNineCellIndices.values));
    vbo.ReleaseChunk(16, 54);

    Glintmark::RuntimeShader* runtime = shader->GetRuntimeShader();
    Glintmark::SubShader* active = shader->GetActiveSubShader();
    if (runtime == nullptr || active == nullptr || runtime->GetSubShaderCount() == 0)
        return;
    Glintmark::SubShader* first = runtime->GetSubShader(0);
    // The passes are taken from sub-shader 0 but counted against the active one too, so the index
    // stays valid in both.
    const int passCount = std::min(active->GetPassCount(), first->GetPassCount());
    // Applying m_Sheet rather than the shared material's properties lets each element draw its own
    // texture through one material. A pass that returns no channel map is skipped.
    for (int pass = 0; pass < passCount; ++pass)
        if (const VertexChannelMap* channels = first->GetPass(pass)->Apply(material->GetStateKey(), m_Sheet, shader))
            vbo.DrawChunk(*channels);
}

void SetGUITextureOnSheet(PropertySheet& sheet, Texture& texture)
{
    BindPlacedTexture(sheet, texture, texture.GetDataWidth(), texture.GetDataHeight(), true);
}

void DrawGUITexture(const Rectf& r, Texture* texture, const Rectf& source, int32_t left, int32_t right, int32_t top,
                    int32_t bottom, ColorRGBA32 color, Ormel::Material* material)
{
    Ormel::Material* shared = EnsureGUITextureMaterial();
    if (texture == nullptr)
    {
        ErrorString("DrawGUITexture: texture is null");
        return;
    }
    GfxDevice* device = PeekGfxDevice();
    if (material == nullptr)
        material = shared;
    if (device == nullptr || material == nullptr)
        return;
    DynamicVBO& vbo = device->GetDynamicVBO();
    const float tw = (float)texture->GetDataWidth(), th = (float)texture->GetDataHeight();
    const float x0 = RoundToPixel(r.x), x3 = RoundToPixel(r.x + r.width);
    // With y growing downwards the lower edge is the larger value, so y0 takes r.y + r.height and
    // pairs with t0, the source's lower edge.
    const float y0 = RoundToPixel(r.y + r.height), y3 = RoundToPixel(r.y);
    const float s0 = source.x, s3 = source.x + source.width;
    const float t0 = source.y, t3 = source.y + source.height;

    void* vertices = nullptr;
    void* indices = nullptr;
    // Without borders the nine cells would merge into one, so four vertices are enough.
    if (left == 0 && right == 0 && top == 0 && bottom == 0)
    {
        if (!vbo.GetChunk(kGUIVertexChannels, 4, 6, kPrimitiveTriangles, &vertices, &indices))
            return;
        GUIVertex* out = static_cast<GUIVertex*>(vertices);
        out[0] = GUIVertex{Vector3f(x0, y0, 0.0f), color, Vector2f(s0, t0)};
        out[1] = GUIVertex{Vector3f(x3, y0, 0.0f), color, Vector2f(s3, t0)};
        out[2] = GUIVertex{Vector3f(x0, y3, 0.0f), color, Vector2f(s0, t3)};
        out[3] = GUIVertex{Vector3f(x3, y3, 0.0f), color, Vector2f(s3, t3)};
        std::memcpy(indices, kQuadIndices, sizeof(kQuadIndices));
        vbo.ReleaseChunk(4, 6);
    }
    else
    {
        if (!vbo.GetChunk(kGUIVertexChannels, 16, 54, kPrimitiveTriangles, &vertices, &indices))
            return;
        const float xs[4] = {x0, x0 + (float)left, x3 - (float)right, x3};
        // Borders move inwards from y0 by subtraction, the reverse of DrawNineCells. For r.y 100,
        // height 50, bottom 5 and top 10 the rows are 150, 145, 110 and 100.
        const float ys[4] = {y0, y0 - (float)bottom, y3 + (float)top, y3};
        // Borders are divided by the whole texture's size, not the source's share of it. A source
        // from 0.25 to 0.75 of a 64-texel texture with left 8 and right 16 gives 0.25, 0.375, 0.5
        // and 0.75.
        const float ss[4] = {s0, s0 + (float)left / tw, s3 - (float)right / tw, s3};
        const float ts[4] = {t0, t0 + (float)bottom / th, t3 - (float)top / th, t3};
        GUIVertex* out = static_cast<GUIVertex*>(vertices);
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                *out++ = GUIVertex{Vector3f(xs[column], ys[row], 0.0f), color, Vector2f(ss[column], ts[row])};
        std::memcpy(indices, kNineCellIndices.values, sizeof(kNineCellIndices.values));
        vbo.ReleaseChunk(16, 54);
    }

    // The properties must exist before the texture can be bound to them. The binding is written
    // into the material itself, so it stays there after the draw until something replaces it.
    if (material->PeekProperties() == nullptr)
        material->BuildProperties();
    material->SetPropertiesChanged(true);
    SetGUITextureOnSheet(material->GetProperties(), *texture);
    // The passes of the sub-shader the material's shader runs with.
    Shader* materialShader = material->GetShader();
    const int subShader = materialShader != nullptr ? materialShader->GetActiveSubShaderIndex() : -1;
    const int passCount = material->GetPassCount();
    for (int pass = 0; pass < passCount; ++pass)
        if (const VertexChannelMap* channels = material->SetPass(pass, subShader))
            vbo.DrawChunk(*channels);
}

void DrawGUITexture(const Rectf& rect, Texture* texture, int32_t left, int32_t right, int32_t top, int32_t bottom,
                    ColorRGBA32 color, Ormel::Material* material)
{
    DrawGUITexture(rect, texture, Rectf(0.0f, 0.0f, 1.0f, 1.0f), left, right, top, bottom, color, material);
}

ORMEL_IMPLEMENT_CLASS(GUITexture, nullptr, nullptr, ReleaseGUITextureMaterial);
