/*
 * Turns a label's string and font data into vertices for the canvas renderer, and reports the
 * label's preferred size to layout. A setter that really changes something marks vertices, and
 * mostly layout too, as dirty. Drawing then builds generation settings in pixels, populates one
 * text generator and scales its vertices back to canvas units with a snapping offset. Measuring
 * uses a second generator, so it doesn't disturb the result that drawing reads. While a label
 * populates its generator, a flag it holds silences font texture callbacks, and an enabled label
 * stays registered with the font tracker until it is disabled.
 */
#include "scriptapi/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/script_runtime/Call.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Graphics/Canvas.h"
#include "scriptapi/ui/CanvasUpdateRegistry.h"
#include "scriptapi/ui/LayoutRebuilder.h"
#include "scriptapi/ui/UICommon.h"

namespace OrmelEngine::UI
{
namespace textfile
{
// The generator's sizes are pixels; a dynamic font rasterises no larger than this.
constexpr int32_t kMaxGeneratedSize = 1000;

// Rounds down, then applies the cap: size 15 at 1.5 pixels per unit gives 22.5 and so 22, while
// size 30 at 40 gives 1200 and so 1000.
int32_t ScaledSize(float ppu, int32_t size)
{
    return std::min((int32_t)std::floor(ppu * (float)size), kMaxGeneratedSize);
}

// How the generator's pixel-space vertices become canvas units: scaled by the units per pixel,
// then moved by the pixel-snapping offset. A scale of exactly 1 and no offset leave every value
// as it is.
struct Placement
{
    // The reciprocal of the label's pixels per unit: 2 pixels per unit gives 0.5, so a vertex at
    // pixel 20 lands at 10.
    float unitsPerPixel;
    // In canvas units, not pixels, so it must be added after the scaling.
    Vector2 offset;
    bool snaps;

