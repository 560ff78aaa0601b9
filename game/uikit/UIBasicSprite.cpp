/*
 * Turns a widget's rectangle and texture rectangles into quads appended to three parallel lists of
 * positions, texture coordinates and colours. Fill stores the outer and inner texture rectangles
 * in the sprite, asks for the sprite's type and hands over to one of five fillers, which read
 * those two fields back. Border, pixel size and drawing size are fetched through overridable
 * calls, so derived classes shape the result. Two static scratch arrays carry corners or slice
 * edges between steps and are shared by every sprite, so their contents hold only within one fill.
 * The tables at the end describe the class and its enums to the script runtime.
 */
#include "game/uikit/UIBasicSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/GameScripts.h"
#include "platform/script_runtime/Call.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Graphics/Texture.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
using OrmelEngine::Color;
using OrmelEngine::Color32;
using OrmelEngine::Rect;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;
using OrmelEngine::Vector4;

// Scratch positions with two layouts: FilledFill keeps the four corners of one quad here, while
// SliceEdges keeps the x of column edge k and the y of row edge k in element k. mTempUVs follows
// the same layout in texture coordinates.
brevix::Array<Vector2>* UIBasicSprite::mTempPos;
brevix::Array<Vector2>* UIBasicSprite::mTempUVs;

namespace
{
using Verts = BetterList<Vector3>;
using UVs = BetterList<Vector2>;
using Cols = BetterList<Color32>;

// The engine's Lerp: the fraction held to 0 ... 1.
inline float SpriteLerp01(float a, float b, float t)
{
    // A NaN fraction fails both comparisons and passes through unchanged.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return a + (b - a) * t;
}

inline float SpriteClamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// Corners go out as lower left, upper left, upper right, lower right, and the texture corners must
// follow the same order. Each list grows by four, so an index means the same vertex in all three.
inline void Quad(Verts* verts, UVs* uvs, Cols* cols, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                 float v1, Color32 c)
{
    Vector3* v = verts->Extend(4);
    v[0] = Vector3{x0, y0, 0};
    v[1] = Vector3{x0, y1, 0};
    v[2] = Vector3{x1, y1, 0};
    v[3] = Vector3{x1, y0, 0};
    Vector2* u = uvs->Extend(4);
    u[0] = Vector2{u0, v0};
    u[1] = Vector2{u0, v1};
    u[2] = Vector2{u1, v1};
    u[3] = Vector2{u1, v0};
    Color32* k = cols->Extend(4);
    k[0] = k[1] = k[2] = k[3] = c;
}

// The quad of the four corners in the scratch arrays.
inline void CornerQuad(Verts* verts, UVs* uvs, Cols* cols, const brevix::Array<Vector2>& p, const brevix::Array<Vector2>& t,
                       Color32 c)
{
    Vector3* v = verts->Extend(4);
    Vector2* u = uvs->Extend(4);
    Color32* k = cols->Extend(4);
    // The corners are copied in array order, so the caller must have them in the order Quad uses.
    // After a radial cut two of them may coincide, which leaves a triangle.
    for (int i = 0; i < 4; ++i)
    {
        v[i] = Vector3{p[i].x, p[i].y, 0};
        u[i] = t[i];
        k[i] = c;
    }
}

// The sides and sizes of a rectangle, read in place.
inline float XMinOf(const Rect& r)
{
    return r.m_XMin;
}
inline float YMinOf(const Rect& r)
{
    return r.m_YMin;
}
inline float XMaxOf(const Rect& r)
{
    return r.m_XMin + r.m_Width;
}
inline float YMaxOf(const Rect& r)
{
    return r.m_YMin + r.m_Height;
}
inline float WidthOf(const Rect& r)
{
    return r.m_Width;
}
inline float HeightOf(const Rect& r)
{
    return r.m_Height;
}

inline bool Full(const Verts* verts)
{
    // The count includes vertices that were in the list before this fill began. Callers test it
    // between quads, so a list can end slightly past the limit.
    return verts->size >= UIBasicSprite::kMaxFillVertices;
}

// The next edge of a run of tiles: past the start, else the run would not end.
inline bool Advances(float from, float step)
{
    // In single precision 16777216 + 1 rounds back to 16777216, so a tile one unit wide placed
    // there would repeat forever. A NaN also gives false and ends the run.
    return from + step > from;
}

// SliceEdges and FilledFill use the arrays without a null test, so this has to run before them;
// both the constructor and the filling entry point call it.
void EnsureScratch()
{
    if (UIBasicSprite::mTempPos == nullptr)
        UIBasicSprite::mTempPos = brevix::NewArray<Vector2>(4);
    if (UIBasicSprite::mTempUVs == nullptr)
        UIBasicSprite::mTempUVs = brevix::NewArray<Vector2>(4);
}
} // namespace

void UIBasicSprite::ctor()
{
    // The fields below are written directly and not through the setters, so setting the defaults
    // raises no change calls. With an amount of 1 the default radial direction draws the whole
    // rectangle.
    UIWidget::ctor();
    EnsureScratch();
    mType = UIBasicSpriteType::Simple;
    mFillDirection = UIBasicSpriteFillDirection::Radial360;
    mFillAmount = 1.0f;
    mFlip = UIBasicSpriteFlip::Nothing;
    centerType = leftType = rightType = bottomType = topType = UIBasicSpriteAdvancedType::Sliced;
}

// ---- Properties --------------------------------------------------------------------------------

void UIBasicSprite::set_type(UIBasicSpriteType value)
{
    // Storing the same value again is no change and costs no refresh. The type and the flip report
    // through CallMarkAsChanged, whereas the three fill settings further down only raise mChanged.
    if (mType != value)
    {
        mType = value;
        CallMarkAsChanged();
    }
}

void UIBasicSprite::set_flip(UIBasicSpriteFlip value)
{
    if (mFlip != value)
    {
        mFlip = value;
        CallMarkAsChanged();
    }
}

void UIBasicSprite::set_fillDirection(UIBasicSpriteFillDirection value)
{
    if (mFillDirection != value)
    {
        mFillDirection = value;
        mChanged = true;
    }
}

void UIBasicSprite::set_fillAmount(float value)
{
    // The comparison uses the clamped value, so assigning 1.5 to a sprite already at 1 changes
    // nothing and triggers no refill.
    const float val = OrmelEngine::Mathf::Clamp01(value);
    if (mFillAmount != val)
    {
        mFillAmount = val;
        mChanged = true;
    }
}

void UIBasicSprite::set_invert(bool value)
{
    if (mInvert != value)
    {
        mInvert = value;
        mChanged = true;
    }
}

