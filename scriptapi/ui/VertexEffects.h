#pragma once
// Vertex effects: components beside a graphic that rewrite its vertex list after the graphic
// filled it and before it reaches the canvas renderer (the graphic calls every IVertexModifier
// on its game object in component order, so effects stack). A shadow puts a moved copy of every
// vertex in the effect colour before the source; an outline does that four times, each pass on
// the copies the one before made; PositionAsUV1 copies each position into the second texture
// coordinate. Enabling and disabling an effect redraws its graphic.
#include <cstdint>

#include "scriptapi/ui/Graphic.h"

namespace OrmelEngine::UI
{
struct BaseVertexEffect : EventSystems::UIBehaviour
{
    Graphic* m_Graphic;

    Graphic* get_graphic();
    void OnEnable();
    void OnDisable();
    BREVIX_CLASS(BaseVertexEffect)
};

struct Shadow : BaseVertexEffect
{
    // The offset stays within this many canvas units on each axis.
    static constexpr float kMaxEffectDistance = 600.0f;

    Color m_EffectColor;
    Vector2 m_EffectDistance;
    bool m_UseGraphicAlpha;

    void ctor();
    Color get_effectColor() { return m_EffectColor; }
    void set_effectColor(Color value);
    Vector2 get_effectDistance() { return m_EffectDistance; }
    void set_effectDistance(Vector2 value);
    bool get_useGraphicAlpha() { return m_UseGraphicAlpha; }
    void set_useGraphicAlpha(bool value);
    void ModifyVertices(VertexList* verts);
    void ApplyShadow(VertexList* verts, Color32 color, int32_t start, int32_t end, float x, float y);
    // The effect colour in bytes: each channel clamped, times 255, truncated.
    static Color32 EffectBytes(Color colour);
    BREVIX_CLASS(Shadow)
};

struct Outline : Shadow
{
    void ModifyVertices(VertexList* verts);
    BREVIX_CLASS(Outline)
};

struct PositionAsUV1 : BaseVertexEffect
{
    void ModifyVertices(VertexList* verts);
    BREVIX_CLASS(PositionAsUV1)
};
} // namespace OrmelEngine::UI
