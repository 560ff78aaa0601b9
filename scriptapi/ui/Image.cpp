/*
 * Turns a sprite into the vertices of a UI image, and answers layout and hit-test questions about
 * it. Setters store a value and mark the graphic dirty; on a rebuild OnFillVBO gathers the
 * sprite's and canvas's values once into a MeshSource and passes it to the simple, sliced, tiled
 * or filled builder. Radial fills work in the static arrays s_Xy and s_Uv, which the static
 * constructor allocates and every image shares, so meshes must be built one at a time. Hit tests
 * go the other way, mapping a screen point back to a texel and comparing its alpha with a
 * threshold.
 */
#include "scriptapi/ui/Image.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "Runtime/Math/TemplateQuads.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/OrmelException.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Graphics/RectTransformUtility.h"
#include "scriptapi/Math/Mathf.h"
#include "scriptapi/ui/LayoutRebuilder.h"
#include "scriptapi/ui/SetPropertyUtility.h"

namespace OrmelEngine::UI
{
namespace imagefile
{
using Sprites::DataUtility;

// The two halves go around the exception's message, and the space at their inner ends keeps the
// sentences apart.
const char kUnreadableStart[] = "Using clickAlphaThreshold lower than 1 on Image whose sprite texture cannot be read. ";
const char kUnreadableEnd[] = " Also make sure to disable sprite packing for this sprite.";

float Component(Vector4 v, int i)
{
    // Borders are stored as left, bottom, right, top, so i and i + 2 are the two sides of one
    // axis; MapCoordinate relies on that pairing. Any index outside 0 to 2 reads w.
    return i == 0 ? v.x : (i == 1 ? v.y : (i == 2 ? v.z : v.w));
}
float& Component(Vector2& v, int i)
{
    // Returns a reference so that a caller can change the chosen axis in place.
    return i == 0 ? v.x : v.y;
}

// Four floats in one register: divided at once, each lane is the quotient a division on its own
// gives.
using FloatLanes = float __attribute__((vector_size(16)));
// The memcpy calls below copy whole registers to and from vectors, so a difference in size would
// read or write past one of them.
static_assert(sizeof(FloatLanes) == sizeof(Vector4), "a Vector4 in one register");

inline Vector4 Divided(const Vector4& v, float d)
{
    FloatLanes lanes;
    std::memcpy(&lanes, &v, sizeof(lanes));
    // The divisor is repeated in each lane. It is not tested: a zero gives infinities or NaN, as
    // in ordinary float division.
    const FloatLanes by = {d, d, d, d};
    lanes = lanes / by;
    Vector4 quotient;
    std::memcpy(&quotient, &lanes, sizeof(quotient));
    return quotient;
}

// Whether any border is there: the squared length above 0, which its terms (none negative)
// give in any order.
inline bool AnyBorder(const Vector4& b)
{
    return b.x * b.x + b.y * b.y + b.z * b.z + b.w * b.w > 0.0f;
}

// Borders that together exceed the rectangle's width (height) shrink in proportion to fit.
inline Vector4 AdjustedBorders(Vector4 border, float width, float height)
{
    // Borders of 30 and 10 in a width of 20 add up to 40, so both are scaled by 0.5 to 15 and 5
    // and meet without overlapping. The test for a zero sum prevents a division by zero when the
    // size is negative and there are no borders.
    auto adjust = [](float& first, float& second, float size) {
        const float combined = first + second;
        if (size < combined && combined != 0.0f)
        {
            const float scale = size / combined;
            first *= scale;
            second *= scale;
        }
    };
    adjust(border.x, border.z, width);
    adjust(border.y, border.w, height);
    return border;
}

// A sliced mesh's corner lines: column edges xs with their texture coordinates us, row edges
// ys with vs. Each is made in a register and stored whole: the quads' writer reads them whole,
// and a read of four narrow stores would wait for them to reach the cache.
struct SliceTable
{
    FloatLanes xs, ys, us, vs;
};

// The corners of the columns and rows, positions and texture coordinates: the columns at the
// padding, the left border, the right border and the padding on the right (x on), the rows the
// same from the bottom (y on); the outer and inner coordinates in the same order. Worked out in
// registers from whole pieces, each lane the same operations as written out one by one.
inline void MakeSliceTable(SliceTable& table, const Vector4& border, const Vector4& pad, const Rect& rect,
                           const Vector4& outer, const Vector4& inner)
{
    FloatLanes b, p, o, i;
    std::memcpy(&b, &border, sizeof(b));
    std::memcpy(&p, &pad, sizeof(p));
    std::memcpy(&o, &outer, sizeof(o));
    std::memcpy(&i, &inner, sizeof(i));
    // Width and height alternate to match the left, bottom, right, top order of the border and
    // padding lanes, so one subtraction serves both axes.
    const FloatLanes size = {rect.m_Width, rect.m_Height, rect.m_Width, rect.m_Height};
    const FloatLanes x = {rect.m_XMin, rect.m_XMin, rect.m_XMin, rect.m_XMin};
    const FloatLanes y = {rect.m_YMin, rect.m_YMin, rect.m_YMin, rect.m_YMin};
    // (width - right border, height - top border) and the same for the padding, in lanes 2 and 3.
    const FloatLanes farBorder = size - b, farPad = size - p;
    // Lanes 0 and 2 belong to the columns, 1 and 3 to the rows. With a rectangle from x 50 and 100
    // wide, borders 10 and 20 and no padding, the columns are 50, 60, 130 and 150.
    table.xs = FloatLanes{p[0], b[0], farBorder[2], farPad[2]} + x;
    table.ys = FloatLanes{p[1], b[1], farBorder[3], farPad[3]} + y;
    // Outer and inner coordinates interleave so that each texture line belongs to the position
    // line with the same index. Changing the order of one without the other would shear the
    // slices.
    table.us = FloatLanes{o[0], i[0], i[2], o[2]};
    table.vs = FloatLanes{o[1], i[1], i[3], o[3]};
}

// Meshes are built on the main thread only (as the shared scratch arrays are): one kept template
// serves every sliced image of the same colour.
KeptTemplateQuad s_SlicedTemplate;

// The nine quads of the table (eight without the centre), column by column from the left and
// each column bottom to top, every quad bottom-left, top-left, top-right, bottom-right of the
// template vertex in the colour: written in one block into the list's storage, one capacity test
// and one count update for them all.
void AddSlicedQuads(VertexList* vbo, const UIVertex& vertex, Color32 colour, const SliceTable& t, bool fillCenter)
{
    // The grid writer fills raw records, so any change to the vertex layout has to stop the build
    // here rather than produce garbled vertices.
    static_assert(sizeof(UIVertex) == 60 && offsetof(UIVertex, color) == 24 && sizeof(Color32) == sizeof(uint32_t),
                  "the 60-byte vertex record TemplateQuad writes");
    // Nine quads of four vertices make 36, and eight without the centre make 32. The count has to
    // agree with what the grid writer emits for the same fillCenter, since it becomes the list's
    // new size.
    const int32_t count = fillCenter ? 36 : 32;
    const int32_t size = brevix::NotNull(vbo)->_size;
    // Has to come before the storage address is taken below, because growing may replace the item
    // array.
    vbo->EnsureCapacity(size + count);
    uint32_t colourBits;
    std::memcpy(&colourBits, &colour, sizeof(colourBits));
    // The kept template is looked up by the vertex's address and the colour, so images of the same
    // colour can use it again without building it anew.
    const TemplateQuad& quad = KeptTemplateQuadFor(s_SlicedTemplate, &vertex, colourBits);
    auto words = [](const FloatLanes& lanes) { return reinterpret_cast<const float*>(&lanes); };
    WriteTemplateQuadGrid(vbo->_items->data() + size, quad, words(t.xs), words(t.ys), words(t.us), words(t.vs),
                          fillCenter);
    // The size is raised only after the records are written, as the block goes in behind the
    // list's back and nothing else updates the count.
    vbo->_size = size + count;
    // As many additions as vertices, as far as enumerators can tell.
    vbo->_version += count;
}

// Appends the four scratch corners as one quad. The vertex comes in by value, so changing its
// position and texture coordinate leaves the caller's template as it was.
void AddScratchQuad(VertexList* vbo, UIVertex v, brevix::Array<Vector2>* xy, brevix::Array<Vector2>* uv)
{
    for (int32_t i = 0; i < 4; ++i)
    {
        v.position = Vector3{(*xy)[i].x, (*xy)[i].y, 0.0f};
        v.uv0 = (*uv)[i];
        vbo->Add(v);
    }
}

// The part of the quad between the fractions, positions and texture coordinates alike.
void FillPart(brevix::Array<Vector2>* xy, brevix::Array<Vector2>* uv, Vector4 positions, Vector4 coordinates,
              float fx0, float fx1, float fy0, float fy1)
{
    // Each box is left, bottom, right, top, and the corners go out as bottom-left, top-left,
    // top-right, bottom-right. Those indices 0 to 3 are the corner numbers RadialCut works with.
    // Fractions 0.5 to 1 of a box from 0 to 200 give 100 to 200; using the same fractions for the
    // texture coordinates keeps the picture in place.
    auto part = [&](brevix::Array<Vector2>* into, Vector4 box) {
        const float left = Mathf::Lerp(box.x, box.z, fx0), right = Mathf::Lerp(box.x, box.z, fx1);
        const float bottom = Mathf::Lerp(box.y, box.w, fy0), top = Mathf::Lerp(box.y, box.w, fy1);
        (*into)[0] = Vector2{left, bottom};
        (*into)[1] = Vector2{left, top};
        (*into)[2] = Vector2{right, top};
        (*into)[3] = Vector2{right, bottom};
    };
    part(xy, positions);
    part(uv, coordinates);
}

// The tiling walk from first while below last, in steps of the tile; a step that no longer
// moves the position ends it (a tile that small would never reach the end).
template <class F>
void Steps(float first, float last, float tile, F each)
{
    // From 0 to 25 in tiles of 10 the calls are (0, 10), (10, 20) and (20, 30). The last step may
    // pass the end, and the caller has to cut it. An empty or reversed range makes no call.
    for (float a = first; a < last;)
    {
        const float b = a + tile;
        // Written as a negated comparison so that a zero, negative or NaN tile ends the walk as
        // well.
        if (!(b > a))
            break;
        each(a, b);
        a = b;
    }
}
} // namespace imagefile

brevix::Array<Vector2>* Image::s_VertScratch;
brevix::Array<Vector2>* Image::s_UVScratch;
// Positions and texture coordinates of the quad being filled radially. Each piece overwrites the
// one before, so it has to be appended to the vertex list before the next is made.
brevix::Array<Vector2>* Image::s_Xy;
brevix::Array<Vector2>* Image::s_Uv;

void Image::cctor()
{
    // Four entries per array, one for each corner of a quad.
    s_VertScratch = brevix::NewArray<Vector2>(4);
    s_UVScratch = brevix::NewArray<Vector2>(4);
    s_Xy = brevix::NewArray<Vector2>(4);
    s_Uv = brevix::NewArray<Vector2>(4);
}

// The fill defaults show the whole image. An alpha threshold of 1 makes IsRaycastLocationValid
// accept any point without touching the texture.
void Image::ctor()
{
    MaskableGraphic::ctor();
    m_FillCenter = true;
    m_FillMethod = FillMethod::Radial360;
    m_FillAmount = 1.0f;
    m_FillClockwise = true;
    m_EventAlphaThreshold = 1.0f;
}

void Image::set_sprite(Sprite* value)
{
    // SetClass tells whether the value changed, so assigning the same sprite costs no rebuild. A
    // sprite also decides the texture and the preferred size, which is why everything is marked
    // dirty and not only the vertices.
    if (SetPropertyUtility::SetClass(m_Sprite, value))
        CallSetAllDirty();
}

// The sprite actually drawn. If the override has been destroyed, the engine's comparison treats it
// as null and the base sprite shows again.
Sprite* Image::get_overrideSprite()
{
    // No override at all needs no life test.
    return m_OverrideSprite != nullptr && OrmelEngine::Object::op_Inequality(m_OverrideSprite, nullptr)
               ? m_OverrideSprite
               : m_Sprite;
}

void Image::set_overrideSprite(Sprite* value)
{
    if (SetPropertyUtility::SetClass(m_OverrideSprite, value))
        CallSetAllDirty();
}

void Image::set_type(ImageType value)
{
    if (SetPropertyUtility::SetStruct(m_Type, value))
        CallSetVerticesDirty();
}
void Image::set_preserveAspect(bool value)
{
    if (SetPropertyUtility::SetStruct(m_PreserveAspect, value))
        CallSetVerticesDirty();
}
void Image::set_fillCenter(bool value)
{
    if (SetPropertyUtility::SetStruct(m_FillCenter, value))
        CallSetVerticesDirty();
}
void Image::set_fillMethod(FillMethod value)
{
    // The origin is reset because its meaning depends on the method: the linear methods know
    // origins 0 and 1, the radial ones 0 to 3. An origin of 3 carried over from a radial fill
    // would name no edge of a horizontal one.
    if (SetPropertyUtility::SetStruct(m_FillMethod, value))
    {
        CallSetVerticesDirty();
        m_FillOrigin = 0;
    }
}
void Image::set_fillAmount(float value)
{
    // Clamped before the comparison, so setting 1.5 on an image that is already at 1 counts as no
    // change.
    if (SetPropertyUtility::SetStruct(m_FillAmount, Mathf::Clamp01(value)))
        CallSetVerticesDirty();
}
void Image::set_fillClockwise(bool value)
{
    if (SetPropertyUtility::SetStruct(m_FillClockwise, value))
        CallSetVerticesDirty();
}
void Image::set_fillOrigin(int32_t value)
{
    if (SetPropertyUtility::SetStruct(m_FillOrigin, value))
        CallSetVerticesDirty();
}

Texture* Image::get_mainTexture()
{
    Sprite* sprite = get_overrideSprite();
    // Without a sprite the shared white texture is used, so the plain quad shows in its vertex
    // colour alone.
    return OrmelEngine::Object::op_Equality(sprite, nullptr) ? s_WhiteTexture : sprite->get_texture();
}

bool Image::get_hasBorder()
{
    Sprite* sprite = get_overrideSprite();
    return OrmelEngine::Object::op_Inequality(sprite, nullptr) && sprite->get_border().get_sqrMagnitude() > 0.0f;
}

// Sprite pixels per canvas unit. A sprite of 200 pixels per unit on a canvas with reference 100
// gives 2, so 64 of its pixels span 32 units. Both sides fall back to 100, which makes the ratio 1
// when neither exists. The density comes from the base sprite even while an override is drawn, and
// MeshPixelsPerUnit keeps to the same rule.
float Image::get_pixelsPerUnit()
{
    const float spritePixels = OrmelEngine::Object::op_Inequality(m_Sprite, nullptr) ? m_Sprite->get_pixelsPerUnit() : 100.0f;
    Canvas* canvas = get_canvas();
    const float referencePixels =
        OrmelEngine::Object::op_Inequality(canvas, nullptr) ? canvas->get_referencePixelsPerUnit() : 100.0f;
    return spritePixels / referencePixels;
}

// Stored data bypasses the setters, so the ranges are enforced here. Horizontal with origin 2 goes
// back to 0, a radial method keeps 3, and 4 becomes 0.
void Image::OnAfterDeserialize()
{
    if (m_FillOrigin < 0)
        m_FillOrigin = 0;
    else if ((m_FillMethod == FillMethod::Horizontal || m_FillMethod == FillMethod::Vertical) && m_FillOrigin > 1)
        m_FillOrigin = 0;
    else if (m_FillOrigin > 3)
        m_FillOrigin = 0;
    // NaN is no amount: clamped like anything outside 0 to 1 it would stay NaN.
    m_FillAmount = std::isnan(m_FillAmount) ? 0.0f : Mathf::Clamp01(m_FillAmount);
}

void Image::SetNativeSize()
{
    Sprite* sprite = get_overrideSprite();
    if (OrmelEngine::Object::op_Equality(sprite, nullptr))
        return;
    const Rect spriteRect = sprite->get_rect();
    const float w = spriteRect.get_width() / get_pixelsPerUnit();
    const float h = spriteRect.get_height() / get_pixelsPerUnit();
    RectTransform* rect = brevix::NotNull(get_rectTransform());
    // Both anchors are brought together first, because sizeDelta is measured relative to the
    // distance between them; only with the anchors at one point is it the size itself. A sprite
    // 128 pixels wide at 2 pixels per unit then becomes 64 wide.
    rect->set_anchorMax(rect->get_anchorMin());
    rect->set_sizeDelta(Vector2{w, h});
    CallSetAllDirty();
}

void Image::OnFillVBO(VertexList* vbo)
{
    // A rebuild reads fields from every part of the image; asked for at once, the parts not in
    // cache arrive together rather than one after another as the reads reach them.
    for (size_t line = 64; line < sizeof(Image); line += 64)
        __builtin_prefetch(reinterpret_cast<const char*>(this) + line);
    // Read once for the whole rebuild, so every builder below sees the same sprite, canvas and
    // values without asking the engine again.
    MeshSource source = ReadMeshSource();
    // With nothing to draw from, the base class's mesh is used whatever the image type is.
    if (!source.hasSprite)
    {
        Graphic::OnFillVBO(vbo);
        return;
    }
    // There is no default case: a type outside these four adds no vertices.
    switch (m_Type)
    {
    case ImageType::Simple:
        SimpleMesh(vbo, source, m_PreserveAspect);
        break;
    case ImageType::Sliced:
        SlicedMesh(vbo, source);
        break;
    case ImageType::Tiled:
        TiledMesh(vbo, source);
        break;
    case ImageType::Filled:
        FilledMesh(vbo, source, m_PreserveAspect);
        break;
    }
}

// Collects what the mesh builders need. When hasSprite is false the values are zeroed rather than
// left unset, because the Generate methods pass the record on without looking at the flag. Without
// a canvas, pixelPerfect stays false and the reference density stays 100, the same fallback
// get_pixelsPerUnit uses.
[[gnu::always_inline]] inline Image::MeshSource Image::ReadMeshSource()
{
    // Filled field by field: zeroing the whole record first costs more than the rest of it.
    MeshSource source;
    source.sprite = get_overrideSprite();
    source.hasSprite = imagefile::DataUtility::Internal_GetDrawingValues(source.sprite, source.values);
    if (!source.hasSprite)
        source.values = Sprites::DrawingValues{};
    source.pixelPerfect = false;
    // get_canvas with its life test kept: a live cached canvas needs no second test. A twin that
    // still holds its native address is alive (the engine clears it when the object goes), so
    // only one without it asks the engine.
    source.hasCanvas = m_Canvas != nullptr && (m_Canvas->m_OrmelRuntimeReferenceData.cachedPtr != nullptr ||
                                               OrmelEngine::Object::op_Implicit(m_Canvas));
    if (!source.hasCanvas)
    {
        // The cached canvas is missing or gone, so it is looked up again and tested once more;
        // there may still be none.
        CacheCanvas();
        source.hasCanvas = OrmelEngine::Object::op_Implicit(m_Canvas);
    }
    source.canvas = m_Canvas;
    source.referencePixelsPerUnit = 100.0f;
    if (source.hasCanvas)
        Canvas::Internal_GetPixelSettings(source.canvas, source.pixelPerfect, source.referencePixelsPerUnit);
    return source;
}

[[gnu::always_inline]] inline Rect Image::MeshRect(const MeshSource& source)
{
    // The builders take their rectangle from here, so the canvas and pixel setting already read
    // are used and all image types agree on the area.
    return PixelAdjustedRectIn(source.canvas, source.pixelPerfect);
}

[[gnu::always_inline]] inline float Image::MeshPixelsPerUnit(const MeshSource& source)
{
    // The base sprite's density: the drawn sprite's values hold it unless an override is drawn.
    float spritePixels = 100.0f;
    // Comparing addresses is enough: if the drawn sprite is the base sprite, its density is
    // already in the values and the engine call is saved. The result has to match
    // get_pixelsPerUnit, which layout and hit tests use, or the mesh and those answers would drift
    // apart.
    if (source.hasSprite && source.sprite == m_Sprite)
        spritePixels = source.values.pixelsPerUnit;
    else if (OrmelEngine::Object::op_Inequality(m_Sprite, nullptr))
        spritePixels = m_Sprite->get_pixelsPerUnit();
    return spritePixels / source.referencePixelsPerUnit;
}

Vector4 Image::GetDrawingDimensions(bool shouldPreserveAspect)
{
    return DrawingDimensions(ReadMeshSource(), shouldPreserveAspect);
}

// Returns left, bottom, right and top of the part of the rectangle the sprite's pixels cover, with
// the padding left out and, on request, the rectangle first narrowed to the sprite's proportions.
Vector4 Image::DrawingDimensions(const MeshSource& source, bool shouldPreserveAspect)
{
    const Vector4 pad = source.values.padding;
    const Vector2 size = source.values.size;
    Rect r = MeshRect(source);
    const int32_t w = Mathf::RoundToInt(size.x);
    const int32_t h = Mathf::RoundToInt(size.y);
    // A sprite without pixels has no padding to take off.
    const Vector4 v{w != 0 ? pad.x / (float)w : 0.0f, h != 0 ? pad.y / (float)h : 0.0f,
                    w != 0 ? ((float)w - pad.z) / (float)w : 1.0f, h != 0 ? ((float)h - pad.w) / (float)h : 1.0f};
    if (shouldPreserveAspect && size.get_sqrMagnitude() > 0.0f)
    {
        const float spriteRatio = size.x / size.y;
        const float rectRatio = r.get_width() / r.get_height();
        Rect own;
        Vector2 pivot;
        ReadOwnRectAndPivot(own, pivot);
        // The sprite is wider in shape than the rectangle, so the height gives way. A 100 by 50
        // sprite in a 100 by 100 rectangle gets height 100 * (1 / 2) = 50, and with pivot 0.5 the
        // bottom edge moves up by (100 - 50) * 0.5 = 25. The pivot point itself stays where it
        // was.
        if (spriteRatio > rectRatio)
        {
            const float oldHeight = r.get_height();
            r.set_height(r.get_width() * (1.0f / spriteRatio));
            r.set_y(r.get_y() + (oldHeight - r.get_height()) * pivot.y);
        }
        else
        {
            // The old width has to be saved before it is overwritten, as the shift needs the
            // difference. A 50 by 50 sprite in a 200 by 100 rectangle becomes 100 wide and, with
            // pivot 0.5, moves right by 50.
            const float oldWidth = r.get_width();
            r.set_width(r.get_height() * spriteRatio);
            r.set_x(r.get_x() + (oldWidth - r.get_width()) * pivot.x);
        }
    }
    return Vector4{r.get_x() + r.get_width() * v.x, r.get_y() + r.get_height() * v.y,
                   r.get_x() + r.get_width() * v.z, r.get_y() + r.get_height() * v.w};
}

// This and the other Generate methods make their own read of the source and share the builders
// OnFillVBO uses, so both paths give the same vertices.
void Image::GenerateSimpleSprite(VertexList* vbo, bool preserveAspect)
{
    SimpleMesh(vbo, ReadMeshSource(), preserveAspect);
}

void Image::SimpleMesh(VertexList* vbo, const MeshSource& source, bool preserveAspect)
{
    const Vector4 d = DrawingDimensions(source, preserveAspect);
    const Vector4 uv = source.values.outerUV;
    AddQuad(vbo, ColorTemplate(), Vector2{d.x, d.y}, Vector2{d.z, d.w}, Vector2{uv.x, uv.y},
            Vector2{uv.z, uv.w});
}

Vector4 Image::GetAdjustedBorders(Vector4 border, Rect rect)
{
    return imagefile::AdjustedBorders(border, rect.get_width(), rect.get_height());
}

void Image::AddQuad(VertexList* vbo, const UIVertex& v, Vector2 posMin, Vector2 posMax, Vector2 uvMin, Vector2 uvMax)
{
    Graphic::AddQuad(vbo, v, posMin.x, posMin.y, posMax.x, posMax.y, uvMin.x, uvMin.y, uvMax.x, uvMax.y);
}

void Image::GenerateSlicedSprite(VertexList* vbo)
{
    SlicedMesh(vbo, ReadMeshSource());
}

void Image::SlicedMesh(VertexList* vbo, const MeshSource& source)
{
    // hasBorder, from the values already read.
    const Vector4 spriteBorder = source.values.border;
    // Without borders there is nothing to slice and one quad does. The aspect setting is not
    // passed on: a sliced image fills its rectangle.
    if (!imagefile::AnyBorder(spriteBorder))
    {
        SimpleMesh(vbo, source, false);
        return;
    }
    const Rect rect = MeshRect(source);
    const float pixelsPerUnit = MeshPixelsPerUnit(source);
    // The order matters: borders come in sprite pixels and have to be turned into canvas units
    // before they are compared with the rectangle. Borders of 20 pixels at 2 pixels per unit are
    // 10 units each; in a rectangle 15 wide they shrink to 7.5 and the middle column has no width.
    const Vector4 border =
        imagefile::AdjustedBorders(imagefile::Divided(spriteBorder, pixelsPerUnit), rect.m_Width, rect.m_Height);
    imagefile::SliceTable table;
    // The padding is converted in the same way but not shrunk, as only the borders compete for the
    // rectangle's space.
    imagefile::MakeSliceTable(table, border, imagefile::Divided(source.values.padding, pixelsPerUnit), rect,
                              source.values.outerUV, source.values.innerUV);
    // The template read where it is kept: a copy's narrow stores would hold up its wide reads.
    imagefile::AddSlicedQuads(vbo, UIVertex::SimpleVert(), ColorBytes(), table, m_FillCenter);
}

void Image::GenerateTiledSprite(VertexList* vbo)
{
    TiledMesh(vbo, ReadMeshSource());
}

// Repeats the sprite's inner part across the area between the borders, then repeats the four edges
// along the sides and places each corner once. Without a sprite the tile counts as 100 by 100 and
// there are no borders.
void Image::TiledMesh(VertexList* vbo, const MeshSource& source)
{
    const bool present = source.hasSprite;
    const Vector4 outer = source.values.outerUV;
    const Vector4 inner = source.values.innerUV;
    Vector4 border = source.values.border;
    const Vector2 size = present ? source.values.size : Vector2{100.0f, 100.0f};
    // hasBorder, from the values already read.
    const bool hasBorder = present && imagefile::AnyBorder(border);

    const Rect rect = MeshRect(source);
    const float pixelsPerUnit = MeshPixelsPerUnit(source);
    // The tile is the sprite without its borders, in canvas units: 64 pixels with borders of 8 at
    // density 1 give 48. This has to be worked out before the next step replaces the pixel borders
    // with the adjusted ones.
    float tileWidth = (size.x - border.x - border.z) / pixelsPerUnit;
    float tileHeight = (size.y - border.y - border.w) / pixelsPerUnit;
    border = imagefile::AdjustedBorders(imagefile::Divided(border, pixelsPerUnit), rect.m_Width, rect.m_Height);

    const Vector2 uvMin{inner.x, inner.y};
    const Vector2 uvMax{inner.z, inner.w};
    const float xMin = border.x, xMax = rect.get_width() - border.z;
    const float yMin = border.y, yMax = rect.get_height() - border.w;
    // Limits the number of quads. If either axis would need more than kMaxTilesPerAxis tiles, both
    // tile sizes are stretched so that exactly that many fit. It also catches a tile of zero or
    // negative size, which arises when the borders use up the whole sprite.
    if (xMax - xMin > tileWidth * kMaxTilesPerAxis || yMax - yMin > tileHeight * kMaxTilesPerAxis)
    {
        tileWidth = (xMax - xMin) / kMaxTilesPerAxis;
        tileHeight = (yMax - yMin) / kMaxTilesPerAxis;
    }

    const UIVertex v = ColorTemplate();
    // The walks below measure from the rectangle's corner at 0, and the quad helper adds the real
    // position in this one place.
    const Vector2 origin = rect.get_position();
    auto quad = [&](float x1, float y1, float x2, float y2, Vector2 uv1, Vector2 uv2) {
        AddQuad(vbo, v, Vector2{x1 + origin.x, y1 + origin.y}, Vector2{x2 + origin.x, y2 + origin.y}, uv1, uv2);
    };
    // The step's far edge and texture coordinate, both cut at the end of the area.
    auto cut = [](float a, float& b, float last, float low, float high) {
        if (b <= last)
            return high;
        // For a tile from 40 to 60 with the area ending at 50 and coordinates 0 to 1, this gives 0
        // + 1 * 10 / 20 = 0.5. The far edge is passed by reference and pulled back to 50, which
        // has to happen after the division that still needs the full tile. Cutting both keeps the
        // last tile's scale instead of squeezing the picture.
        const float clipped = low + (high - low) * (last - a) / (b - a);
        b = last;
        return clipped;
    };

    // The row's cut is made once, outside the inner walk, since it is the same for every tile in
    // the row.
    if (m_FillCenter)
        imagefile::Steps(yMin, yMax, tileHeight, [&](float y1, float y2) {
            const float clippedY = cut(y1, y2, yMax, uvMin.y, uvMax.y);
            imagefile::Steps(xMin, xMax, tileWidth, [&](float x1, float x2) {
                const float clippedX = cut(x1, x2, xMax, uvMin.x, uvMax.x);
                quad(x1, y1, x2, y2, uvMin, Vector2{clippedX, clippedY});
            });
        });
    if (!hasBorder)
        return;

    // The left and right edges: as wide as their border, and repeated upwards in the same steps as
    // the centre so that the seams line up.
    imagefile::Steps(yMin, yMax, tileHeight, [&](float y1, float y2) {
        const float clippedY = cut(y1, y2, yMax, uvMin.y, uvMax.y);
        quad(0.0f, y1, xMin, y2, Vector2{outer.x, uvMin.y}, Vector2{uvMin.x, clippedY});
        quad(xMax, y1, rect.get_width(), y2, Vector2{uvMax.x, uvMin.y}, Vector2{outer.z, clippedY});
    });
    // The bottom and top edges, repeated across in the centre's column steps and cut at the same
    // place.
    imagefile::Steps(xMin, xMax, tileWidth, [&](float x1, float x2) {
        const float clippedX = cut(x1, x2, xMax, uvMin.x, uvMax.x);
        quad(x1, 0.0f, x2, yMin, Vector2{uvMin.x, outer.y}, Vector2{clippedX, uvMin.y});
        quad(x1, yMax, x2, rect.get_height(), Vector2{uvMin.x, uvMax.y}, Vector2{clippedX, outer.w});
    });
    // The corners are drawn once each and never repeat. They run from the outer texture
    // coordinates to the inner ones, or the reverse on the far sides.
    quad(0.0f, 0.0f, xMin, yMin, Vector2{outer.x, outer.y}, Vector2{uvMin.x, uvMin.y});
    quad(xMax, 0.0f, rect.get_width(), yMin, Vector2{uvMax.x, outer.y}, Vector2{outer.z, uvMin.y});
    quad(0.0f, yMax, xMin, rect.get_height(), Vector2{outer.x, uvMax.y}, Vector2{uvMin.x, outer.w});
    quad(xMax, yMax, rect.get_width(), rect.get_height(), Vector2{uvMax.x, uvMax.y}, Vector2{outer.z, outer.w});
}

void Image::GenerateFilledSprite(VertexList* vbo, bool preserveAspect)
{
    FilledMesh(vbo, ReadMeshSource(), preserveAspect);
}

// Draws only the part of the image that the fill amount reveals. Linear methods move one edge of
// the quad; radial methods split it into one, two or four pieces and let RadialCut trim each
// around a shared pivot.
void Image::FilledMesh(VertexList* vbo, const MeshSource& source, bool preserveAspect)
{
    // Also NaN: nothing to reveal.
    if (!(m_FillAmount >= 0.001f))
        return;
    const Vector4 v = DrawingDimensions(source, preserveAspect);
    const Vector4 outer = source.values.outerUV;
    const UIVertex vertex = ColorTemplate();
    float x0 = v.x, y0 = v.y, x1 = v.z, y1 = v.w;
    float tx0 = outer.x, ty0 = outer.y, tx1 = outer.z, ty1 = outer.w;
    const float a = m_FillAmount;

    if (m_FillMethod == FillMethod::Horizontal)
    {
        // The texture edge moves by the same fraction as the position, so the picture is uncovered
        // and not squeezed. With x from 0 to 200 and amount 0.25, origin 0 shows 0 to 50 and
        // origin 1 shows 150 to 200.
        const float fill = (tx1 - tx0) * a;
        if (m_FillOrigin == 1)
        {
            x0 = x1 - (x1 - x0) * a;
            tx0 = tx1 - fill;
        }
        else
        {
            x1 = x0 + (x1 - x0) * a;
            tx1 = tx0 + fill;
        }
    }
    else if (m_FillMethod == FillMethod::Vertical)
    {
        // The same along the height: origin 0 grows from the bottom edge, origin 1 from the top.
        const float fill = (ty1 - ty0) * a;
        if (m_FillOrigin == 1)
        {
            y0 = y1 - (y1 - y0) * a;
            ty0 = ty1 - fill;
        }
        else
        {
            y1 = y0 + (y1 - y0) * a;
            ty1 = ty0 + fill;
        }
    }

    brevix::Array<Vector2>* xy = s_Xy;
    brevix::Array<Vector2>* uv = s_Uv;
    const Vector4 positions{x0, y0, x1, y1};
    const Vector4 coordinates{tx0, ty0, tx1, ty1};
    // Puts the whole quad, already shortened by a linear fill, into the scratch arrays. It is what
    // gets drawn at the end for linear methods and for a full amount; Radial90 cuts this very
    // quad.
    imagefile::FillPart(xy, uv, positions, coordinates, 0.0f, 1.0f, 0.0f, 1.0f);

    // A full radial fill needs no cut, so an amount of 1 goes past this block to the single quad
    // below.
    if (a < 1.0f && m_FillMethod != FillMethod::Horizontal && m_FillMethod != FillMethod::Vertical)
    {
        if (m_FillMethod == FillMethod::Radial90)
        {
            // The origin itself is the pivot corner, counted from bottom-left through top-left and
            // top-right to bottom-right.
            if (RadialCut(xy, uv, a, m_FillClockwise, m_FillOrigin))
                imagefile::AddScratchQuad(vbo, vertex, xy, uv);
            return;
        }
        if (m_FillMethod == FillMethod::Radial180)
        {
            // Two halves meet at the middle of the origin's edge. For origin 0 the halves are left
            // and right, and the pivots are corner 3 of the left one and corner 0 of the right
            // one, both the bottom centre.
            for (int32_t side = 0; side < 2; ++side)
            {
                // Swaps the halves for origins 2 and 3, so that side 0 is still the first one a
                // clockwise sweep reaches when it starts from the opposite edge.
                const int32_t even = m_FillOrigin > 1 ? 1 : 0;
                float fx0, fx1, fy0, fy1;
                if (m_FillOrigin == 0 || m_FillOrigin == 2)
                {
                    fy0 = 0.0f;
                    fy1 = 1.0f;
                    fx0 = side == even ? 0.0f : 0.5f;
                    fx1 = side == even ? 0.5f : 1.0f;
                }
                else
                {
                    fx0 = 0.0f;
                    fx1 = 1.0f;
                    fy0 = side == even ? 0.5f : 0.0f;
                    fy1 = side == even ? 1.0f : 0.5f;
                }
                imagefile::FillPart(xy, uv, positions, coordinates, fx0, fx1, fy0, fy1);
                // Each half takes its share of twice the amount. At 0.75 clockwise, side 0 gets
                // 1.5, clamped to 1, and side 1 gets 0.5. Counter-clockwise the shares are
                // exchanged, so side 1 fills first.
                const float f = m_FillClockwise ? a * 2.0f - (float)side : a * 2.0f - (float)(1 - side);
                if (RadialCut(xy, uv, Mathf::Clamp01(f), m_FillClockwise, (side + m_FillOrigin + 3) % 4))
                    imagefile::AddScratchQuad(vbo, vertex, xy, uv);
            }
            return;
        }
        if (m_FillMethod == FillMethod::Radial360)
        {
            // Quarters in the order bottom-left, top-left, top-right, bottom-right. The pivot is
            // the corner opposite the quarter's own, (corner + 2) % 4, which for all four is the
            // centre of the image.
            for (int32_t corner = 0; corner < 4; ++corner)
            {
                const float fx0 = corner < 2 ? 0.0f : 0.5f, fx1 = corner < 2 ? 0.5f : 1.0f;
                const float fy0 = (corner == 0 || corner == 3) ? 0.0f : 0.5f;
                const float fy1 = (corner == 0 || corner == 3) ? 0.5f : 1.0f;
                imagefile::FillPart(xy, uv, positions, coordinates, fx0, fx1, fy0, fy1);
                // The quarter's turn in the sweep. With origin 0, clockwise and amount 0.6 the
                // total is 2.4: turns 0 and 1 are full, turn 2 gets 0.4 and turn 3 a negative
                // share that clamps to 0 and is not drawn. Counter-clockwise counts the turns from
                // the other end.
                const int32_t k = (corner + m_FillOrigin) % 4;
                const float f = m_FillClockwise ? a * 4.0f - (float)k : a * 4.0f - (float)(3 - k);
                if (RadialCut(xy, uv, Mathf::Clamp01(f), m_FillClockwise, (corner + 2) % 4))
                    imagefile::AddScratchQuad(vbo, vertex, xy, uv);
            }
            return;
        }
        // Another method draws nothing, as another type does.
        return;
    }
    imagefile::AddScratchQuad(vbo, vertex, xy, uv);
}

// Trims a quad to a wedge of up to 90 degrees around one corner, in positions and texture
// coordinates alike. Returns false when there is nothing to draw, in which case the arrays are
// left as they were and must not be appended.
bool Image::RadialCut(brevix::Array<Vector2>* xy, brevix::Array<Vector2>* uv, float fill, bool invert, int32_t corner)
{
    if (!(fill >= 0.001f))
        return false;
    // Going round the quad, neighbouring corners have their horizontal and vertical edges in
    // opposite order, so the same turning direction needs the opposite flag at odd corners.
    if ((corner & 1) == 1)
        invert = !invert;
    // A full wedge is the quad itself. An inverted full one goes on instead: its angle becomes 0,
    // and the cut at angle 0 leaves every vertex in place.
    if (!invert && fill > 0.999f)
        return true;
    float angle = Mathf::Clamp01(fill);
    // An inverted wedge keeps the part beyond the ray instead of the part before it, so a fill of
    // 0.25 puts the ray at 0.75 of the quarter turn.
    if (invert)
        angle = 1.0f - angle;
    // Scales 0 to 1 to a quarter turn in radians.
    angle *= 1.5707964f;
    const float c = std::cos(angle), s = std::sin(angle);
    // The same ray is applied to both arrays, so the texture follows the cut edge. Sine and cosine
    // are passed by value because each call rescales its own copies.
    RadialCut(xy, c, s, invert, corner);
    RadialCut(uv, c, s, invert, corner);
    return true;
}

// Moves vertices onto a ray from the pivot. The larger of sine and cosine is scaled to 1, which
// puts the ray's end on the quad's far edge. On a 100 by 100 quad with corner 0, not inverted, at
// 22.5 degrees, the ratio is 0.414 and vertices 1 and 2 both land on (100, 41.4), leaving the
// triangle under the ray.
void Image::RadialCut(brevix::Array<Vector2>* xy, float cos, float sin, bool invert, int32_t corner)
{
    // The pivot, the next two vertices and the one before it; origins outside 0 to 3 wrap.
    const int32_t i0 = ((corner % 4) + 4) % 4;
    const int32_t i1 = (i0 + 1) % 4, i2 = (i0 + 2) % 4, i3 = (i0 + 3) % 4;
    brevix::Array<Vector2>& p = *xy;
    // At odd corners the next vertex lies across from the pivot horizontally, at even ones
    // vertically. The two branches are therefore the same cut with the roles of the neighbours
    // exchanged.
    if ((i0 & 1) == 1)
    {
        if (sin > cos)
        {
            // The ray meets the far horizontal edge. Only the inverted wedge loses the far corner
            // here, so two vertices merge into one point.
            cos /= sin;
            sin = 1.0f;
            if (invert)
            {
                p[i1].x = Mathf::Lerp(p[i0].x, p[i2].x, cos);
                p[i2].x = p[i1].x;
            }
        }
        else if (cos > sin)
        {
            sin /= cos;
            cos = 1.0f;
            if (!invert)
            {
                p[i2].y = Mathf::Lerp(p[i0].y, p[i2].y, sin);
                p[i3].y = p[i2].y;
            }
        }
        else
        {
            // Exactly on the diagonal the ray ends in the far corner, which needs no scaling and
            // no merged vertices.
            cos = 1.0f;
            sin = 1.0f;
        }
        // The steps above change the far vertex on one axis, and this one reads it on the other,
        // so the result does not depend on that earlier change.
        if (!invert)
            p[i3].x = Mathf::Lerp(p[i0].x, p[i2].x, cos);
        else
            p[i1].y = Mathf::Lerp(p[i0].y, p[i2].y, sin);
    }
    else
    {
        // Less than half way up: the ray meets the far vertical edge. The plain wedge pulls two
        // vertices down to that point, while the inverted one keeps the far corner.
        if (cos > sin)
        {
            sin /= cos;
            cos = 1.0f;
            if (!invert)
            {
                p[i1].y = Mathf::Lerp(p[i0].y, p[i2].y, sin);
                p[i2].y = p[i1].y;
            }
        }
        else if (sin > cos)
        {
            cos /= sin;
            sin = 1.0f;
            if (invert)
            {
                p[i2].x = Mathf::Lerp(p[i0].x, p[i2].x, cos);
                p[i3].x = p[i2].x;
            }
        }
        else
        {
            cos = 1.0f;
            sin = 1.0f;
        }
        if (invert)
            p[i3].y = Mathf::Lerp(p[i0].y, p[i2].y, sin);
        else
            p[i1].x = Mathf::Lerp(p[i0].x, p[i2].x, cos);
    }
}

// Converts a point measured from the lower left corner of the drawn rectangle into sprite pixels,
// undoing what the mesh builder did for the image's type. The base sprite has to exist;
// IsRaycastLocationValid makes sure of that before calling.
Vector2 Image::MapCoordinate(Vector2 local, Rect rect)
{
    const Rect spriteRect = brevix::NotNull(m_Sprite)->get_rect();
    const Vector2 s = spriteRect.get_size();
    // One stretched quad means plain scaling: 100 in a rectangle 200 wide over a sprite 50 wide
    // gives 25.
    if (m_Type == ImageType::Simple || m_Type == ImageType::Filled)
        return Vector2{local.x * s.x / rect.get_width(), local.y * s.y / rect.get_height()};
    const Vector4 border = m_Sprite->get_border();
    const Vector4 adjusted = GetAdjustedBorders(imagefile::Divided(border, get_pixelsPerUnit()), rect);
    Vector2 sizes = rect.get_size();
    Vector2 spriteSize = s;
    for (int i = 0; i < 2; ++i)
    {
        // A reference into local, so each assignment below changes the point that is returned. The
        // axes are handled independently.
        float& value = imagefile::Component(local, i);
        const float rectSize = imagefile::Component(sizes, i);
        const float spriteAxis = imagefile::Component(spriteSize, i);
        const float first = imagefile::Component(adjusted, i), second = imagefile::Component(adjusted, i + 2);
        const float firstBorder = imagefile::Component(border, i), secondBorder = imagefile::Component(border, i + 2);
        if (value <= first)
            continue;
        // Inside the far border the distance from the far edge is kept. With a rectangle of 200
        // and a sprite of 64, the value 195 becomes 195 - 136 = 59, again 5 from the edge.
        if (rectSize - value <= second)
        {
            value -= rectSize - spriteAxis;
            continue;
        }
        if (m_Type == ImageType::Sliced)
        {
            // The stretched middle. With borders of 16, a rectangle of 200 and a sprite of 64, the
            // value 100 is half way between 16 and 184 and maps to 32, half way between 16 and 48.
            // A tiled image wraps instead: 84 modulo 32 is 20, plus the border gives 36.
            const float f = Mathf::InverseLerp(first, rectSize - second, value);
            value = Mathf::Lerp(firstBorder, spriteAxis - secondBorder, f);
        }
        else
            value = Mathf::Repeat(value - first, spriteAxis - firstBorder - secondBorder) + firstBorder;
    }
    return local;
}

bool Image::IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera)
{
    // The early exits go from cheap to costly. At the default threshold no sprite, canvas or
    // texture is consulted, so only images that lowered it pay for the lookup.
    if (m_EventAlphaThreshold >= 1.0f)
        return true;
    Sprite* sprite = get_overrideSprite();
    if (OrmelEngine::Object::op_Equality(sprite, nullptr))
        return true;
    // Without a base sprite there is no rectangle to map the point into: the hit stands.
    if (OrmelEngine::Object::op_Equality(m_Sprite, nullptr))
        return true;
    RectTransform* rectTransform = brevix::NotNull(get_rectTransform());
    Vector2 local{};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform, screenPoint, eventCamera, local);
    const Rect rect = GetPixelAdjustedRect();
    const Vector2 pivot = rectTransform->get_pivot();
    // The local point is measured from the pivot. Adding the pivot's share moves the zero to the
    // lower left corner: with pivot 0.5 and width 200, the range -100 to 100 becomes 0 to 200, as
    // MapCoordinate expects.
    local.x += pivot.x * rect.get_width();
    local.y += pivot.y * rect.get_height();
    local = MapCoordinate(local, rect);
    const Rect tr = sprite->get_textureRect();
    const Vector2 normalised{local.x / tr.get_width(), local.y / tr.get_height()};
    Texture2D* texture = sprite->get_texture();
    try
    {
        // From the sprite's own region to the whole texture. A region starting at 256 and 64 wide,
        // taken at 0.5, is pixel 288, and in a texture of 1024 that is 0.28125.
        const float x = Mathf::Lerp(tr.get_x(), tr.get_xMax(), normalised.x) / (float)brevix::NotNull(texture)->get_width();
        const float y = Mathf::Lerp(tr.get_y(), tr.get_yMax(), normalised.y) / (float)texture->get_height();
        // A texel exactly at the threshold still counts as a hit. With a threshold of 0.5, an
        // alpha of 0.4 lets the pointer through to what lies behind.
        return texture->GetPixelBilinear(x, y).a >= m_EventAlphaThreshold;
    }
    catch (const brevix::ScriptException& thrown)
    {
        // Only the engine's own exception type is taken to mean an unreadable texture. Anything
        // else goes on to the caller unchanged.
        if (!brevix::IsInstanceOf(thrown.object(), OrmelException::StaticClass()))
            throw;
        Debug::LogError(brevix::Strings::Concat(brevix::NewStringUtf8(imagefile::kUnreadableStart),
                                                thrown.object()->get_Message(),
                                                brevix::NewStringUtf8(imagefile::kUnreadableEnd)),
                        this);
        // The hit stands when the alpha cannot be read, so the image keeps reacting over its whole
        // rectangle and the log entry tells why the threshold has no effect.
        return true;
    }
}