namespace basicsprite_detail
{
// Rounded up to even; the largest odd value stays (its even neighbour is past 32 bits), as a
// stored border as wide as that may be.
int32_t UpToEven(int32_t n)
{
    // 5 becomes 6, 6 stays 6 and -3 becomes -2. The limit is tested before the addition because
    // overflow of a signed integer is undefined.
    return (n & 1) != 0 && n < INT32_MAX ? n + 1 : n;
}
} // namespace basicsprite_detail

// Returns the left, bottom, right and top edges of what is drawn, relative to the pivot. With a
// width of 200, a pivot offset of 0.5, w = 100 and paddings of 10 left and 5 right, a simple
// sprite spans -100 + 20 = -80 to 100 - 10 = 90.
Vector4 UIBasicSprite::PaddedDrawingDimensions(bool hasImage, float left, float bottom, float right, float top,
                                               int32_t w, int32_t h, Vector4 border)
{
    const Vector2 offset = get_pivotOffset();
    const float width = static_cast<float>(mWidth), height = static_cast<float>(mHeight);
    float x0 = -offset.x * width;
    float y0 = -offset.y * height;
    float x1 = x0 + width;
    float y1 = y0 + height;
    // Tiled drawings skip the padding altogether and cover the whole widget rectangle.
    if (hasImage && mType != UIBasicSpriteType::Tiled)
    {
        float sx = 1.0f, sy = 1.0f;
        // Simple and filled drawings stretch the image over the widget, so their paddings scale by
        // widget size over image size. Sliced and advanced ones keep the paddings at the given
        // size. The test for w and h also keeps the divisions below away from zero.
        if (w > 0 && h > 0 && (mType == UIBasicSpriteType::Simple || mType == UIBasicSpriteType::Filled))
        {
            // An odd image size gets one more unit of padding on the right, and likewise at the
            // top for an odd height, before the scale is applied.
            if ((w & 1) != 0)
                right += 1.0f;
            if ((h & 1) != 0)
                top += 1.0f;
            sx = width / static_cast<float>(w);
            sy = height / static_cast<float>(h);
        }
        // Padding belongs to the image, so it changes sides when the image is mirrored: the -80 to
        // 90 of the example above becomes -90 to 80.
        const bool flipX = mFlip == UIBasicSpriteFlip::Horizontally || mFlip == UIBasicSpriteFlip::Both;
        const bool flipY = mFlip == UIBasicSpriteFlip::Vertically || mFlip == UIBasicSpriteFlip::Both;
        x0 += (flipX ? right : left) * sx;
        x1 -= (flipX ? left : right) * sx;
        y0 += (flipY ? top : bottom) * sy;
        y1 -= (flipY ? bottom : top) * sy;
    }
    // The draw region picks a part of the span but leaves room for both borders. For edges 0 and
    // 100, borders adding up to 20 and a region from 0 to 0.5, the left edge is 0 and the right
    // edge 20 + 80 * 0.5 = 60. Even with both fractions equal, the result is still 20 wide.
    const float fw = border.x + border.z, fh = border.y + border.w;
    const Vector4 d = mDrawRegion;
    auto lerp = [](float a, float b, float t) {
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return a + (b - a) * t;
    };
    return Vector4{lerp(x0, x1 - fw, d.x), lerp(y0, y1 - fh, d.y), lerp(x0 + fw, x1, d.z), lerp(y0 + fh, y1, d.w)};
}

int32_t UIBasicSprite::get_minWidth()
{
    // Only sliced and advanced drawings have borders that must fit; other types take the widget's
    // own minimum.
    const UIBasicSpriteType t = CallGetType();
    if (t != UIBasicSpriteType::Sliced && t != UIBasicSpriteType::Advanced)
        return UIWidget::get_minWidth();
    const Vector4 b = ScaledBorder();
    // Left and right borders are added before rounding. Borders of 10 and 11 at pixel size 1 give
    // 21, raised to 22; with no border the result is 2.
    return std::max(2, basicsprite_detail::UpToEven(OrmelEngine::Mathf::RoundToInt(b.x + b.z)));
}

int32_t UIBasicSprite::get_minHeight()
{
    const UIBasicSpriteType t = CallGetType();
    if (t != UIBasicSpriteType::Sliced && t != UIBasicSpriteType::Advanced)
        return UIWidget::get_minHeight();
    // The same rule as for the width, applied to the bottom border (y) and the top border (w).
    const Vector4 b = ScaledBorder();
    return std::max(2, basicsprite_detail::UpToEven(OrmelEngine::Mathf::RoundToInt(b.y + b.w)));
}

bool UIBasicSprite::get_hasBorder()
{
    // Looks at the border before pixel size is applied, and a side counts as soon as it is not
    // zero, negative values included.
    const Vector4 br = CallGetBorder();
    return br.x != 0.0f || br.y != 0.0f || br.z != 0.0f || br.w != 0.0f;
}

// Gives the texture coordinates for the lower left corner in x and y and for the upper right
// corner in z and w. Mirroring is done here by exchanging the texture's sides while the positions
// stay put, so z can be smaller than x. The outer rectangle must already have been stored by Fill.
Vector4 UIBasicSprite::get_drawingUVs()
{
    const Rect& o = mOuterUV;
    switch (mFlip)
    {
    case UIBasicSpriteFlip::Horizontally:
        return Vector4{XMaxOf(o), YMinOf(o), XMinOf(o), YMaxOf(o)};
    case UIBasicSpriteFlip::Vertically:
        return Vector4{XMinOf(o), YMaxOf(o), XMaxOf(o), YMinOf(o)};
    case UIBasicSpriteFlip::Both:
        return Vector4{XMaxOf(o), YMaxOf(o), XMinOf(o), YMinOf(o)};
    default:
        return Vector4{XMinOf(o), YMinOf(o), XMaxOf(o), YMaxOf(o)};
    }
}

Color32 UIBasicSprite::get_drawingColor()
{
    Color c = mColor;
    // The widget's final alpha replaces the alpha of its own colour instead of being multiplied
    // with it.
    c.a = finalAlpha;
    // Multiplying by an alpha of 1 would change nothing, so opaque sprites skip the overridable
    // call. At alpha 0.5 a red of 0.8 becomes 0.4; this is done on floats, before the colour is
    // reduced to bytes.
    if (c.a != 1.0f && CallPremultipliedAlpha())
    {
        c.r *= c.a;
        c.g *= c.a;
        c.b *= c.a;
    }
    return Color32::op_Implicit(c);
}

