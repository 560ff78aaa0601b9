/*
 * Draws a string at its transform's position and reports the rectangle it covers. Draw and
 * GetScreenRect both go through Layout, which picks a font and material, converts the text to
 * UTF-16 and asks the layout cache for a mesh and an anchor offset. Each then works in one of two
 * modes: whole pixels when m_PixelCorrect is set, otherwise viewport fractions scaled by the
 * transform. The placement arithmetic is written out in both, so a change to one usually needs the
 * same change in the other.
 */
#include "Runtime/GUI/GUIText.h"

#include <cmath>

#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/IMGUI/TextLayout.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// Layout units per viewport unit of a font with pixel scale 1 drawn without pixel correction.
const float kViewportUnitsPerLayoutUnit = 0.05f;

// The element class's default font, kept for the process once loaded.
InstanceID s_DefaultFont = 0;

} // namespace

GUIText::GUIText(MemoryLabel label, ObjectCreationMode mode)
    : GUIElement(label, mode),
      m_Alignment(0),
      m_Anchor(0),
      m_LineSpacing(1.0f),
      m_TabSize(4.0f),
      m_PixelCorrect(true),
      m_RichText(true),
      m_PixelOffset(0.0f, 0.0f),
      m_FontSize(0),
      m_FontStyle(0),
      m_Color(255, 255, 255, 255)
{
}

// Text, font, material, font size, style, colour and the rich-text flag are not assigned here.
void GUIText::Reset()
{
    Super::Reset();
    m_Alignment = 0;
    m_Anchor = 0;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
    m_PixelCorrect = true;
    m_PixelOffset = Vector2f(0.0f, 0.0f);
}

// The order and the name strings are the stored format: renaming or moving a line affects data
// already saved.
template <class TransferFunction>
void GUIText::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text", kSimpleEditorMetaFlags);
    transfer.Transfer(m_Anchor, "m_Anchor", kSimpleEditorMetaFlags);
    transfer.Transfer(m_Alignment, "m_Alignment", kSimpleEditorMetaFlags);
    transfer.Transfer(m_PixelOffset, "m_PixelOffset");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Transfer(m_PixelCorrect, "m_PixelCorrect");
    transfer.Transfer(m_RichText, "m_RichText");
}
ORMEL_IMPLEMENT_TRANSFER(GUIText)

void GUIText::SetFont(Font* font)
{
    m_Font = font;
}

void GUIText::SetMaterial(Ormel::Material* material)
{
    m_Material = material;
}

void GUIText::ForgetDefaultFont()
{
    // Just drops the identifier; the font itself is not destroyed. The next text that needs the
    // default asks for it again.
    s_DefaultFont = 0;
}

// Returns both pointers or neither. A font with its own or its default material is used as it is;
// otherwise the built-in font fills whichever half is missing. A text with a material but no font
// thus gets the built-in font with its own material, and a font without any material borrows the
// built-in font's.
std::pair<Font*, Ormel::Material*> GUIText::GetFontAndMaterial()
{
    Font* font = m_Font.Resolve();
    Ormel::Material* material = m_Material.Resolve();
    if (font != nullptr && material == nullptr)
        material = font->GetDefaultMaterial().Resolve();
    if (font != nullptr && material != nullptr)
        return {font, material};

    // Zero, or the identifier of a font since destroyed, resolves to null and leads to a fresh
    // load.
    Font* defaultFont = dynamic_pptr_cast<Font>(PPtrToObject(s_DefaultFont));
    if (defaultFont == nullptr)
    {
        defaultFont = GetBuiltinResource<Font>("Arial.ttf");
        if (defaultFont == nullptr)
        {
            LogString("Couldn't load default font!");
            return {nullptr, nullptr};
        }
        s_DefaultFont = defaultFont->GetInstanceID();
    }
    // Required even when the text has a material and lacks just the font; without it the result is
    // the null pair.
    Ormel::Material* defaultMaterial = defaultFont->GetDefaultMaterial().Resolve();
    if (defaultMaterial == nullptr)
    {
        LogString("Couldn't load default font material!");
        return {nullptr, nullptr};
    }
    return {font != nullptr ? font : defaultFont, material != nullptr ? material : defaultMaterial};
}