    // The exact comparison is intended: when this is false, the generator's list can be used
    // without touching a vertex.
    bool Moves() const { return unitsPerPixel != 1.0f || snaps; }
};

// The generator populated for the rectangle (answering from its last result when nothing
// changed), and where its vertices go.
Placement Populate(Text* text, const Rect& rect)
{
    // Callers set m_DisableFontTextureChangedCallback around this call, because a font texture
    // change raised while populating would otherwise invalidate the generator in use.
    text->get_cachedTextGenerator()->Populate(text->m_Text, text->GetGenerationSettings(rect.get_size()));
    // Centred text snaps by its left or top edge.
    const Vector2 pivot = Text::GetTextAnchorPivot(text->m_FontData.m_Alignment);
    // Exact comparison works because the pivots are the literals 0, 0.5 and 1. A right-aligned
    // label takes xMax and a lower one yMin; MiddleCenter, at (0.5, 0.5), takes xMin and yMax.
    const Vector2 reference{pivot.x == 1.0f ? rect.get_xMax() : rect.get_xMin(),
                            pivot.y == 0.0f ? rect.get_yMin() : rect.get_yMax()};
    const Vector2 adjusted = text->PixelAdjustPoint(reference);
    Placement placement;
    // Only the shift is kept, so the whole text moves as one: a reference at 10.25 adjusted to
    // 10.5 moves each vertex by 0.25.
    placement.offset = Vector2{adjusted.x - reference.x, adjusted.y - reference.y};
    placement.snaps = placement.offset.x != 0.0f || placement.offset.y != 0.0f;
    placement.unitsPerPixel = 1.0f / text->get_pixelsPerUnit();
    return placement;
}

// The generator's vertices appended as a block, then scaled and moved in place when they move.
void AppendPlaced(VertexList* vbo, brevix::List<UIVertex>* verts, const Placement& placement)
{
    // Taken before the append, so vertices already in the list are not scaled a second time.
    const int32_t first = vbo->get_Count();
    vbo->AddRange(verts);
    if (!placement.Moves())
        return;
    const float scale = placement.unitsPerPixel;
    // The pointer must be fetched after AddRange, since growing the list can replace its backing
    // array.
    UIVertex* vertex = vbo->_items->data() + first;
    UIVertex* const end = vbo->_items->data() + vbo->get_Count();
    for (; vertex != end; ++vertex)
    {
        vertex->position.x *= scale;
        vertex->position.y *= scale;
        vertex->position.z *= scale;
        if (placement.snaps)
        {
            // The offset applies to x and y only; depth is scaled but not snapped. With a scale of
            // 0.5 and an offset of 0.25, pixel 20 ends at 10.25.
            vertex->position.x += placement.offset.x;
            vertex->position.y += placement.offset.y;
        }
    }
}

// A false result means the renderer did not take the vertices, and UpdateGeometry then places them
// itself in a lent list.
InternalCallSlot<bool(CanvasRenderer*, brevix::Object*, float, Vector2&)> s_TrySetPlacedVertices(
    "OrmelEngine.CanvasRenderer::INTERNAL_TrySetPlacedVertices(System.Collections.Generic.List`1<OrmelEngine.UIVertex>,"
    "System.Single,OrmelEngine.Vector2&)");

// Whether the object's class fills its vertices with Text's own OnFillVBO.
bool FillsWithTextsOwn(Text* text)
{
    // An override in a derived class puts another method in the same vtable slot, so comparing the
    // slot's entry with Text's method detects it. A slot outside the table, including a negative
    // one made huge by the cast, counts as not overridden.
    const brevix::Method* own = BREVIX_METHOD(Text, "OnFillVBO", 1);
    const std::vector<const brevix::Method*>& vtable = text->klass->vtable;
    const size_t slot = (size_t)own->slot;
    return slot >= vtable.size() || vtable[slot] == own;
}
} // namespace textfile

// Shared by all labels and fetched on first use.
Material* Text::s_DefaultText;

void Text::ctor()
{
    // The font data and text are set before the base constructor runs, so anything it reaches
    // already finds a non-null string.
    m_FontData = FontData::get_defaultFontData();
    m_Text = brevix::EmptyString();
    MaskableGraphic::ctor();
}

TextGenerator* Text::get_cachedTextGenerator()
{
    // Created on first use and then kept. A label that already has text passes its length to the
    // new generator; later texts of other lengths use the same one.
    if (m_TextCache == nullptr)
        m_TextCache = brevix::Strings::IsNullOrEmpty(m_Text) ? TextGenerator::Create() : TextGenerator::Create(m_Text->length);
    return m_TextCache;
}

TextGenerator* Text::get_cachedTextGeneratorForLayout()
{
    // Kept apart from the drawing generator because measuring uses other extents, such as zero
    // width, and would replace the laid-out vertices.
    if (m_TextCacheForLayout == nullptr)
        m_TextCacheForLayout = TextGenerator::Create();
    return m_TextCacheForLayout;
}

Material* Text::get_defaultMaterial()
{
    if (OrmelEngine::Object::op_Equality(s_DefaultText, nullptr))
        s_DefaultText = Canvas::GetDefaultCanvasTextMaterial();
    return s_DefaultText;
}

Texture* Text::get_mainTexture()
{
    // Tries the font material's texture first, then the label's own material, then the base
    // graphic. A font without a material or texture falls through to the next choice.
    Font* font = get_font();
    if (OrmelEngine::Object::op_Inequality(font, nullptr))
    {
        Material* material = font->get_material();
        if (OrmelEngine::Object::op_Inequality(material, nullptr))
        {
            Texture* texture = material->get_mainTexture();
            if (OrmelEngine::Object::op_Inequality(texture, nullptr))
                return texture;
        }
    }
    if (OrmelEngine::Object::op_Inequality(m_Material, nullptr))
        return m_Material->get_mainTexture();
    return Graphic::get_mainTexture();
}

void Text::FontTextureChanged()
{
    // The engine's comparison can call an object null although its pointer is not, so this catches
    // a label that is gone but still tracked, and drops it from the tracker.
    if (OrmelEngine::Object::op_Equality(this, nullptr))
    {
        FontUpdateTracker::UntrackText(this);
        return;
    }
    if (m_DisableFontTextureChangedCallback)
        return;
    // Done before the active check, so an inactive label also lays out anew the next time it is
    // drawn.
    get_cachedTextGenerator()->Invalidate();
    if (!CallIsActive())
        return;
    // During a rebuild the geometry is remade on the spot; outside one the label is marked dirty
    // instead.
    if (CanvasUpdateRegistry::IsRebuildingGraphics() || CanvasUpdateRegistry::IsRebuildingLayout())
        CallUpdateGeometry();
    else
        CallSetAllDirty();
}

void Text::set_font(Font* value)
{
    if (OrmelEngine::Object::op_Equality(m_FontData.m_Font, value))
        return;
    // The tracker receives only the label, so the label leaves it while still holding the old font
    // and joins again once it holds the new one. Keep this order.
    FontUpdateTracker::UntrackText(this);
    m_FontData.m_Font = value;
    FontUpdateTracker::TrackText(this);
    CallSetAllDirty();
}

// After the string is handed out, the next SetCharacters with new characters must allocate, even
// for an equal length. Code that only needs to read should use GetCharacters, which keeps the
// string reusable.
brevix::String* Text::get_text()
{
    // Handed out, the label's own string is immutable from now on, as every string is.
    if (m_Text == m_OwnText)
        m_OwnText = nullptr;
    return m_Text;
}

std::u16string_view Text::GetCharacters() const
{
    // The view points into the current string and does not keep it: a later SetCharacters of the
    // same length can rewrite the characters under it.
    return m_Text != nullptr ? m_Text->View() : std::u16string_view();
}

// Sets the text without a new string where it can. Going from "12:59" to "13:00" rewrites the
// label's own five characters in place; going from "9" to "10" allocates.
void Text::SetCharacters(std::u16string_view characters)
{
    if (characters.empty())
    {
        // The label's own string is not released here, so a later text of its length can still
        // reuse it.
        set_text(nullptr);
        return;
    }
    // Must come before the in-place write, which would destroy the old characters it compares
    // with.
    if (GetCharacters() == characters)
        return;
    if (m_OwnText != nullptr && (size_t)m_OwnText->length == characters.size())
    {
        std::copy(characters.begin(), characters.end(), m_OwnText->Chars());
        // A generator may remember this very string as the text it laid out last, which would
        // answer the new characters from the old result: both lay out anew.
        if (m_TextCache != nullptr)
            m_TextCache->Invalidate();
        if (m_TextCacheForLayout != nullptr)
            m_TextCacheForLayout->Invalidate();
    }
    else
        m_OwnText = brevix::NewString(characters);
    // Needed after an in-place write too, since set_text may have pointed m_Text at another string
    // in the meantime.
    m_Text = m_OwnText;
    CallSetVerticesDirty();
    CallSetLayoutDirty();
}

void Text::set_text(brevix::String* value)
{
    if (brevix::Strings::IsNullOrEmpty(value))
    {
        if (brevix::Strings::IsNullOrEmpty(m_Text))
            return;
        // Null is stored as the empty string, so this setter never leaves m_Text null.
        m_Text = brevix::EmptyString();
        CallSetVerticesDirty();
    }
    else if (!brevix::Strings::Equals(m_Text, value))
    {
        // The comparison is by content: a different string object with equal characters is
        // ignored, and the label keeps the one it had.
        m_Text = value;
        CallSetVerticesDirty();
        CallSetLayoutDirty();
    }
}

// Each font-data property: nothing for its value, otherwise vertices and layout dirtied.
#define ORMEL_TEXT_PROPERTY(Type, Name, Field) \
    void Text::set_##Name(Type value)         \
    {                                          \
        if (m_FontData.Field == value)         \
            return;                            \
        m_FontData.Field = value;              \
        CallSetVerticesDirty();                \
        CallSetLayoutDirty();                  \
    }
// The same property list is expanded again in the class definition, so a property added there gets
// both its setter and its registration.
ORMEL_TEXT_FONT_DATA_PROPERTIES(ORMEL_TEXT_PROPERTY)
#undef ORMEL_TEXT_PROPERTY

float Text::get_pixelsPerUnit()
{
    // Decides how many generator pixels make one canvas unit; both the settings and the vertex
    // placement depend on it, so they must see the same value. Without a canvas it is 1.
    Canvas* canvas = get_canvas();
    if (!OrmelEngine::Object::op_Implicit(canvas))
        return 1.0f;
    Font* font = get_font();
    // A dynamic font is rasterised at the size the canvas needs, so the canvas scale is the
    // answer. A missing font is treated the same way.
    if (!OrmelEngine::Object::op_Implicit(font) || font->get_dynamic())
        return canvas->get_scaleFactor();
    const int32_t fontSize = font->get_fontSize();
    // Guards the division, and also keeps the result from being 0, which Populate would turn into
    // an infinite scale.
    if (m_FontData.m_FontSize <= 0 || fontSize <= 0)
        return 1.0f;
    // A fixed font of size 32 shown at size 16 gives 2, so its vertices are later scaled by 0.5.
    return (float)fontSize / (float)m_FontData.m_FontSize;
}

void Text::OnEnable()
{
    MaskableGraphic::OnEnable();
    // A disabled label is untracked and misses font texture changes, so its cached result can't be
    // relied on when it comes back.
    get_cachedTextGenerator()->Invalidate();
    FontUpdateTracker::TrackText(this);
}

void Text::OnDisable()
{
    FontUpdateTracker::UntrackText(this);
    MaskableGraphic::OnDisable();
}

void Text::UpdateGeometry()
{
    // Without a font the renderer is left as it is.
    if (OrmelEngine::Object::op_Equality(get_font(), nullptr))
        return;
    // A text that fills its vertices itself and that nothing modifies skips the lent vertex list:
    // the generator's own list goes to the renderer, which scales and snaps the vertices on the
    // way in when they move; one copy rather than two. Anything else takes the graphic's way.
    RectTransform* rectTransform = get_rectTransform();
    // Each condition rules out a case where the generator's list alone would not be the final
    // geometry, such as a vertex modifier or a derived class with its own OnFillVBO.
    if (rectTransform == nullptr || !KnownWithoutVertexModifiers() || !textfile::FillsWithTextsOwn(this) ||
        !OrmelEngine::Object::op_Implicit(get_font()))
    {
        Graphic::UpdateGeometry();
        return;
    }
    const Rect rect = rectTransform->get_rect();
    // A negative size draws nothing; NaN counts as negative too.
    if (!(rect.get_width() >= 0.0f && rect.get_height() >= 0.0f))
    {
        Graphic::UpdateGeometry();
        return;
    }
    // Without the flag, a font texture change during Populate would reach FontTextureChanged,
    // which in a rebuild calls UpdateGeometry again from inside itself.
    m_DisableFontTextureChangedCallback = true;
    const textfile::Placement placement = textfile::Populate(this, rect);
    brevix::List<UIVertex>* verts = get_cachedTextGenerator()->get_verts();
    m_DisableFontTextureChangedCallback = false;
    if (!placement.Moves())
    {
        // This is the generator's own list, still its cached result, so it is passed on
        // unmodified.
        SetRendererVertices(verts);
        return;
    }
    // A renderer held and alive takes the vertices placed; a gone one and an oversized list
    // (which warns) go the lent list's way.
    Vector2 offset = placement.offset;
    // The count is tested first, so an oversized list never reaches the renderer call.
    if (verts->get_Count() <= CanvasRenderer::kMaxVertices &&
        textfile::s_TrySetPlacedVertices.Get()(m_CanvasRender, verts, placement.unitsPerPixel, offset))
        return;
    // Placing works on a copy because the generator may answer the next Populate from its list,
    // which must stay in pixels. The lent list has to be returned once the renderer has been given
    // it.
    VertexList* vbo = LendRebuildList();
    textfile::AppendPlaced(vbo, verts, placement);
    SetRendererVertices(vbo);
    ReturnRebuildList(vbo);
}

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents)
{
    TextGenerationSettings settings{};
    const float ppu = get_pixelsPerUnit();
    // The extents arrive in canvas units and leave in pixels: a width of 200 at 2 pixels per unit
    // becomes 400, plus kEpsilon.
    settings.generationExtents = Vector2{extents.x * ppu + kEpsilon, extents.y * ppu + kEpsilon};
    Font* font = get_font();
    // For other fonts the three sizes stay at the zero set by the initialiser; their scaling comes
    // from the size ratio in get_pixelsPerUnit.
    if (OrmelEngine::Object::op_Inequality(font, nullptr) && font->get_dynamic())
    {
        settings.fontSize = textfile::ScaledSize(ppu, m_FontData.m_FontSize);
        settings.resizeTextMinSize = textfile::ScaledSize(ppu, m_FontData.m_MinSize);
        settings.resizeTextMaxSize = textfile::ScaledSize(ppu, m_FontData.m_MaxSize);
    }
    settings.textAnchor = m_FontData.m_Alignment;
    settings.color = m_Color;
    settings.font = font;
    settings.pivot = brevix::NotNull(get_rectTransform())->get_pivot();
    settings.richText = m_FontData.m_RichText;
    settings.lineSpacing = m_FontData.m_LineSpacing;
    settings.fontStyle = m_FontData.m_FontStyle;
    settings.resizeTextForBestFit = m_FontData.m_BestFit;
    settings.updateBounds = false;
    settings.horizontalOverflow = m_FontData.m_HorizontalOverflow;
    settings.verticalOverflow = m_FontData.m_VerticalOverflow;
    return settings;
}