// The border as left, bottom, right, top, brought to the scale of the drawing's dimensions. A
// border of 12 at pixel size 0.5 takes up 6 units.
Vector4 UIBasicSprite::ScaledBorder()
{
    const Vector4 br = CallGetBorder();
    const float ps = CallPixelSize();
    return Vector4{br.x * ps, br.y * ps, br.z * ps, br.w * ps};
}

// ---- Simple and sliced -------------------------------------------------------------------------

void UIBasicSprite::Fill(Verts* verts, UVs* uvs, Cols* cols, Rect outer, Rect inner)
{
    EnsureScratch();
    // A fill asks for the drawing's border, colour and dimensions before it appends: the lists'
    // storage is fetched meanwhile (a widget's lists are seldom in the cache when it refills).
    if (verts != nullptr)
        verts->FetchEnd();
    if (uvs != nullptr)
        uvs->FetchEnd();
    if (cols != nullptr)
        cols->FetchEnd();
    // These must be stored before the dispatch, since the fillers take no rectangles as arguments
    // and read the fields. They keep the values of the latest fill.
    mOuterUV = outer;
    mInnerUV = inner;
    switch (CallGetType())
    {
    case UIBasicSpriteType::Simple:
        SimpleFill(verts, uvs, cols);
        break;
    case UIBasicSpriteType::Sliced:
        SlicedFill(verts, uvs, cols);
        break;
    case UIBasicSpriteType::Tiled:
        TiledFill(verts, uvs, cols);
        break;
    case UIBasicSpriteType::Filled:
        FilledFill(verts, uvs, cols);
        break;
    case UIBasicSpriteType::Advanced:
        AdvancedFill(verts, uvs, cols);
        break;
    // A value outside the five types appends nothing, so a new type needs its own case here.
    default:
        break;
    }
}

// Stretches the outer rectangle over the whole drawing as one quad. SlicedFill and AdvancedFill
// also end up here when the sprite has no border.
void UIBasicSprite::SimpleFill(Verts* verts, UVs* uvs, Cols* cols)
{
    const Vector4 v = CallDrawingDimensions();
    const Vector4 u = get_drawingUVs();
    const Color32 c = get_drawingColor();
    Quad(verts, uvs, cols, v.x, v.y, v.z, v.w, u.x, u.y, u.z, u.w, c);
}

// Cuts the drawing into three columns and three rows, giving four edges per axis both as the
// return value and in the scratch arrays; SlicedFill uses the former and AdvancedFill the latter.
// The edges rise in order only while the drawing is at least as large as its two borders on that
// axis.
UIBasicSprite::Slices UIBasicSprite::SliceEdges(Vector4 v, Vector4 b)
{
    const Rect& o = mOuterUV;
    const Rect& i = mInnerUV;
    // One axis: the drawing's two edges, the borders in from them (each border at the side it
    // belongs to, so swapped on a flipped axis), and the texture's outer and inner columns or
    // rows, reversed on a flipped axis.
    auto axis = [](float (&edge)[4], float (&tex)[4], float from, float to, float nearBorder, float farBorder,
                   bool flipped, float outerMin, float outerMax, float innerMin, float innerMax) {
        // For a drawing from 0 to 100 with a near border of 10 and a far border of 20, the edges
        // are 0, 10, 80, 100. Flipped they are 0, 20, 90, 100, and the texture runs from its outer
        // maximum down to its outer minimum.
        edge[0] = from;
        edge[3] = to;
        edge[1] = edge[0] + (flipped ? farBorder : nearBorder);
        edge[2] = edge[3] - (flipped ? nearBorder : farBorder);
        tex[0] = flipped ? outerMax : outerMin;
        tex[1] = flipped ? innerMax : innerMin;
        tex[2] = flipped ? innerMin : innerMax;
        tex[3] = flipped ? outerMin : outerMax;
    };
    Slices s;
    axis(s.x, s.u, v.x, v.z, b.x, b.z, mFlip == UIBasicSpriteFlip::Horizontally || mFlip == UIBasicSpriteFlip::Both,
         XMinOf(o), XMaxOf(o), XMinOf(i), XMaxOf(i));
    axis(s.y, s.v, v.y, v.w, b.y, b.w, mFlip == UIBasicSpriteFlip::Vertically || mFlip == UIBasicSpriteFlip::Both,
         YMinOf(o), YMaxOf(o), YMinOf(i), YMaxOf(i));
    brevix::Array<Vector2>& p = *mTempPos;
    brevix::Array<Vector2>& t = *mTempUVs;
    // Element k pairs column edge k with row edge k. It is not a corner of the drawing, so a piece
    // takes its x values and its y values from different elements.
    for (int k = 0; k < 4; ++k)
    {
        p[k] = Vector2{s.x[k], s.y[k]};
        t[k] = Vector2{s.u[k], s.v[k]};
    }
    return s;
}

void UIBasicSprite::SlicedFill(Verts* verts, UVs* uvs, Cols* cols)
{
    const Vector4 b = ScaledBorder();
    // Without a border the nine pieces would collapse into the middle one, so a single quad is
    // drawn. That quad uses the outer rectangle and ignores centerType.
    if (b.x == 0.0f && b.y == 0.0f && b.z == 0.0f && b.w == 0.0f)
    {
        SimpleFill(verts, uvs, cols);
        return;
    }
    const Color32 c = get_drawingColor();
    // The slices as the values worked out, not read back from the scratch arrays just written,
    // and the room for every quad made at once: the lists' stores may alias anything, so quads
    // appended one by one reread the slices, each list's count and storage and the colour after
    // every quad. The lists end as nine appends of a quad leave them.
    const Slices slices = SliceEdges(CallDrawingDimensions(), b);
    const float* px = slices.x;
    const float* py = slices.y;
    const float* tu = slices.u;
    const float* tv = slices.v;
    // Only an invisible centre matters in this mode; any other centerType is drawn stretched, and
    // the four side types are not consulted.
    const bool hollow = centerType == UIBasicSpriteAdvancedType::Invisible;
    const int32_t vertices = (hollow ? 8 : 9) * 4;
    // The overridable calls for border, colour and dimensions have all been made by now. Nothing
    // may append to the lists while these pointers are in use, since growing a list can move its
    // storage.
    Vector3* v = verts->Extend(vertices);
    Vector2* u = uvs->Extend(vertices);
    Color32* k = cols->Extend(vertices);
    for (int x = 0; x < 3; ++x)
    {
        const int x2 = x + 1;
        for (int y = 0; y < 3; ++y)
        {
            // This skip has to agree with the count above: with a hollow centre there is room for
            // 8 quads, or 32 vertices, and the pointers advance only for quads that are written.
            if (hollow && x == 1 && y == 1)
                continue;
            const int y2 = y + 1;
            v[0] = Vector3{px[x], py[y], 0};
            v[1] = Vector3{px[x], py[y2], 0};
            v[2] = Vector3{px[x2], py[y2], 0};
            v[3] = Vector3{px[x2], py[y], 0};
            u[0] = Vector2{tu[x], tv[y]};
            u[1] = Vector2{tu[x], tv[y2]};
            u[2] = Vector2{tu[x2], tv[y2]};
            u[3] = Vector2{tu[x2], tv[y]};
            k[0] = c;
            k[1] = c;
            k[2] = c;
            k[3] = c;
            v += 4;
            u += 4;
            k += 4;
        }
    }
}