Ormel::Material* GUIText::GetMaterialForScripts()
{
    // The text's own material first: without the built-in font GetMaterial answers null even
    // when the text has one, and a copy made at every call would pile up.
    Ormel::Material* material = m_Material.Resolve();
    if (material == nullptr)
        material = GetMaterial();
    if (material == nullptr)
        material = GetBuiltinResource<Ormel::Material>("Font.mat");
    if (material == nullptr)
        return nullptr;
    // Scripts may change what they get, so they are given an instance tied to this text. Storing
    // it in m_Material makes the next call start from that instance, and Draw uses it from then
    // on.
    Ormel::Material* own = Ormel::Material::GetInstantiated(material, this, 0);
    if (own != material)
        SetMaterial(own);
    return own;
}

// Null means there is nothing to place. The offsets are written on success alone, while font and
// material may already be set when null comes back.
TextLayout* GUIText::Layout(bool forDrawing, float& ox, float& oy, Font*& font, Ormel::Material*& material)
{
    if (m_Text.empty())
        return nullptr;
    std::tie(font, material) = GetFontAndMaterial();
    if (font == nullptr || (forDrawing && material == nullptr))
        return nullptr;
    // The conversion is repeated only when the text differs from the one last converted.
    if (m_UnitsSource != m_Text)
    {
        m_Units = UTF16String(m_Text);
        m_UnitsSource = m_Text;
    }
    TextLayout* layout = TextLayoutCache::Get(m_Units, font, m_Anchor, m_Alignment, m_RichText, m_PixelCorrect, m_Color,
                                              m_FontSize, 0.0f, m_TabSize, m_LineSpacing, m_FontStyle);
    if (layout == nullptr)
        return nullptr;
    const float w = layout->GetWidth(), h = layout->GetHeight();
    // The rectangle starts at the origin, so the result is an offset to add to the text's point,
    // not a position on screen.
    const Vector2f origin = layout->GetAlignedPosition(Rectf(0.0f, 0.0f, -w, 2.0f * h));
    ox = origin.x;
    oy = origin.y;
    return layout;
}