// x runs from 0 at the left to 1 at the right, y from 0 at the bottom to 1 at the top. Populate
// compares these values exactly, so they must stay exact. A value outside the enumeration gives
// the lower left.
Vector2 Text::GetTextAnchorPivot(TextAnchor anchor)
{
    switch (anchor)
    {
    case TextAnchor::UpperLeft: return Vector2{0.0f, 1.0f};
    case TextAnchor::UpperCenter: return Vector2{0.5f, 1.0f};
    case TextAnchor::UpperRight: return Vector2{1.0f, 1.0f};
    case TextAnchor::MiddleLeft: return Vector2{0.0f, 0.5f};
    case TextAnchor::MiddleCenter: return Vector2{0.5f, 0.5f};
    case TextAnchor::MiddleRight: return Vector2{1.0f, 0.5f};
    case TextAnchor::LowerLeft: return Vector2{0.0f, 0.0f};
    case TextAnchor::LowerCenter: return Vector2{0.5f, 0.0f};
    case TextAnchor::LowerRight: return Vector2{1.0f, 0.0f};
    }
    return Vector2{0.0f, 0.0f};
}

void Text::OnFillVBO(VertexList* vbo)
{
    // Without a font nothing is appended, and whatever vbo already holds stays unchanged.
    if (!OrmelEngine::Object::op_Implicit(get_font()))
        return;
    m_DisableFontTextureChangedCallback = true;
    const Rect rect = brevix::NotNull(get_rectTransform())->get_rect();
    const textfile::Placement placement = textfile::Populate(this, rect);
    textfile::AppendPlaced(vbo, get_cachedTextGenerator()->get_verts(), placement);
    m_DisableFontTextureChangedCallback = false;
}

