#pragma once
// OrmelEngine.UI.Image: the canvas graphic that draws a sprite, in one of four meshes: the whole
// sprite over the rectangle (simple, optionally keeping the sprite's aspect), a nine-slice whose
// borders keep their size (sliced), the sprite's centre repeated inside fixed borders (tiled),
// or the part a fill amount reveals, cut straight from one side or swept radially around a
// corner, an edge's middle or the centre (filled). It reports preferred sizes to the layout and
// can refuse hits where the sprite's alpha is below a threshold.
//
// Meshes are written straight into the graphic's pooled vertex list; sliced and filled meshes
// work in shared scratch arrays, so building one allocates nothing. Tiling enlarges its tiles
// when more than 100 would lie along an axis, and stops where a step no longer moves.
#include <cstdint>

#include "scriptapi/Graphics/Sprite.h"
#include "scriptapi/ui/MaskableGraphic.h"

namespace OrmelEngine::UI
{
enum class ImageType : int32_t
{
    Simple = 0,
    Sliced = 1,
    Tiled = 2,
    Filled = 3
};
enum class FillMethod : int32_t
{
    Horizontal = 0,
    Vertical = 1,
    Radial90 = 2,
    Radial180 = 3,
    Radial360 = 4
};

struct Image : MaskableGraphic
{
    // More tiles than this along an axis make the tiles larger.
    static constexpr float kMaxTilesPerAxis = 100.0f;

    Sprite* m_Sprite;
    Sprite* m_OverrideSprite;
    ImageType m_Type;
    bool m_PreserveAspect;
    bool m_FillCenter;
    FillMethod m_FillMethod;
    float m_FillAmount;
    bool m_FillClockwise;
    int32_t m_FillOrigin;
    float m_EventAlphaThreshold;

    static brevix::Array<Vector2>* s_VertScratch;
    static brevix::Array<Vector2>* s_UVScratch;
    static brevix::Array<Vector2>* s_Xy;
    static brevix::Array<Vector2>* s_Uv;

    void ctor();
    static void cctor();

    Sprite* get_sprite() { return m_Sprite; }
    void set_sprite(Sprite* value);
    Sprite* get_overrideSprite();
    void set_overrideSprite(Sprite* value);
    ImageType get_type() { return m_Type; }
    void set_type(ImageType value);
    bool get_preserveAspect() { return m_PreserveAspect; }
    void set_preserveAspect(bool value);
    bool get_fillCenter() { return m_FillCenter; }
    void set_fillCenter(bool value);
    FillMethod get_fillMethod() { return m_FillMethod; }
    void set_fillMethod(FillMethod value);
    float get_fillAmount() { return m_FillAmount; }
    void set_fillAmount(float value);
    bool get_fillClockwise() { return m_FillClockwise; }
    void set_fillClockwise(bool value);
    int32_t get_fillOrigin() { return m_FillOrigin; }
    void set_fillOrigin(int32_t value);
    float get_eventAlphaThreshold() { return m_EventAlphaThreshold; }
    void set_eventAlphaThreshold(float value) { m_EventAlphaThreshold = value; }

    Texture* get_mainTexture();
    bool get_hasBorder();
    float get_pixelsPerUnit();

    void OnBeforeSerialize() {}
    void OnAfterDeserialize();
    void SetNativeSize();
    void OnFillVBO(VertexList* vbo);

    Vector4 GetDrawingDimensions(bool shouldPreserveAspect);
    void GenerateSimpleSprite(VertexList* vbo, bool preserveAspect);
    void GenerateSlicedSprite(VertexList* vbo);
    void GenerateTiledSprite(VertexList* vbo);
    void GenerateFilledSprite(VertexList* vbo, bool preserveAspect);

    // What one mesh reads of the engine, each asked once a build: the drawn sprite (the override
    // while set) with its drawing values (zero without a live sprite) and the canvas.
    struct MeshSource
    {
        Sprite* sprite;
        Sprites::DrawingValues values;
        bool hasSprite;
        Canvas* canvas;
        bool hasCanvas;
        // The canvas's settings (false and 100 without a live canvas).
        bool pixelPerfect;
        float referencePixelsPerUnit;
    };
    MeshSource ReadMeshSource();
    // The rectangle the mesh covers (snapped to pixels on a pixel-perfect canvas) and the pixels
    // per unit of the base sprite against the canvas's reference.
    Rect MeshRect(const MeshSource& source);
    float MeshPixelsPerUnit(const MeshSource& source);
    Vector4 DrawingDimensions(const MeshSource& source, bool shouldPreserveAspect);
    void SimpleMesh(VertexList* vbo, const MeshSource& source, bool preserveAspect);
    void SlicedMesh(VertexList* vbo, const MeshSource& source);
    void TiledMesh(VertexList* vbo, const MeshSource& source);
    void FilledMesh(VertexList* vbo, const MeshSource& source, bool preserveAspect);
    static Vector4 GetAdjustedBorders(Vector4 border, Rect rect);
    static void AddQuad(VertexList* vbo, const UIVertex& v, Vector2 posMin, Vector2 posMax, Vector2 uvMin,
                        Vector2 uvMax);
    static bool RadialCut(brevix::Array<Vector2>* xy, brevix::Array<Vector2>* uv, float fill, bool invert,
                          int32_t corner);
    static void RadialCut(brevix::Array<Vector2>* xy, float cos, float sin, bool invert, int32_t corner);
    Vector2 MapCoordinate(Vector2 local, Rect rect);

    // The layout element.
    void CalculateLayoutInputHorizontal() {}
    void CalculateLayoutInputVertical() {}
    float get_minWidth() { return 0.0f; }
    float get_preferredWidth();
    float get_flexibleWidth() { return -1.0f; }
    float get_minHeight() { return 0.0f; }
    float get_preferredHeight();
    float get_flexibleHeight() { return -1.0f; }
    int32_t get_layoutPriority() { return 0; }

    // The alpha hit test.
    bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera);
    BREVIX_CLASS(Image)
};
} // namespace OrmelEngine::UI

BREVIX_ENUM_DECL(OrmelEngine::UI::ImageType)
BREVIX_ENUM_DECL(OrmelEngine::UI::FillMethod)