// ---- Tiled -------------------------------------------------------------------------------------

void UIBasicSprite::TiledFill(Verts* verts, UVs* uvs, Cols* cols)
{
    // The size of a tile comes from the texture's size in pixels, so nothing can be drawn without
    // a texture.
    OrmelEngine::Texture* tex = CallGetMainTexture();
    if (!OrmelEngine::Object::op_Implicit(tex))
        return;
    const float ps = CallPixelSize();
    // The inner rectangle is a fraction of the texture: 0.25 of a texture 256 pixels wide at pixel
    // size 1 makes a tile 64 units wide.
    const Vector2 size{WidthOf(mInnerUV) * static_cast<float>(tex->get_width()) * ps,
                       HeightOf(mInnerUV) * static_cast<float>(tex->get_height()) * ps};
    // Tiles under 2 units on either side draw nothing, which bounds the number of quads for a
    // given area. Writing the test as a negated comparison also turns away NaN.
    if (!(size.x >= 2.0f) || !(size.y >= 2.0f))
        return;
    const Color32 c = get_drawingColor();
    const Vector4 v = CallDrawingDimensions();
    const bool flipX = mFlip == UIBasicSpriteFlip::Horizontally || mFlip == UIBasicSpriteFlip::Both;
    const bool flipY = mFlip == UIBasicSpriteFlip::Vertically || mFlip == UIBasicSpriteFlip::Both;
    // Mirroring reverses the texture within each tile. The tiles themselves are still laid from
    // the left and bottom edges, so a partial tile falls at the right or top even when flipped.
    const float tu0 = flipX ? XMaxOf(mInnerUV) : XMinOf(mInnerUV);
    const float tu1 = flipX ? XMinOf(mInnerUV) : XMaxOf(mInnerUV);
    const float tv0 = flipY ? YMaxOf(mInnerUV) : YMinOf(mInnerUV);
    const float tv1 = flipY ? YMinOf(mInnerUV) : YMaxOf(mInnerUV);
    // With an empty or NaN width the rows below would be stepped through without adding a quad, so
    // it ends here.
    if (!(v.x < v.z))
        return;
    for (float y0 = v.y; y0 < v.w; y0 += size.y)
    {
        float y1 = y0 + size.y;
        float t1 = tv1;
        // The top row is cut to the drawing, and its texture is cut by the same share so the
        // pattern is not squeezed.
        if (y1 > v.w)
        {
            t1 = SpriteLerp01(tv0, tv1, (v.w - y0) / size.y);
            y1 = v.w;
        }
        for (float x0 = v.x; x0 < v.z; x0 += size.x)
        {
            float x1 = x0 + size.x;
            float s1 = tu1;
            // For a drawing 150 wide and tiles of 64, the third tile starts at 128 and has 22
            // units left. It therefore shows 22 / 64 = 0.34375 of the texture's width and ends at
            // exactly 150.
            if (x1 > v.z)
            {
                s1 = SpriteLerp01(tu0, tu1, (v.z - x0) / size.x);
                x1 = v.z;
            }
            Quad(verts, uvs, cols, x0, y0, x1, y1, tu0, tv0, s1, t1, c);
            // Either condition ends the whole fill, not just this row; what has been appended so
            // far stays in the lists.
            if (Full(verts) || !Advances(x0, size.x))
                return;
        }
        if (!Advances(y0, size.y))
            return;
    }
}

// ---- Filled ------------------------------------------------------------------------------------