// Width in canvas units for the layout system. Sliced and tiled images can stretch or repeat their
// middle, so they ask only for the sprite's minimum size; the others ask for its full rectangle.
// Without a sprite the answer is 0.
float Image::get_preferredWidth()
{
    Sprite* sprite = get_overrideSprite();
    if (OrmelEngine::Object::op_Equality(sprite, nullptr))
        return 0.0f;
    if (m_Type == ImageType::Sliced || m_Type == ImageType::Tiled)
        return imagefile::DataUtility::GetMinSize(sprite).x / get_pixelsPerUnit();
    return sprite->get_rect().get_width() / get_pixelsPerUnit();
}

// The vertical counterpart of get_preferredWidth; the two have to follow the same rule per type,
// or the layout would get a size with the wrong proportions.
float Image::get_preferredHeight()
{
    Sprite* sprite = get_overrideSprite();
    if (OrmelEngine::Object::op_Equality(sprite, nullptr))
        return 0.0f;
    if (m_Type == ImageType::Sliced || m_Type == ImageType::Tiled)
        return imagefile::DataUtility::GetMinSize(sprite).y / get_pixelsPerUnit();
    return sprite->get_rect().get_height() / get_pixelsPerUnit();
}

BREVIX_DEFINE_CLASS(Image, MaskableGraphic, kEngineImage, kUINamespace, "Image",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Serialization::StoredField;
    using Self = Image;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kOverride = kMethodPublic | kMethodVirtual;
    // The flags for methods that fulfil an interface: virtual so that they can be called through
    // it, final so that script subclasses cannot override them, and in a slot of their own.
    constexpr uint32_t kImplementation = kMethodPublic | kMethodVirtual | kMethodFinal | kMethodNewSlot;
    // The three interfaces account for the methods marked kImplementation below: the serialization
    // callbacks, the layout properties and the raycast filter. Dropping one here would leave its
    // methods registered but out of reach through the interface.
    d.AddInterface(OrmelEngine::ISerializationCallbackReceiver::StaticClass());
    d.AddInterface(ILayoutElement::StaticClass());
    d.AddInterface(ICanvasRaycastFilter::StaticClass());
    d.AddAttribute(CustomAttribute{AddComponentMenu::StaticClass(), {"UI/Image"}, {10.0}, {}, {}});
    StoredField(d.AddField("m_Sprite", &Self::m_Sprite, kFieldPrivate), {"m_Frame"});
    // The override is run-time state and is not stored, so a loaded image starts out with its base
    // sprite.
    d.AddField("m_OverrideSprite", &Self::m_OverrideSprite, kFieldPrivate | kFieldNotSerialized);
    StoredField(d.AddField("m_Type", &Self::m_Type, kFieldPrivate));
    StoredField(d.AddField("m_PreserveAspect", &Self::m_PreserveAspect, kFieldPrivate));
    StoredField(d.AddField("m_FillCenter", &Self::m_FillCenter, kFieldPrivate));
    StoredField(d.AddField("m_FillMethod", &Self::m_FillMethod, kFieldPrivate));
    StoredField(d.AddField("m_FillAmount", &Self::m_FillAmount, kFieldPrivate));
    StoredField(d.AddField("m_FillClockwise", &Self::m_FillClockwise, kFieldPrivate));
    StoredField(d.AddField("m_FillOrigin", &Self::m_FillOrigin, kFieldPrivate));
    // Not stored either, so a loaded image has the constructor's threshold of 1 until code lowers
    // it.
    d.AddField("m_EventAlphaThreshold", &Self::m_EventAlphaThreshold, kFieldPrivate | kFieldNotSerialized);
    d.AddStaticField("s_VertScratch", &Self::s_VertScratch, kFieldPrivate | kFieldInitOnly);
    d.AddStaticField("s_UVScratch", &Self::s_UVScratch, kFieldPrivate | kFieldInitOnly);
    d.AddStaticField("s_Xy", &Self::s_Xy, kFieldPrivate | kFieldInitOnly);
    d.AddStaticField("s_Uv", &Self::s_Uv, kFieldPrivate | kFieldInitOnly);
    // Allocates the scratch arrays, which radial and linear fills use without a null test.
    d.AddStaticCtor<&Self::cctor>();
    d.AddCtor<&Self::ctor>(kMethodFamily);

    d.AddMethod<&Self::get_sprite>("get_sprite", kProperty);
    d.AddMethod<&Self::set_sprite>("set_sprite", kProperty, {"value"});
    d.AddMethod<&Self::get_overrideSprite>("get_overrideSprite", kProperty);
    d.AddMethod<&Self::set_overrideSprite>("set_overrideSprite", kProperty, {"value"});
    d.AddMethod<&Self::get_type>("get_type", kProperty);
    d.AddMethod<&Self::set_type>("set_type", kProperty, {"value"});
    d.AddMethod<&Self::get_preserveAspect>("get_preserveAspect", kProperty);
    d.AddMethod<&Self::set_preserveAspect>("set_preserveAspect", kProperty, {"value"});
    d.AddMethod<&Self::get_fillCenter>("get_fillCenter", kProperty);
    d.AddMethod<&Self::set_fillCenter>("set_fillCenter", kProperty, {"value"});
    d.AddMethod<&Self::get_fillMethod>("get_fillMethod", kProperty);
    d.AddMethod<&Self::set_fillMethod>("set_fillMethod", kProperty, {"value"});
    d.AddMethod<&Self::get_fillAmount>("get_fillAmount", kProperty);
    d.AddMethod<&Self::set_fillAmount>("set_fillAmount", kProperty, {"value"});
    d.AddMethod<&Self::get_fillClockwise>("get_fillClockwise", kProperty);
    d.AddMethod<&Self::set_fillClockwise>("set_fillClockwise", kProperty, {"value"});
    d.AddMethod<&Self::get_fillOrigin>("get_fillOrigin", kProperty);
    d.AddMethod<&Self::set_fillOrigin>("set_fillOrigin", kProperty, {"value"});
    d.AddMethod<&Self::get_eventAlphaThreshold>("get_eventAlphaThreshold", kProperty);
    d.AddMethod<&Self::set_eventAlphaThreshold>("set_eventAlphaThreshold", kProperty, {"value"});
    d.AddMethod<&Self::get_hasBorder>("get_hasBorder", kProperty);
    d.AddMethod<&Self::get_pixelsPerUnit>("get_pixelsPerUnit", kProperty);

    d.AddMethod<&Self::get_mainTexture>("get_mainTexture", kOverride | kMethodSpecialName);
    // Registered as virtual and for the class family only: a rebuild calls it, and other scripts
    // cannot.
    d.AddMethod<&Self::OnFillVBO>("OnFillVBO", kMethodFamily | kMethodVirtual, {"vbo"});
    d.AddMethod<&Self::SetNativeSize>("SetNativeSize", kOverride);
    d.AddMethod<&Self::IsRaycastLocationValid>("IsRaycastLocationValid", kImplementation,
                                               {"screenPoint", "eventCamera"});
    d.AddMethod<&Self::OnBeforeSerialize>("OnBeforeSerialize", kImplementation);
    d.AddMethod<&Self::OnAfterDeserialize>("OnAfterDeserialize", kImplementation);
    d.AddMethod<&Self::CalculateLayoutInputHorizontal>("CalculateLayoutInputHorizontal", kImplementation);
    d.AddMethod<&Self::CalculateLayoutInputVertical>("CalculateLayoutInputVertical", kImplementation);
    d.AddMethod<&Self::get_minWidth>("get_minWidth", kImplementation | kMethodSpecialName);
    d.AddMethod<&Self::get_preferredWidth>("get_preferredWidth", kImplementation | kMethodSpecialName);
    d.AddMethod<&Self::get_flexibleWidth>("get_flexibleWidth", kImplementation | kMethodSpecialName);
    d.AddMethod<&Self::get_minHeight>("get_minHeight", kImplementation | kMethodSpecialName);
    d.AddMethod<&Self::get_preferredHeight>("get_preferredHeight", kImplementation | kMethodSpecialName);
    d.AddMethod<&Self::get_flexibleHeight>("get_flexibleHeight", kImplementation | kMethodSpecialName);
    d.AddMethod<&Self::get_layoutPriority>("get_layoutPriority", kImplementation | kMethodSpecialName);

    d.AddMethod<&Self::GetDrawingDimensions>("GetDrawingDimensions", kMethodPrivate, {"shouldPreserveAspect"});
    d.AddMethod<&Self::GenerateSimpleSprite>("GenerateSimpleSprite", kMethodPrivate, {"vbo", "preserveAspect"});
    d.AddMethod<&Self::GenerateSlicedSprite>("GenerateSlicedSprite", kMethodPrivate, {"vbo"});
    d.AddMethod<&Self::GenerateTiledSprite>("GenerateTiledSprite", kMethodPrivate, {"vbo"});
    d.AddMethod<&Self::GenerateFilledSprite>("GenerateFilledSprite", kMethodPrivate, {"vbo", "preserveAspect"});
    d.AddMethod<&Self::GetAdjustedBorders>("GetAdjustedBorders", kMethodPrivate | kMethodStatic, {"border", "rect"});
    // RadialCut has two overloads under one name, so each registration spells out the signature it
    // means.
    d.AddMethod<static_cast<bool (*)(brevix::Array<Vector2>*, brevix::Array<Vector2>*, float, bool, int32_t)>(
        &Self::RadialCut)>("RadialCut", kMethodPrivate | kMethodStatic, {"xy", "uv", "fill", "invert", "corner"});
    d.AddMethod<static_cast<void (*)(brevix::Array<Vector2>*, float, float, bool, int32_t)>(&Self::RadialCut)>(
        "RadialCut", kMethodPrivate | kMethodStatic, {"xy", "cos", "sin", "invert", "corner"});
    d.AddMethod<&Self::MapCoordinate>("MapCoordinate", kMethodPrivate, {"local", "rect"});
}
} // namespace OrmelEngine::UI

// The script name is "Image+Type", nested in Image, while the C++ type stands on its own as
// ImageType. Lookups by name have to use the script form.
BREVIX_DEFINE_ENUM(OrmelEngine::UI::ImageType, OrmelEngine::kEngineImage, OrmelEngine::UI::kUINamespace, "Image+Type")
{
    BREVIX_ENUM_VALUE(OrmelEngine::UI::ImageType, Simple);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::ImageType, Sliced);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::ImageType, Tiled);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::ImageType, Filled);
}

// Also known to scripts as nested in Image. FilledMesh treats the first two values as linear and
// splits the quad for the other three.
BREVIX_DEFINE_ENUM(OrmelEngine::UI::FillMethod, OrmelEngine::kEngineImage, OrmelEngine::UI::kUINamespace,
                   "Image+FillMethod")
{
    BREVIX_ENUM_VALUE(OrmelEngine::UI::FillMethod, Horizontal);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::FillMethod, Vertical);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::FillMethod, Radial90);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::FillMethod, Radial180);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::FillMethod, Radial360);
}