void GUIText::Draw(const Rectf& cameraRect)
{
    float ox = 0.0f, oy = 0.0f;
    Font* font = nullptr;
    Ormel::Material* material = nullptr;
    TextLayout* layout = Layout(true, ox, oy, font, material);
    GfxDevice* device = PeekGfxDevice();
    if (layout == nullptr || layout->IsMeshEmpty() || device == nullptr)
        return;
    // Constructed before the projection and view matrices change and destroyed on leaving the
    // function.
    DeviceMatricesGuard matrices;

    const float w = layout->GetWidth();
    // Shifts the mesh origin by half or all of the width. For a width of 101, centring adds 51 in
    // pixel mode, keeping glyphs on whole pixels, and 50.5 otherwise. GetScreenRect does not add
    // this shift, as it describes the box and not the mesh origin.
    if (m_Alignment == kTextAlignmentCenter)
        ox += m_PixelCorrect ? RoundToPixel(w * 0.5f) : w * 0.5f;
    else if (m_Alignment == kTextAlignmentRight)
        ox += w;

    const Vector3f p = GetTransformPosition();
    Matrix4x4f placement;
    if (m_PixelCorrect)
    {
        LoadPixelMatrix(Rectf(0.0f, 0.0f, cameraRect.width, cameraRect.height), *device, true, false);
        // Rounded after the pixel offset is added: 0.5 of 801 pixels with no offset is 400.5,
        // which becomes 401.
        const float x = RoundToPixel(p.x * cameraRect.width + m_PixelOffset.x);
        const float y = RoundToPixel(p.y * cameraRect.height + m_PixelOffset.y);
        // translation (x, y) × scale (1, -1) × translation (ox, -oy)
        Matrix4x4SetScale(placement, Vector3f(1.0f, -1.0f, 1.0f));
        placement.Get(0, 3) = x + ox;
        // The -1 scale turns the -oy of the last factor into +oy. With y 100 and oy 0, a layout
        // vertex at y 4 lands at 96, so layout y runs downwards.
        placement.Get(1, 3) = y + oy;
    }
    else
    {
        Matrix4x4f projection;
        // The visible area is 0 to 1 on both axes, so the transform position can be used directly.
        // m_PixelOffset plays no part in this mode.
        Matrix4x4SetOrtho(projection, 0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
        device->SetProjectionMatrix(projection);
        const Vector3f s = GetTransformScale();
        const float k = font->GetPixelScale();
        // With scale 1 and pixel scale 1, sx is 0.05 and sy is -0.05, so 10 layout units span half
        // the viewport. The negative sign flips the layout's downward y.
        const float sx = s.x * (k * kViewportUnitsPerLayoutUnit), sy = s.y * (k * -kViewportUnitsPerLayoutUnit);
        Matrix4x4SetScale(placement, Vector3f(sx, sy, 1.0f));
        placement.Get(0, 3) = p.x + ox * sx;
        placement.Get(1, 3) = p.y - oy * sy;
    }
    device->SetViewMatrix(placement);

    // The passes of the sub-shader the material's shader runs with.
    Shader* materialShader = material->GetShader();
    const int subShader = materialShader != nullptr ? materialShader->GetActiveSubShaderIndex() : -1;
    const int passCount = material->GetPassCount();
    // A pass without a channel map is skipped.
    for (int pass = 0; pass < passCount; ++pass)
        if (const VertexChannelMap* channels = material->SetPass(pass, subShader))
            layout->Draw(*channels);
}

// The camera rectangle is ignored: fractions are taken of the render manager's window, matching
// the point that GUILayer::HitTest passes in. Without a manager both sizes are 0, so positions
// collapse to the offsets.
Rectf GUIText::GetScreenRect(const Rectf&)
{
    float ox = 0.0f, oy = 0.0f;
    Font* font = nullptr;
    Ormel::Material* material = nullptr;
    TextLayout* layout = Layout(false, ox, oy, font, material);
    if (layout == nullptr)
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    const float w = layout->GetWidth(), h = layout->GetHeight();
    const RenderManager* manager = GetRenderManagerPtr();
    const float W = manager != nullptr ? manager->GetWindowRect().width : 0.0f;
    const float H = manager != nullptr ? manager->GetWindowRect().height : 0.0f;
    const Vector3f p = GetTransformPosition();
    if (m_PixelCorrect)
    {
        const float x = RoundToPixel(W * p.x + m_PixelOffset.x);
        const float y = RoundToPixel(H * p.y + m_PixelOffset.y);
        // The text hangs down from y + oy while the rectangle is measured from its bottom: y 100,
        // oy 0 and height 20 cover 80 to 100.
        return Rectf(x + ox, y + oy - h, w, h);
    }
    const Vector3f s = GetTransformScale();
    const float k = font->GetPixelScale();
    const float sx = s.x * (k * kViewportUnitsPerLayoutUnit), sy = s.y * (k * -kViewportUnitsPerLayoutUnit);
    Rectf rect(W * (p.x + ox * sx), H * (p.y - oy * sy), W * w * sx, H * h * sy);
    // Usual for a positive scale, since sy is negative. With H 600, h 2, sy -0.05 and a top at
    // 300, the height is -60; the result is y 240, height 60. Unflipped, GUIElement::HitTest would
    // never match.
    if (rect.height < 0.0f)
    {
        rect.y += rect.height;
        rect.height = -rect.height;
    }
    return rect;
}

ORMEL_IMPLEMENT_CLASS(GUIText, nullptr, nullptr, nullptr);