void UIBasicSprite::FilledFill(Verts* verts, UVs* uvs, Cols* cols)
{
    // Amounts below a thousandth draw nothing, and the negated comparison catches NaN as well.
    if (!(mFillAmount >= 0.001f))
        return;
    const float a = mFillAmount;
    Vector4 v = CallDrawingDimensions();
    Vector4 u = get_drawingUVs();
    const Color32 c = get_drawingColor();

    if (mFillDirection == UIBasicSpriteFillDirection::Horizontal)
    {
        // Position and texture are cut by the same share, so the image is revealed and not
        // squashed. At an amount of 0.25 a drawing from 0 to 200 keeps 0 to 50, or 150 to 200 when
        // inverted. On a mirrored sprite f is negative and the same sums still hold.
        const float f = (u.z - u.x) * a;
        if (mInvert)
        {
            v.x = v.z - (v.z - v.x) * a;
            u.x = u.z - f;
        }
        else
        {
            v.z = v.x + (v.z - v.x) * a;
            u.z = u.x + f;
        }
    }
    else if (mFillDirection == UIBasicSpriteFillDirection::Vertical)
    {
        // The upright version of the cut above: it grows from the bottom edge, or from the top
        // edge when inverted.
        const float f = (u.w - u.y) * a;
        if (mInvert)
        {
            v.y = v.w - (v.w - v.y) * a;
            u.y = u.w - f;
        }
        else
        {
            v.w = v.y + (v.w - v.y) * a;
            u.w = u.y + f;
        }
    }

    // These refer to the shared arrays themselves, so the corners that RadialCut moves are the
    // ones CornerQuad then appends.
    brevix::Array<Vector2>& p = *mTempPos;
    brevix::Array<Vector2>& t = *mTempUVs;
    // Lower left is corner 0, followed by upper left, upper right and lower right. RadialCut's
    // corner argument counts the same way, so this order must not change.
    p[0] = Vector2{v.x, v.y};
    p[1] = Vector2{v.x, v.w};
    p[2] = Vector2{v.z, v.w};
    p[3] = Vector2{v.z, v.y};
    t[0] = Vector2{u.x, u.y};
    t[1] = Vector2{u.x, u.w};
    t[2] = Vector2{u.z, u.w};
    t[3] = Vector2{u.z, u.y};

    const bool radial = mFillDirection == UIBasicSpriteFillDirection::Radial90 ||
                        mFillDirection == UIBasicSpriteFillDirection::Radial180 ||
                        mFillDirection == UIBasicSpriteFillDirection::Radial360;
    // Horizontal and vertical fills are already cut to size and need just their one quad. A
    // complete radial fill is the plain rectangle and takes the same way out.
    if (a >= 1.0f || !radial)
    {
        CornerQuad(verts, uvs, cols, p, t, c);
        return;
    }

    if (mFillDirection == UIBasicSpriteFillDirection::Radial90)
    {
        // The sweep turns about the lower left corner. It starts at the bottom edge and runs
        // anticlockwise, or starts at the left edge and runs clockwise when inverted.
        if (RadialCut(mTempPos, mTempUVs, a, mInvert, 0))
            CornerQuad(verts, uvs, cols, p, t, c);
        return;
    }

    // One half or one quarter of the rectangle at a time.
    auto place = [&](float fx0, float fx1, float fy0, float fy1) {
        // Writes all four corners again from v and u, which is needed before each cut because
        // RadialCut changes the arrays in place. The arguments are fractions of the full
        // rectangle.
        p[0].x = p[1].x = SpriteLerp01(v.x, v.z, fx0);
        p[2].x = p[3].x = SpriteLerp01(v.x, v.z, fx1);
        p[0].y = p[3].y = SpriteLerp01(v.y, v.w, fy0);
        p[1].y = p[2].y = SpriteLerp01(v.y, v.w, fy1);
        t[0].x = t[1].x = SpriteLerp01(u.x, u.z, fx0);
        t[2].x = t[3].x = SpriteLerp01(u.x, u.z, fx1);
        t[0].y = t[3].y = SpriteLerp01(u.y, u.w, fy0);
        t[1].y = t[2].y = SpriteLerp01(u.y, u.w, fy1);
    };

    if (mFillDirection == UIBasicSpriteFillDirection::Radial180)
    {
        // Both halves turn about the middle of the bottom edge, which is corner 3 of the left half
        // and corner 0 of the right half.
        for (int side = 0; side < 2; ++side)
        {
            place(side == 0 ? 0.0f : 0.5f, side == 0 ? 0.5f : 1.0f, 0.0f, 1.0f);
            // Each half takes its share of a doubled amount. At 0.75 the left half gets 1.5, held
            // to 1, and the right half gets 0.5, so the sweep runs clockwise from the left.
            // Inverted, the right half fills first and the sweep runs anticlockwise.
            const float val = mInvert ? a * 2.0f - static_cast<float>(1 - side) : a * 2.0f - static_cast<float>(side);
            if (RadialCut(mTempPos, mTempUVs, SpriteClamp01(val), !mInvert, (side + 3) % 4))
                CornerQuad(verts, uvs, cols, p, t, c);
        }
        return;
    }

    // The quarters are taken as lower left, upper left, upper right and lower right. The corner
    // picked for each is the one touching the centre of the rectangle, about which the sweep
    // turns.
    for (int quarter = 0; quarter < 4; ++quarter)
    {
        const bool right = quarter >= 2;
        const bool upper = quarter == 1 || quarter == 2;
        place(right ? 0.5f : 0.0f, right ? 1.0f : 0.5f, upper ? 0.5f : 0.0f, upper ? 1.0f : 0.5f);
        const int corner = (quarter + 2) % 4;
        // At an amount of 0.6 the quadrupled amount is 2.4: upper left and lower left are full,
        // lower right gets 0.4 and upper right nothing. The sweep thus runs anticlockwise from the
        // top. Inverted, it starts with the upper right and runs clockwise.
        const float val =
            mInvert ? a * 4.0f - static_cast<float>(corner) : a * 4.0f - static_cast<float>(3 - corner);
        if (RadialCut(mTempPos, mTempUVs, SpriteClamp01(val), mInvert, corner))
            CornerQuad(verts, uvs, cols, p, t, c);
    }
}

// Cuts one rectangle to the share swept about the given corner, changing both arrays in place.
// False means there is nothing to draw and the arrays are untouched; true means they hold the quad
// to append.
bool UIBasicSprite::RadialCut(brevix::Array<Vector2>* xy, brevix::Array<Vector2>* uv, float fill, bool invert,
                              int32_t corner)
{
    if (!(fill >= 0.001f))
        return false;
    // The angle is measured from the level side, but at odd corners an anticlockwise sweep begins
    // at the upright side. Swapping the flag there keeps the turning direction the same for all
    // four corners.
    if ((corner & 1) == 1)
        invert = !invert;
    // A full sweep leaves the corners as they are. With the flag set, a fill of 1 goes on with an
    // angle of 0, and the cut then moves no corner either.
    if (!invert && fill > 0.999f)
        return true;
    float angle = SpriteClamp01(fill);
    if (invert)
        angle = 1.0f - angle;
    // Scales the share to a quarter turn in radians, so a fill of 0.5 means 45 degrees.
    angle *= 1.5707964f;
    const float cos = std::cos(angle);
    const float sin = std::sin(angle);
    // The same cosine and sine cut both arrays, which keeps texture and position in step. They act
    // as fractions of the sides, so at 0.5 the cut runs to the opposite corner even when the
    // rectangle is not square.
    RadialCut(xy, cos, sin, invert, corner);
    RadialCut(uv, cos, sin, invert, corner);
    return true;
}

