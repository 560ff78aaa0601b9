#pragma once
// What GUI styles draw with. Textures, materials, shaders and fonts' textures all sit above the
// immediate-mode GUI, so the library that has them (the legacy GUI, Runtime/GUI/GUIStyleDrawing.cpp)
// installs this access when the program starts; tests may install a recording one. Without an
// access styles still measure (with the fonts' text layout) and draw nothing.
//
// The access owns the GUI's built-in resources: the clip texture (16 x 16 alpha, set as the
// global "_GUIClipTexture" whose texture matrix is the device's "_GUIClipTextureMatrix"), the
// blit, blend and text materials of "Internal-GUITextureBlit.shader",
// "Internal-GUITextureClip.shader" and "Internal-GUITextureClipText.shader", and the default
// skin "GameSkin/GameSkin.guiskin". All are made on first use and kept for the process.
//
// Main thread only.

#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

class Font;
class Object;
class TextLayout;
struct RectOffset;

class GUIStyleGraphics
{
public:
    virtual ~GUIStyleGraphics() = default;
    // Whether the object is a texture; its size in pixels when it is.
    virtual bool GetTextureSize(Object& object, Vector2f& size) = 0;
    // Draws the whole texture into the rectangle with the blend material, the border's pixels
    // kept at their size and the middle stretched.
    virtual void DrawTexture(const Rectf& rect, Object& texture, const RectOffset& border, ColorRGBA32 color) = 0;
    // Draws the layout with its origin at the position, with the text material and the font's
    // texture, once per pass of the material.
    virtual void DrawText(TextLayout& layout, Font& font, const Vector2f& position) = 0;
    // The materials scripts reach as GUI.blendMaterial and GUI.blitMaterial; null when their
    // shaders are missing.
    virtual Object* GetBlendMaterial() = 0;
    virtual Object* GetBlitMaterial() = 0;
    // The built-in default skin, loaded when the kept one is gone; null when missing.
    virtual Object* GetDefaultSkin() = 0;
};

// Installs the access; answers the one it replaces. Null draws nothing.
GUIStyleGraphics* SetGUIStyleGraphics(GUIStyleGraphics* graphics);
GUIStyleGraphics* GetGUIStyleGraphics();

// The GUI shaders drop what they draw outside this rectangle (local coordinates of the current
// clip): sets the device's "_GUIClipTextureMatrix" so that the rectangle maps into the clip
// texture's interior and the rest into its transparent border. A rectangle without area maps
// everything into the border.
void SetGUIClipRect(const Rectf& rect);
