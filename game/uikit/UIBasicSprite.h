#pragma once
// UIBasicSprite: the widget base of every widget that draws one image over its rectangle. It
// owns the kinds of drawing (simple, sliced, tiled, filled as a bar or a radial sweep, and
// advanced nine cells whose centre and edges are each stretched, tiled or left out), the
// properties that choose among them, and the code that turns the drawing rectangle, the image's
// outer and inner texture rectangles and the widget's colour into quads. A subclass's OnFill
// works out its image's rectangles and calls Fill.
//
// Quads go bottom-left, top-left, top-right, bottom-right, texture coordinates in the same
// order. No fill allocates: the corner scratch is class-wide, the lists are the widget's own.
#include <cstdint>

#include "game/uikit/BetterList.h"
#include "game/uikit/UIWidget.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Rect.h"
#include "scriptapi/Math/Vector2.h"
#include "scriptapi/Math/Vector3.h"
#include "scriptapi/Math/Vector4.h"

namespace Game
{
enum class UIBasicSpriteType : int32_t
{
    Simple = 0,
    Sliced = 1,
    Tiled = 2,
    Filled = 3,
    Advanced = 4
};

enum class UIBasicSpriteFillDirection : int32_t
{
    Horizontal = 0,
    Vertical = 1,
    Radial90 = 2,
    Radial180 = 3,
    Radial360 = 4
};

enum class UIBasicSpriteAdvancedType : int32_t
{
    Invisible = 0,
    Sliced = 1,
    Tiled = 2
};

enum class UIBasicSpriteFlip : int32_t
{
    Nothing = 0,
    Horizontally = 1,
    Vertically = 2,
    Both = 3
};

struct UIBasicSprite : UIWidget
{
    using Type = UIBasicSpriteType;
    using FillDirection = UIBasicSpriteFillDirection;
    using AdvancedType = UIBasicSpriteAdvancedType;
    using Flip = UIBasicSpriteFlip;

    // Tiled and advanced fills stop adding tiles once the geometry holds this many vertices:
    // the draw call refuses that many anyway, and a huge widget over tiny tiles would otherwise
    // loop over billions of them.
    static constexpr int32_t kMaxFillVertices = 65000;

    UIBasicSpriteType mType;
    UIBasicSpriteFillDirection mFillDirection;
    float mFillAmount;
    bool mInvert;
    UIBasicSpriteFlip mFlip;
    OrmelEngine::Rect mInnerUV;
    OrmelEngine::Rect mOuterUV;
    UIBasicSpriteAdvancedType centerType;
    UIBasicSpriteAdvancedType leftType;
    UIBasicSpriteAdvancedType rightType;
    UIBasicSpriteAdvancedType bottomType;
    UIBasicSpriteAdvancedType topType;

    // Four corners or edges of the fill at hand; nothing is kept from one fill to the next.
    static brevix::Array<OrmelEngine::Vector2>* mTempPos;
    static brevix::Array<OrmelEngine::Vector2>* mTempUVs;

    void ctor();

    // ---- Properties -------------------------------------------------------------------------
    UIBasicSpriteType get_type() { return mType; }
    void set_type(UIBasicSpriteType value);
    UIBasicSpriteFlip get_flip() { return mFlip; }
    void set_flip(UIBasicSpriteFlip value);
    UIBasicSpriteFillDirection get_fillDirection() { return mFillDirection; }
    void set_fillDirection(UIBasicSpriteFillDirection value);
    float get_fillAmount() { return mFillAmount; }
    // Clamped to 0 ... 1.
    void set_fillAmount(float value);
    bool get_invert() { return mInvert; }
    void set_invert(bool value);
    // 2, or for sliced and advanced sprites the borders across (times the pixel size) rounded
    // up to even, when more.
    int32_t get_minWidth();
    int32_t get_minHeight();
    bool get_hasBorder();
    bool get_premultipliedAlpha() { return false; }
    float get_pixelSize() { return 1.0f; }
    // The texture coordinates of the drawing's left, bottom, right and top edges, flipped.
    OrmelEngine::Vector4 get_drawingUVs();
    // The colour with the final alpha, premultiplied when the material wants it.
    OrmelEngine::Color32 get_drawingColor();
    // The drawing rectangle of an image w x h in all with paddings (left, bottom, right, top)
    // around its pixels: the widget's rectangle less the paddings, scaled to the widget for
    // simple and filled drawing (an odd whole size adding one to the right or top), as they are
    // otherwise, swapped by the flip (none without an image or when tiled); then within the
    // draw region less the border across.
    OrmelEngine::Vector4 PaddedDrawingDimensions(bool hasImage, float left, float bottom, float right, float top,
                                                 int32_t w, int32_t h, OrmelEngine::Vector4 border);

