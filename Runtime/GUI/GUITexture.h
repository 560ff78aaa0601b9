#pragma once
// The image element of the legacy GUI: a texture drawn as a screen rectangle whose size follows
// the Transform's scale plus a pixel inset, tinted by a colour, with borders that keep their
// pixel size while the middle stretches (nine cells). Also DrawGUITexture, the general routine
// that draws a texture into a pixel rectangle through the device's dynamic vertex buffer with
// the built-in "Internal-GUITexture.shader".

#include <cstdint>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/GUI/GUIElement.h"
#include "Runtime/Math/Color.h"

class Texture;
namespace Ormel
{
class Material;
}
namespace Glintmark
{
class PropertySheet;
}

class GUITexture : public GUIElement
{
    ORMEL_DECLARE_OBJECT(GUITexture, GUIElement)
    ORMEL_DECLARE_SERIALIZE(GUITexture)
public:
    explicit GUITexture(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~GUITexture() override;

    // Borders 0, colour (0.5, 0.5, 0.5, 0.5), no inset.
    void Reset() override;
    void AfterLoad(AfterLoadMode mode) override;

    void Draw(const Rectf& cameraRect) override;
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    // Stores the texture with its size and mip skip, then builds the property sheet.
    void SetTexture(Texture* texture);
    PPtr<Texture> GetTexture() const { return m_Texture; }
    // Stores the colour, then builds the property sheet.
    void SetColor(const ColorRGBAf& color);
    const ColorRGBAf& GetColor() const { return m_Color; }
    const Rectf& GetPixelInset() const { return m_PixelInset; }
    void SetPixelInset(const Rectf& inset) { m_PixelInset = inset; }
    void SetBorders(int32_t left, int32_t right, int32_t top, int32_t bottom);
    int32_t GetLeftBorder() const { return m_LeftBorder; }
    int32_t GetRightBorder() const { return m_RightBorder; }
    int32_t GetTopBorder() const { return m_TopBorder; }
    int32_t GetBottomBorder() const { return m_BottomBorder; }

    // The element's copy of the shared shader's properties with its texture bound to
    // "_MainTex" (null until a texture was set).
    const Glintmark::PropertySheet* GetPropertySheet() const { return m_Sheet; }
    void BuildSheet();

private:
    void DrawNineCells(const Rectf& rect);

    int32_t m_LeftBorder;
    int32_t m_RightBorder;
    int32_t m_TopBorder;
    int32_t m_BottomBorder;
    PPtr<Texture> m_Texture;
    ColorRGBAf m_Color;
    Rectf m_PixelInset;
    Glintmark::PropertySheet* m_Sheet;
    int32_t m_CachedWidth;
    int32_t m_CachedHeight;
    int32_t m_CachedMipSkip;
};

// The shared material of "Internal-GUITexture.shader" (hide flags 13), made on first need and
// kept for the process; null while the shader cannot be had.
Ormel::Material* EnsureGUITextureMaterial();
// Destroys the shared material (the class's clean-up; tests between devices).
void ReleaseGUITextureMaterial();

// Draws the texture into the pixel rectangle (y growing downwards: the row at r.y + r.height
// takes the source's lower edge and the bottom border), the source rectangle in texture
// coordinates, borders in pixels, a colour and a material (null: the shared one). A null
// texture logs "DrawGUITexture: texture is null" and draws nothing.
void DrawGUITexture(const Rectf& rect, Texture* texture, const Rectf& source, int32_t left, int32_t right, int32_t top,
                    int32_t bottom, ColorRGBA32 color, Ormel::Material* material);
// The whole texture (source (0, 0, 1, 1)).
void DrawGUITexture(const Rectf& rect, Texture* texture, int32_t left, int32_t right, int32_t top, int32_t bottom,
                    ColorRGBA32 color, Ormel::Material* material);
// Binds the texture to the sheet's "_MainTex" with the scale-offset of its stored part.
void SetGUITextureOnSheet(Glintmark::PropertySheet& sheet, Texture& texture);