void UIBasicSprite::RadialCut(brevix::Array<Vector2>* xy, float cos, float sin, bool invert, int32_t corner)
{
    brevix::Array<Vector2>& p = *brevix::NotNull(xy);
    // Brings negative or large corner numbers into 0 to 3, for example -1 to 3. i0 is the corner
    // being turned about, i2 the one opposite, and i1 and i3 its neighbours.
    const int i0 = ((corner % 4) + 4) % 4;
    const int i1 = (i0 + 1) % 4;
    const int i2 = (i0 + 2) % 4;
    const int i3 = (i0 + 3) % 4;
    if ((corner & 1) == 1)
    {
        // Dividing by the larger of the two stretches the ray until it meets a far side of the
        // rectangle. At 22.5 degrees cosine and sine become 1 and about 0.414, so the ray leaves
        // through an upright side at 0.414 of the height.
        if (sin > cos)
        {
            cos /= sin;
            sin = 1.0f;
            if (invert)
            {
                p[i1].x = SpriteLerp01(p[i0].x, p[i2].x, cos);
                p[i2].x = p[i1].x;
            }
        }
        else if (cos > sin)
        {
            sin /= cos;
            cos = 1.0f;
            if (!invert)
            {
                p[i2].y = SpriteLerp01(p[i0].y, p[i2].y, sin);
                p[i3].y = p[i2].y;
            }
        }
        else
        {
            cos = 1.0f;
            sin = 1.0f;
        }
        // This step reads the coordinate of the opposite corner that the step above left alone;
        // that step moves y when not inverted and x when inverted. Making both use the same axis
        // would cut from a corner already moved.
        if (!invert)
            p[i3].x = SpriteLerp01(p[i0].x, p[i2].x, cos);
        else
            p[i1].y = SpriteLerp01(p[i0].y, p[i2].y, sin);
    }
    else
    {
        // For corner 0 at a fill of 0.25, corners 1 and 2 both land on the right side at 0.414 of
        // the height. The quad becomes the triangle between the bottom edge and the ray.
        if (cos > sin)
        {
            sin /= cos;
            cos = 1.0f;
            if (!invert)
            {
                p[i1].y = SpriteLerp01(p[i0].y, p[i2].y, sin);
                p[i2].y = p[i1].y;
            }
        }
        else if (sin > cos)
        {
            cos /= sin;
            sin = 1.0f;
            if (invert)
            {
                p[i2].x = SpriteLerp01(p[i0].x, p[i2].x, cos);
                p[i3].x = p[i2].x;
            }
        }
        else
        {
            // The ray meets the opposite corner exactly, so neither far side needs shortening. The
            // last step then moves one neighbour onto that corner and leaves half the rectangle.
            cos = 1.0f;
            sin = 1.0f;
        }
        if (invert)
            p[i3].y = SpriteLerp01(p[i0].y, p[i2].y, sin);
        else
            p[i1].x = SpriteLerp01(p[i0].x, p[i2].x, cos);
    }
}

// Takes the two x values before the two y values, unlike Quad, which takes whole corners; the
// texture coordinates follow the same pairing.
void UIBasicSprite::Fill(Verts* verts, UVs* uvs, Cols* cols, float v0x, float v1x, float v0y, float v1y, float u0x,
                         float u1x, float u0y, float u1y, Color col)
{
    Quad(verts, uvs, cols, v0x, v0y, v1x, v1y, u0x, u0y, u1x, u1y, Color32::op_Implicit(col));
}

// ---- Advanced ----------------------------------------------------------------------------------

void UIBasicSprite::AdvancedFill(Verts* verts, UVs* uvs, Cols* cols)
{
    // The texture is needed for the tile size, and this test comes before anything else, so
    // without a texture not even the untiled pieces are drawn.
    OrmelEngine::Texture* tex = CallGetMainTexture();
    if (!OrmelEngine::Object::op_Implicit(tex))
        return;
    const Vector4 b = ScaledBorder();
    if (b.x == 0.0f && b.y == 0.0f && b.z == 0.0f && b.w == 0.0f)
    {
        SimpleFill(verts, uvs, cols);
        return;
    }
    // The colour already carries the final alpha and any premultiplication; it is widened to
    // floats only because the static Fill takes that form and converts it back for each quad.
    const Color c = Color32::op_Implicit(get_drawingColor());
    const Vector4 v = CallDrawingDimensions();
    const float ps = CallPixelSize();
    Vector2 tile{WidthOf(mInnerUV) * static_cast<float>(tex->get_width()) * ps,
                 HeightOf(mInnerUV) * static_cast<float>(tex->get_height()) * ps};
    // Small tiles are raised to one unit here, where TiledFill would draw nothing. The negated
    // comparison turns NaN into 1 too, so the loops below get a usable step.
    if (!(tile.x >= 1.0f))
        tile.x = 1.0f;
    if (!(tile.y >= 1.0f))
        tile.y = 1.0f;
    // The edges are read from the shared arrays from here on. The overridable calls come earlier,
    // because another sprite filled in between would overwrite the arrays.
    SliceEdges(v, b);
    const brevix::Array<Vector2>& p = *mTempPos;
    const brevix::Array<Vector2>& t = *mTempUVs;

    // Pieces go column by column from the left, each from bottom to top. The four corner pieces
    // have no type of their own and are drawn stretched to their border size.
    for (int x = 0; x < 3; ++x)
    {
        const int x2 = x + 1;
        for (int y = 0; y < 3; ++y)
        {
            const int y2 = y + 1;
            // The limit is tested again before each piece, because the stretched pieces append
            // their quad without a test of their own.
            if (Full(verts))
                return;
            if (x == 1 && y == 1)
            {
                // An invisible centre matches neither branch and adds nothing, which leaves a
                // frame.
                if (centerType == UIBasicSpriteAdvancedType::Tiled)
                {
                    const float startX = p[x].x, endX = p[x2].x, startY = p[y].y, endY = p[y2].y;
                    const float textureStartX = t[x].x, textureStartY = t[y].y;
                    for (float tileStartY = startY; tileStartY < endY; tileStartY += tile.y)
                    {
                        float textureEndY = t[y2].y;
                        float tileEndY = tileStartY + tile.y;
                        if (tileEndY > endY)
                        {
                            // A row with 10 units left of a 40 unit tile shows the first quarter
                            // of the texture's height between the two inner edges.
                            textureEndY = SpriteLerp01(textureStartY, textureEndY, (endY - tileStartY) / tile.y);
                            tileEndY = endY;
                        }
                        for (float tileStartX = startX; tileStartX < endX; tileStartX += tile.x)
                        {
                            float textureEndX = t[x2].x;
                            float tileEndX = tileStartX + tile.x;
                            if (tileEndX > endX)
                            {
                                textureEndX = SpriteLerp01(textureStartX, textureEndX, (endX - tileStartX) / tile.x);
                                tileEndX = endX;
                            }
                            Fill(verts, uvs, cols, tileStartX, tileEndX, tileStartY, tileEndY, textureStartX, textureEndX,
                                 textureStartY, textureEndY, c);
                            // Returning from here also drops the top middle piece and the whole
                            // right column, which come later in the order.
                            if (Full(verts) || !Advances(tileStartX, tile.x))
                                return;
                        }
                        if (!Advances(tileStartY, tile.y))
                            return;
                    }
                }
                else if (centerType == UIBasicSpriteAdvancedType::Sliced)
                    Fill(verts, uvs, cols, p[x].x, p[x2].x, p[y].y, p[y2].y, t[x].x, t[x2].x, t[y].y, t[y2].y, c);
            }
            else if (x == 1)
            {
                // The bottom and top pieces repeat along x only; their height is the border's,
                // with the texture's border strip stretched over it.
                const UIBasicSpriteAdvancedType kind = y == 0 ? bottomType : (y == 2 ? topType : centerType);
                if (kind == UIBasicSpriteAdvancedType::Tiled)
                {
                    const float startX = p[x].x, endX = p[x2].x;
                    const float textureStartX = t[x].x;
                    for (float tileStartX = startX; tileStartX < endX; tileStartX += tile.x)
                    {
                        float textureEndX = t[x2].x;
                        float tileEndX = tileStartX + tile.x;
                        if (tileEndX > endX)
                        {
                            textureEndX = SpriteLerp01(textureStartX, textureEndX, (endX - tileStartX) / tile.x);
                            tileEndX = endX;
                        }
                        Fill(verts, uvs, cols, tileStartX, tileEndX, p[y].y, p[y2].y, textureStartX, textureEndX, t[y].y,
                             t[y2].y, c);
                        if (Full(verts) || !Advances(tileStartX, tile.x))
                            return;
                    }
                }
                else if (kind == UIBasicSpriteAdvancedType::Sliced)
                    Fill(verts, uvs, cols, p[x].x, p[x2].x, p[y].y, p[y2].y, t[x].x, t[x2].x, t[y].y, t[y2].y, c);
            }
            else if (y == 1)
            {
                // The left and right pieces repeat along y only, from the lower inner edge
                // upwards, and keep the full width of their border.
                const UIBasicSpriteAdvancedType kind = x == 0 ? leftType : rightType;
                if (kind == UIBasicSpriteAdvancedType::Tiled)
                {
                    const float startY = p[y].y, endY = p[y2].y;
                    const float textureStartY = t[y].y;
                    for (float tileStartY = startY; tileStartY < endY; tileStartY += tile.y)
                    {
                        float textureEndY = t[y2].y;
                        float tileEndY = tileStartY + tile.y;
                        if (tileEndY > endY)
                        {
                            textureEndY = SpriteLerp01(textureStartY, textureEndY, (endY - tileStartY) / tile.y);
                            tileEndY = endY;
                        }
                        Fill(verts, uvs, cols, p[x].x, p[x2].x, tileStartY, tileEndY, t[x].x, t[x2].x, textureStartY,
                             textureEndY, c);
                        if (Full(verts) || !Advances(tileStartY, tile.y))
                            return;
                    }
                }
                else if (kind == UIBasicSpriteAdvancedType::Sliced)
                    Fill(verts, uvs, cols, p[x].x, p[x2].x, p[y].y, p[y2].y, t[x].x, t[x2].x, t[y].y, t[y2].y, c);
            }
            else
                Fill(verts, uvs, cols, p[x].x, p[x2].x, p[y].y, p[y2].y, t[x].x, t[x2].x, t[y].y, t[y2].y, c);
        }
    }
}