    // ---- Filling ----------------------------------------------------------------------------
    // Keeps the rectangles and draws by type; a type outside the five draws nothing.
    void Fill(BetterList<OrmelEngine::Vector3>* verts, BetterList<OrmelEngine::Vector2>* uvs,
              BetterList<OrmelEngine::Color32>* cols, OrmelEngine::Rect outer, OrmelEngine::Rect inner);
    void SimpleFill(BetterList<OrmelEngine::Vector3>* verts, BetterList<OrmelEngine::Vector2>* uvs,
                    BetterList<OrmelEngine::Color32>* cols);
    void SlicedFill(BetterList<OrmelEngine::Vector3>* verts, BetterList<OrmelEngine::Vector2>* uvs,
                    BetterList<OrmelEngine::Color32>* cols);
    void TiledFill(BetterList<OrmelEngine::Vector3>* verts, BetterList<OrmelEngine::Vector2>* uvs,
                   BetterList<OrmelEngine::Color32>* cols);
    void FilledFill(BetterList<OrmelEngine::Vector3>* verts, BetterList<OrmelEngine::Vector2>* uvs,
                    BetterList<OrmelEngine::Color32>* cols);
    void AdvancedFill(BetterList<OrmelEngine::Vector3>* verts, BetterList<OrmelEngine::Vector2>* uvs,
                      BetterList<OrmelEngine::Color32>* cols);
    // Cuts the quad in place to the fraction of a quarter turn around the corner; false when
    // nothing is left to draw.
    static bool RadialCut(brevix::Array<OrmelEngine::Vector2>* xy, brevix::Array<OrmelEngine::Vector2>* uv, float fill,
                          bool invert, int32_t corner);
    static void RadialCut(brevix::Array<OrmelEngine::Vector2>* xy, float cos, float sin, bool invert, int32_t corner);
    // One quad from its edges and texture edges.
    static void Fill(BetterList<OrmelEngine::Vector3>* verts, BetterList<OrmelEngine::Vector2>* uvs,
                     BetterList<OrmelEngine::Color32>* cols, float v0x, float v1x, float v0y, float v1y, float u0x,
                     float u1x, float u0y, float u1y, OrmelEngine::Color col);

    // ---- Virtual dispatch of the slots this class adds --------------------------------------
    UIBasicSpriteType CallGetType();
    bool CallPremultipliedAlpha();
    float CallPixelSize();

    BREVIX_CLASS(UIBasicSprite)

private:
    // The four edges and the four texture columns and rows of the nine cells.
    struct Slices
    {
        float x[4], y[4], u[4], v[4];
    };
    // The borders times the pixel size, and the nine cells' slices, kept in mTempPos and
    // mTempUVs and answered.
    OrmelEngine::Vector4 ScaledBorder();
    Slices SliceEdges(OrmelEngine::Vector4 v, OrmelEngine::Vector4 b);
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UIBasicSpriteType)
BREVIX_ENUM_DECL(Game::UIBasicSpriteFillDirection)
BREVIX_ENUM_DECL(Game::UIBasicSpriteAdvancedType)
BREVIX_ENUM_DECL(Game::UIBasicSpriteFlip)