float Text::get_preferredWidth()
{
    // Zero extents are passed because the wanted width must not depend on the current one. The
    // result comes in pixels: 300 at 2 pixels per unit gives 150 units.
    TextGenerationSettings settings = GetGenerationSettings(Vector2{0.0f, 0.0f});
    return get_cachedTextGeneratorForLayout()->GetPreferredWidth(m_Text, settings) / get_pixelsPerUnit();
}

float Text::get_preferredHeight()
{
    // The height depends on how lines wrap in the current width, so the width must be settled
    // before this is asked.
    const float width = brevix::NotNull(get_rectTransform())->get_rect().get_width();
    TextGenerationSettings settings = GetGenerationSettings(Vector2{width, 0.0f});
    return get_cachedTextGeneratorForLayout()->GetPreferredHeight(m_Text, settings) / get_pixelsPerUnit();
}

brevix::String* Text::CallGetText()
{
    // Goes through the managed method, so a derived class's override runs; calling get_text
    // directly from C++ would skip it.
    return brevix::CallOverride<brevix::String*>(this, BREVIX_METHOD(Text, "get_text", 0));
}
void Text::CallSetText(brevix::String* value)
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(Text, "set_text", 1), value);
}

BREVIX_DEFINE_CLASS(Text, MaskableGraphic, kEngineImage, kUINamespace, "Text",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Serialization::StoredField;
    using Self = Text;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kOverride = kMethodPublic | kMethodVirtual;
    constexpr uint32_t kMessage = kMethodFamily | kMethodVirtual;
    // The new-slot flag starts a virtual method of Text's own, whereas kOverride and kMessage
    // without it take over the slot inherited from the base class.
    constexpr uint32_t kNewVirtual = kMethodPublic | kMethodVirtual | kMethodNewSlot;
    d.AddInterface(ILayoutElement::StaticClass());
    d.AddAttribute(CustomAttribute{AddComponentMenu::StaticClass(), {"UI/Text"}, {11.0}, {}, {}});
    // The font data and the text are the label's stored state. The fields below are marked as not
    // serialized because they can be rebuilt from these two or are only needed at run time.
    StoredField(d.AddField("m_FontData", &Self::m_FontData, kFieldPrivate));
    StoredField(d.AddField("m_Text", &Self::m_Text, kFieldFamily));
    d.AddField("m_OwnText", &Self::m_OwnText, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_TextCache", &Self::m_TextCache, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_TextCacheForLayout", &Self::m_TextCacheForLayout, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_DisableFontTextureChangedCallback", &Self::m_DisableFontTextureChangedCallback,
               kFieldFamily | kFieldNotSerialized);
    d.AddStaticField("s_DefaultText", &Self::s_DefaultText, kFieldFamily);
    d.AddCtor<&Self::ctor>(kMethodFamily);

    d.AddMethod<&Self::get_cachedTextGenerator>("get_cachedTextGenerator", kProperty);
    d.AddMethod<&Self::get_cachedTextGeneratorForLayout>("get_cachedTextGeneratorForLayout", kProperty);
    d.AddMethod<&Self::get_defaultMaterial>("get_defaultMaterial", kOverride | kMethodSpecialName);
    d.AddMethod<&Self::get_mainTexture>("get_mainTexture", kOverride | kMethodSpecialName);
    d.AddMethod<&Self::FontTextureChanged>("FontTextureChanged", kMethodPublic);
    d.AddMethod<&Self::get_font>("get_font", kProperty);
    d.AddMethod<&Self::set_font>("set_font", kProperty, {"value"});
    // CallGetText and CallSetText look these two up by name and parameter count, so a change here
    // must be made there as well.
    d.AddMethod<&Self::get_text>("get_text", kNewVirtual | kMethodSpecialName);
    d.AddMethod<&Self::set_text>("set_text", kNewVirtual | kMethodSpecialName, {"value"});
#define ORMEL_TEXT_PROPERTY(Type, Name, Field)                  \
    d.AddMethod<&Self::get_##Name>("get_" #Name, kProperty);    \
    d.AddMethod<&Self::set_##Name>("set_" #Name, kProperty, {"value"});
    ORMEL_TEXT_FONT_DATA_PROPERTIES(ORMEL_TEXT_PROPERTY)
#undef ORMEL_TEXT_PROPERTY
    d.AddMethod<&Self::get_pixelsPerUnit>("get_pixelsPerUnit", kProperty);
    d.AddMethod<&Self::OnEnable>("OnEnable", kMessage);
    d.AddMethod<&Self::OnDisable>("OnDisable", kMessage);
    d.AddMethod<&Self::UpdateGeometry>("UpdateGeometry", kMessage);
    d.AddMethod<&Self::GetGenerationSettings>("GetGenerationSettings", kMethodPublic, {"extents"});
    d.AddMethod<&Self::GetTextAnchorPivot>("GetTextAnchorPivot", kMethodPublic | kMethodStatic, {"anchor"});
    // FillsWithTextsOwn finds this entry by its name and single parameter, and relies on it being
    // virtual to have a slot to compare.
    d.AddMethod<&Self::OnFillVBO>("OnFillVBO", kMethodFamily | kMethodVirtual, {"vbo"});
    // The layout element, as virtual members of the class.
    d.AddMethod<&Self::CalculateLayoutInputHorizontal>("CalculateLayoutInputHorizontal", kNewVirtual);
    // These members have new slots so that derived classes can override what the label reports to
    // layout.
    d.AddMethod<&Self::CalculateLayoutInputVertical>("CalculateLayoutInputVertical", kNewVirtual);
    d.AddMethod<&Self::get_minWidth>("get_minWidth", kNewVirtual | kMethodSpecialName);
    d.AddMethod<&Self::get_preferredWidth>("get_preferredWidth", kNewVirtual | kMethodSpecialName);
    d.AddMethod<&Self::get_flexibleWidth>("get_flexibleWidth", kNewVirtual | kMethodSpecialName);
    d.AddMethod<&Self::get_minHeight>("get_minHeight", kNewVirtual | kMethodSpecialName);
    d.AddMethod<&Self::get_preferredHeight>("get_preferredHeight", kNewVirtual | kMethodSpecialName);
    d.AddMethod<&Self::get_flexibleHeight>("get_flexibleHeight", kNewVirtual | kMethodSpecialName);
    d.AddMethod<&Self::get_layoutPriority>("get_layoutPriority", kNewVirtual | kMethodSpecialName);
}
} // namespace OrmelEngine::UI