// ---- Virtual dispatch --------------------------------------------------------------------------

UIBasicSpriteType UIBasicSprite::CallGetType()
{
    // Runs the most derived get_type, so a derived class can replace it. The name and the argument
    // count given here must match the registration below. Code in this class that needs an
    // overridable value should use these wrappers, as a direct call would miss the override.
    return brevix::CallOverride<UIBasicSpriteType>(this, BREVIX_METHOD(UIBasicSprite, "get_type", 0));
}

bool UIBasicSprite::CallPremultipliedAlpha()
{
    return brevix::CallOverride<bool>(this, BREVIX_METHOD(UIBasicSprite, "get_premultipliedAlpha", 0));
}

float UIBasicSprite::CallPixelSize()
{
    // The result scales both borders and tile sizes, so an override changes SliceEdges and the two
    // tiling fillers alike.
    return brevix::CallOverride<float>(this, BREVIX_METHOD(UIBasicSprite, "get_pixelSize", 0));
}

BREVIX_DEFINE_CLASS(UIBasicSprite, UIWidget, kGameImage, "", "UIBasicSprite", brevix::kTypePublic | brevix::kTypeAbstract)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    // Marks a field as stored and attaches the attribute that hides it in the inspector. The field
    // itself keeps the access it was added with.
    auto storedHidden = [](Field& field) {
        StoredField(field).customAttributes.push_back(
            CustomAttribute{OrmelEngine::HideInInspector::StaticClass(), {}, {}, {}, {}});
    };
    storedHidden(d.AddField("mType", &UIBasicSprite::mType, kFieldFamily));
    storedHidden(d.AddField("mFillDirection", &UIBasicSprite::mFillDirection, kFieldFamily));
    storedHidden(d.AddField("mFillAmount", &UIBasicSprite::mFillAmount, kFieldFamily));
    storedHidden(d.AddField("mInvert", &UIBasicSprite::mInvert, kFieldFamily));
    storedHidden(d.AddField("mFlip", &UIBasicSprite::mFlip, kFieldFamily));
    // The two rectangles are left out of serialization, since each fill stores them afresh before
    // reading them.
    d.AddField("mInnerUV", &UIBasicSprite::mInnerUV, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mOuterUV", &UIBasicSprite::mOuterUV, kFieldPrivate | kFieldNotSerialized);
    d.AddField("centerType", &UIBasicSprite::centerType);
    d.AddField("leftType", &UIBasicSprite::leftType);
    d.AddField("rightType", &UIBasicSprite::rightType);
    d.AddField("bottomType", &UIBasicSprite::bottomType);
    d.AddField("topType", &UIBasicSprite::topType);
    d.AddStaticField("mTempPos", &UIBasicSprite::mTempPos, kFieldFamily);
    d.AddStaticField("mTempUVs", &UIBasicSprite::mTempUVs, kFieldFamily);
    d.AddCtor<&UIBasicSprite::ctor>(kMethodFamily);

    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    // The new-slot flag starts a virtual method at this class. kOverride lacks it, so get_minWidth
    // and get_minHeight take over the slots inherited from UIWidget.
    constexpr uint32_t kNewVirtual = kMethodPublic | kMethodVirtual | kMethodNewSlot | kMethodSpecialName;
    constexpr uint32_t kOverride = kMethodPublic | kMethodVirtual | kMethodSpecialName;
    constexpr uint32_t kSliceArgs = kMethodPrivate;
    d.AddMethod<&UIBasicSprite::get_type>("get_type", kNewVirtual);
    d.AddMethod<&UIBasicSprite::set_type>("set_type", kNewVirtual, {"value"});
    d.AddMethod<&UIBasicSprite::get_flip>("get_flip", kProperty);
    d.AddMethod<&UIBasicSprite::set_flip>("set_flip", kProperty, {"value"});
    d.AddMethod<&UIBasicSprite::get_fillDirection>("get_fillDirection", kProperty);
    d.AddMethod<&UIBasicSprite::set_fillDirection>("set_fillDirection", kProperty, {"value"});
    d.AddMethod<&UIBasicSprite::get_fillAmount>("get_fillAmount", kProperty);
    d.AddMethod<&UIBasicSprite::set_fillAmount>("set_fillAmount", kProperty, {"value"});
    d.AddMethod<&UIBasicSprite::get_invert>("get_invert", kProperty);
    d.AddMethod<&UIBasicSprite::set_invert>("set_invert", kProperty, {"value"});
    d.AddMethod<&UIBasicSprite::get_minWidth>("get_minWidth", kOverride);
    d.AddMethod<&UIBasicSprite::get_minHeight>("get_minHeight", kOverride);
    d.AddMethod<&UIBasicSprite::get_hasBorder>("get_hasBorder", kProperty);
    d.AddMethod<&UIBasicSprite::get_premultipliedAlpha>("get_premultipliedAlpha", kNewVirtual);
    d.AddMethod<&UIBasicSprite::get_pixelSize>("get_pixelSize", kNewVirtual);
    d.AddMethod<&UIBasicSprite::get_drawingUVs>("get_drawingUVs", kMethodPrivate | kMethodSpecialName);
    d.AddMethod<&UIBasicSprite::get_drawingColor>("get_drawingColor", kMethodPrivate | kMethodSpecialName);
    using FillQuad = void (UIBasicSprite::*)(Verts*, UVs*, Cols*, Rect, Rect);
    // Fill and RadialCut each have two overloads, so a cast to the exact signature has to choose
    // the one being registered. Changing a parameter type means changing the matching alias as
    // well.
    d.AddMethod<static_cast<FillQuad>(&UIBasicSprite::Fill)>("Fill", kMethodFamily,
                                                             {"verts", "uvs", "cols", "outer", "inner"});
    d.AddMethod<&UIBasicSprite::SimpleFill>("SimpleFill", kSliceArgs, {"verts", "uvs", "cols"});
    d.AddMethod<&UIBasicSprite::SlicedFill>("SlicedFill", kSliceArgs, {"verts", "uvs", "cols"});
    d.AddMethod<&UIBasicSprite::TiledFill>("TiledFill", kSliceArgs, {"verts", "uvs", "cols"});
    d.AddMethod<&UIBasicSprite::FilledFill>("FilledFill", kSliceArgs, {"verts", "uvs", "cols"});
    d.AddMethod<&UIBasicSprite::AdvancedFill>("AdvancedFill", kSliceArgs, {"verts", "uvs", "cols"});
    using CutBoth = bool (*)(Array<Vector2>*, Array<Vector2>*, float, bool, int32_t);
    using CutOne = void (*)(Array<Vector2>*, float, float, bool, int32_t);
    d.AddMethod<static_cast<CutBoth>(&UIBasicSprite::RadialCut)>("RadialCut", kMethodPrivate | kMethodStatic,
                                                                 {"xy", "uv", "fill", "invert", "corner"});
    d.AddMethod<static_cast<CutOne>(&UIBasicSprite::RadialCut)>("RadialCut", kMethodPrivate | kMethodStatic,
                                                                {"xy", "cos", "sin", "invert", "corner"});
    using FillOne = void (*)(Verts*, UVs*, Cols*, float, float, float, float, float, float, float, float, Color);
    d.AddMethod<static_cast<FillOne>(&UIBasicSprite::Fill)>(
        "Fill", kMethodPrivate | kMethodStatic,
        {"verts", "uvs", "cols", "v0x", "v1x", "v0y", "v1y", "u0x", "u1x", "u0y", "u1y", "col"});
}
} // namespace Game

// The plus sign in the registered name marks the enum as nested in UIBasicSprite, although in C++
// it stands on its own.
BREVIX_DEFINE_ENUM(Game::UIBasicSpriteType, Game::kGameImage, "", "UIBasicSprite+Type")
{
    BREVIX_ENUM_VALUE(Game::UIBasicSpriteType, Simple);
    BREVIX_ENUM_VALUE(Game::UIBasicSpriteType, Sliced);
    BREVIX_ENUM_VALUE(Game::UIBasicSpriteType, Tiled);
    BREVIX_ENUM_VALUE(Game::UIBasicSpriteType, Filled);
    BREVIX_ENUM_VALUE(Game::UIBasicSpriteType, Advanced);
}

// FilledFill names the three radial values one by one. A direction added here without being
// handled there would be drawn as the complete rectangle, whatever the amount.
BREVIX_DEFINE_ENUM(Game::UIBasicSpriteFillDirection, Game::kGameImage, "", "UIBasicSprite+FillDirection")
{
    BREVIX_ENUM_VALUE(Game::UIBasicSpriteFillDirection, Horizontal);
    BREVIX_ENUM_VALUE(Game::UIBasicSpriteFillDirection, Vertical);
    BREVIX_ENUM_VALUE(Game::UIBasicSpriteFillDirection, Radial90);
    BREVIX_ENUM_VALUE(Game::UIBasicSpriteFillDirection, Radial180);
    BREVIX_ENUM_VALUE(Game::UIBasicSpriteFillDirection, Radial360);
}

// AdvancedFill applies these to the centre and each side separately, while SlicedFill only asks
// whether the centre is Invisible.
BREVIX_DEFINE_ENUM(Game::UIBasicSpriteAdvancedType, Game::kGameImage, "", "UIBasicSprite+AdvancedType")
{
    BREVIX_ENUM_VALUE(Game::UIBasicSpriteAdvancedType, Invisible);
    BREVIX_ENUM_VALUE(Game::UIBasicSpriteAdvancedType, Sliced);
    BREVIX_ENUM_VALUE(Game::UIBasicSpriteAdvancedType, Tiled);
}

// The code compares with Both explicitly next to each single direction and does not test bits, so
// these are separate choices and not flags to be combined.
BREVIX_DEFINE_ENUM(Game::UIBasicSpriteFlip, Game::kGameImage, "", "UIBasicSprite+Flip")
{
    BREVIX_ENUM_VALUE(Game::UIBasicSpriteFlip, Nothing);
    BREVIX_ENUM_VALUE(Game::UIBasicSpriteFlip, Horizontally);
    BREVIX_ENUM_VALUE(Game::UIBasicSpriteFlip, Vertically);
    BREVIX_ENUM_VALUE(Game::UIBasicSpriteFlip, Both);
}
