#include "scriptapi/Graphics/TextGenerator.h"

#include <algorithm>

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Math/Mathf.h"

namespace OrmelEngine
{
namespace textgeneratorscript
{
InternalCallSlot<void(TextGenerator*)> s_Init("OrmelEngine.TextGenerator::Init()");
InternalCallSlot<void(TextGenerator*)> s_Dispose("OrmelEngine.TextGenerator::Dispose_cpp()");
InternalCallSlot<bool(TextGenerator*, brevix::String*, Font*, Color&, int32_t, float, FontStyle, bool, bool, int32_t,
                      int32_t, int32_t, int32_t, bool, TextAnchor, float, float, float, float, bool)>
    s_Populate("OrmelEngine.TextGenerator::INTERNAL_CALL_Populate_Internal_cpp(OrmelEngine.TextGenerator,System.String,"
               "OrmelEngine.Font,OrmelEngine.Color&,System.Int32,System.Single,OrmelEngine.FontStyle,System.Boolean,"
               "System.Boolean,System.Int32,System.Int32,System.Int32,System.Int32,System.Boolean,OrmelEngine."
               "TextAnchor,System.Single,System.Single,System.Single,System.Single,System.Boolean)");
InternalCallSlot<Rect(TextGenerator*)> s_RectExtents("OrmelEngine.TextGenerator::get_rectExtents()");
InternalCallSlot<int32_t(TextGenerator*)> s_VertexCount("OrmelEngine.TextGenerator::get_vertexCount()");
InternalCallSlot<int32_t(TextGenerator*)> s_CharacterCount("OrmelEngine.TextGenerator::get_characterCount()");
InternalCallSlot<int32_t(TextGenerator*)> s_LineCount("OrmelEngine.TextGenerator::get_lineCount()");
InternalCallSlot<int32_t(TextGenerator*)> s_FontSizeUsedForBestFit(
    "OrmelEngine.TextGenerator::get_fontSizeUsedForBestFit()");
InternalCallSlot<void(TextGenerator*, brevix::Object*)> s_GetVertices(
    "OrmelEngine.TextGenerator::GetVerticesInternal(System.Object)");
InternalCallSlot<void(TextGenerator*, brevix::Object*)> s_GetCharacters(
    "OrmelEngine.TextGenerator::GetCharactersInternal(System.Object)");
InternalCallSlot<void(TextGenerator*, brevix::Object*)> s_GetLines(
    "OrmelEngine.TextGenerator::GetLinesInternal(System.Object)");
InternalCallSlot<brevix::Array<UIVertex>*(TextGenerator*)> s_VerticesArray(
    "OrmelEngine.TextGenerator::GetVerticesArray()");
InternalCallSlot<brevix::Array<UICharInfo>*(TextGenerator*)> s_CharactersArray(
    "OrmelEngine.TextGenerator::GetCharactersArray()");
InternalCallSlot<brevix::Array<UILineInfo>*(TextGenerator*)> s_LinesArray("OrmelEngine.TextGenerator::GetLinesArray()");

// Interned once: the warnings are logged on every real generation.
brevix::String* SizeAndStyleWarning()
{
    return brevix::Intern(u"Font size and style overrides are only supported for dynamic fonts.");
}
brevix::String* BestFitWarning()
{
    return brevix::Intern(u"BestFit is only suppoerted for dynamic fonts.");
}
} // namespace textgeneratorscript

// ---- TextGenerationSettings ------------------------------------------------------------------

bool TextGenerationSettings::CompareColors(Color left, Color right)
{
    const Color32 a = Color32::op_Implicit(left);
    const Color32 b = Color32::op_Implicit(right);
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool TextGenerationSettings::CompareVector2(Vector2 left, Vector2 right)
{
    return Mathf::Approximately(left.x, right.x) && Mathf::Approximately(left.y, right.y);
}

bool TextGenerationSettings::Equals(TextGenerationSettings other)
{
    return CompareColors(color, other.color) && fontSize == other.fontSize &&
           Mathf::Approximately(lineSpacing, other.lineSpacing) && resizeTextMinSize == other.resizeTextMinSize &&
           resizeTextMaxSize == other.resizeTextMaxSize && fontStyle == other.fontStyle &&
           richText == other.richText && textAnchor == other.textAnchor &&
           resizeTextForBestFit == other.resizeTextForBestFit && updateBounds == other.updateBounds &&
           horizontalOverflow == other.horizontalOverflow && verticalOverflow == other.verticalOverflow &&
           CompareVector2(generationExtents, other.generationExtents) && CompareVector2(pivot, other.pivot) &&
           OrmelEngine::Object::op_Equality(font, other.font);
}

// ---- TextGenerator ---------------------------------------------------------------------------

void TextGenerator::ctor()
{
    ctor_capacity(50);
}

void TextGenerator::ctor_capacity(int32_t initialCapacity)
{
    m_Verts = brevix::List<UIVertex>::Create((initialCapacity + 1) * 4);
    m_Characters = brevix::List<UICharInfo>::Create(initialCapacity + 1);
    m_Lines = brevix::List<UILineInfo>::Create(20);
    Init();
}

TextGenerator* TextGenerator::Create(int32_t initialCapacity)
{
    auto* generator = brevix::New<TextGenerator>();
    generator->ctor_capacity(initialCapacity);
    return generator;
}

void TextGenerator::Init() { textgeneratorscript::s_Init.Get()(this); }
void TextGenerator::Dispose_cpp() { textgeneratorscript::s_Dispose.Get()(this); }

void TextGenerator::Finalize()
{
    // Dispose_cpp cleared m_Ptr when it ran first: nothing is freed twice.
    Dispose_cpp();
}

bool TextGenerator::Populate(brevix::String* str, TextGenerationSettings settings)
{
    if (m_HasGenerated && brevix::Strings::Equals(str, m_LastString) && settings.Equals(m_LastSettings))
        return m_LastValid;
    return PopulateAlways(str, settings);
}

bool TextGenerator::PopulateAlways(brevix::String* str, TextGenerationSettings settings)
{
    m_LastString = str;
    m_HasGenerated = true;
    m_CachedVerts = false;
    m_CachedCharacters = false;
    m_CachedLines = false;
    m_LastSettings = settings;
    const TextGenerationSettings v = ValidatedSettings(settings);
    m_LastValid = Populate_Internal(str, v.font, v.color, v.fontSize, v.lineSpacing, v.fontStyle, v.richText,
                                    v.resizeTextForBestFit, v.resizeTextMinSize, v.resizeTextMaxSize,
                                    v.verticalOverflow, v.horizontalOverflow, v.updateBounds, v.textAnchor,
                                    v.generationExtents, v.pivot, v.generateOutOfBounds);
    return m_LastValid;
}

TextGenerationSettings TextGenerator::ValidatedSettings(TextGenerationSettings settings)
{
    // A null font goes the way of a font that is not dynamic.
    if (OrmelEngine::Object::op_Inequality(settings.font, nullptr) && settings.font->get_dynamic())
        return settings;
    if (settings.fontSize != 0 || settings.fontStyle != FontStyle::Normal)
    {
        Debug::LogWarning(textgeneratorscript::SizeAndStyleWarning());
        settings.fontSize = 0;
        settings.fontStyle = FontStyle::Normal;
    }
    if (settings.resizeTextForBestFit)
    {
        Debug::LogWarning(textgeneratorscript::BestFitWarning());
        settings.resizeTextForBestFit = false;
    }
    return settings;
}

float TextGenerator::GetPreferredWidth(brevix::String* str, TextGenerationSettings settings)
{
    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    settings.updateBounds = true;
    Populate(str, settings);
    return get_rectExtents().m_Width;
}

float TextGenerator::GetPreferredHeight(brevix::String* str, TextGenerationSettings settings)
{
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    settings.updateBounds = true;
    Populate(str, settings);
    return get_rectExtents().m_Height;
}

Rect TextGenerator::get_rectExtents() { return textgeneratorscript::s_RectExtents.Get()(this); }
int32_t TextGenerator::get_vertexCount() { return textgeneratorscript::s_VertexCount.Get()(this); }
int32_t TextGenerator::get_characterCount() { return textgeneratorscript::s_CharacterCount.Get()(this); }
int32_t TextGenerator::get_lineCount() { return textgeneratorscript::s_LineCount.Get()(this); }
int32_t TextGenerator::get_fontSizeUsedForBestFit() { return textgeneratorscript::s_FontSizeUsedForBestFit.Get()(this); }

int32_t TextGenerator::get_characterCountVisible()
{
    if (brevix::Strings::IsNullOrEmpty(m_LastString))
        return 0;
    // Integer division truncates toward zero: 0 vertices give 0, not -1.
    return std::min(m_LastString->length, std::max(0, (get_vertexCount() - 4) / 4));
}

brevix::List<UIVertex>* TextGenerator::get_verts()
{
    if (!m_CachedVerts)
    {
        GetVertices(m_Verts);
        m_CachedVerts = true;
    }
    return m_Verts;
}

brevix::List<UICharInfo>* TextGenerator::get_characters()
{
    if (!m_CachedCharacters)
    {
        GetCharacters(m_Characters);
        m_CachedCharacters = true;
    }
    return m_Characters;
}

brevix::List<UILineInfo>* TextGenerator::get_lines()
{
    if (!m_CachedLines)
    {
        GetLines(m_Lines);
        m_CachedLines = true;
    }
    return m_Lines;
}

void TextGenerator::GetVerticesInternal(brevix::Object* vertices) { textgeneratorscript::s_GetVertices.Get()(this, vertices); }
void TextGenerator::GetCharactersInternal(brevix::Object* characters)
{
    textgeneratorscript::s_GetCharacters.Get()(this, characters);
}
void TextGenerator::GetLinesInternal(brevix::Object* lines) { textgeneratorscript::s_GetLines.Get()(this, lines); }
brevix::Array<UIVertex>* TextGenerator::GetVerticesArray() { return textgeneratorscript::s_VerticesArray.Get()(this); }
brevix::Array<UICharInfo>* TextGenerator::GetCharactersArray()
{
    return textgeneratorscript::s_CharactersArray.Get()(this);
}
brevix::Array<UILineInfo>* TextGenerator::GetLinesArray() { return textgeneratorscript::s_LinesArray.Get()(this); }

bool TextGenerator::Populate_Internal(brevix::String* str, Font* font, Color color, int32_t size, float lineSpacing,
                                      FontStyle style, bool richText, bool resizeTextForBestFit,
                                      int32_t resizeTextMinSize, int32_t resizeTextMaxSize,
                                      VerticalWrapMode verticalOverFlow, HorizontalWrapMode horizontalOverflow,
                                      bool updateBounds, TextAnchor anchor, Vector2 extents, Vector2 pivot,
                                      bool generateOutOfBounds)
{
    return Populate_Internal_cpp(str, font, color, size, lineSpacing, style, richText, resizeTextForBestFit,
                                 resizeTextMinSize, resizeTextMaxSize, (int32_t)verticalOverFlow,
                                 (int32_t)horizontalOverflow, updateBounds, anchor, extents.x, extents.y, pivot.x,
                                 pivot.y, generateOutOfBounds);
}

bool TextGenerator::Populate_Internal_cpp(brevix::String* str, Font* font, Color color, int32_t size,
                                          float lineSpacing, FontStyle style, bool richText,
                                          bool resizeTextForBestFit, int32_t resizeTextMinSize,
                                          int32_t resizeTextMaxSize, int32_t verticalOverFlow,
                                          int32_t horizontalOverflow, bool updateBounds, TextAnchor anchor,
                                          float extentsX, float extentsY, float pivotX, float pivotY,
                                          bool generateOutOfBounds)
{
    return INTERNAL_CALL_Populate_Internal_cpp(this, str, font, color, size, lineSpacing, style, richText,
                                               resizeTextForBestFit, resizeTextMinSize, resizeTextMaxSize,
                                               verticalOverFlow, horizontalOverflow, updateBounds, anchor, extentsX,
                                               extentsY, pivotX, pivotY, generateOutOfBounds);
}

bool TextGenerator::INTERNAL_CALL_Populate_Internal_cpp(TextGenerator* self, brevix::String* str, Font* font,
                                                        Color& color, int32_t size, float lineSpacing,
                                                        FontStyle style, bool richText, bool resizeTextForBestFit,
                                                        int32_t resizeTextMinSize, int32_t resizeTextMaxSize,
                                                        int32_t verticalOverFlow, int32_t horizontalOverflow,
                                                        bool updateBounds, TextAnchor anchor, float extentsX,
                                                        float extentsY, float pivotX, float pivotY,
                                                        bool generateOutOfBounds)
{
    return textgeneratorscript::s_Populate.Get()(self, str, font, color, size, lineSpacing, style, richText,
                                                 resizeTextForBestFit, resizeTextMinSize, resizeTextMaxSize,
                                                 verticalOverFlow, horizontalOverflow, updateBounds, anchor, extentsX,
                                                 extentsY, pivotX, pivotY, generateOutOfBounds);
}

BREVIX_DEFINE_VALUETYPE(TextGenerationSettings, kEngineImage, kEngineNamespace, "TextGenerationSettings",
                        kValueTypeFlags)
{
    using namespace brevix;
    using Self = TextGenerationSettings;
    d.AddField("font", &Self::font, kFieldPublic);
    d.AddField("color", &Self::color, kFieldPublic);
    d.AddField("fontSize", &Self::fontSize, kFieldPublic);
    d.AddField("lineSpacing", &Self::lineSpacing, kFieldPublic);
    d.AddField("richText", &Self::richText, kFieldPublic);
    d.AddField("fontStyle", &Self::fontStyle, kFieldPublic);
    d.AddField("textAnchor", &Self::textAnchor, kFieldPublic);
    d.AddField("resizeTextForBestFit", &Self::resizeTextForBestFit, kFieldPublic);
    d.AddField("resizeTextMinSize", &Self::resizeTextMinSize, kFieldPublic);
    d.AddField("resizeTextMaxSize", &Self::resizeTextMaxSize, kFieldPublic);
    d.AddField("updateBounds", &Self::updateBounds, kFieldPublic);
    d.AddField("verticalOverflow", &Self::verticalOverflow, kFieldPublic);
    d.AddField("horizontalOverflow", &Self::horizontalOverflow, kFieldPublic);
    d.AddField("generationExtents", &Self::generationExtents, kFieldPublic);
    d.AddField("pivot", &Self::pivot, kFieldPublic);
    d.AddField("generateOutOfBounds", &Self::generateOutOfBounds, kFieldPublic);
    d.AddMethod<&Self::CompareColors>("CompareColors", kMethodPrivate, {"left", "right"});
    d.AddMethod<&Self::CompareVector2>("CompareVector2", kMethodPrivate, {"left", "right"});
    d.AddMethod<&Self::Equals>("Equals", kMethodPublic, {"other"});
}

BREVIX_DEFINE_CLASS(TextGenerator, brevix::Object, kEngineImage, kEngineNamespace, "TextGenerator", kSealedClassFlags)
{
    using namespace brevix;
    using Self = TextGenerator;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddInterface(IDisposable::StaticClass());
    d.AddField("m_Ptr", &Self::m_Ptr, kFieldAssembly).customAttributes.push_back(Attr<NotRenamedAttribute>());
    d.AddField("m_LastString", &Self::m_LastString, kFieldPrivate);
    d.AddField("m_LastSettings", &Self::m_LastSettings, kFieldPrivate);
    d.AddField("m_HasGenerated", &Self::m_HasGenerated, kFieldPrivate);
    d.AddField("m_LastValid", &Self::m_LastValid, kFieldPrivate);
    d.AddField("m_Verts", &Self::m_Verts, kFieldPrivate);
    d.AddField("m_Characters", &Self::m_Characters, kFieldPrivate);
    d.AddField("m_Lines", &Self::m_Lines, kFieldPrivate);
    d.AddField("m_CachedVerts", &Self::m_CachedVerts, kFieldPrivate);
    d.AddField("m_CachedCharacters", &Self::m_CachedCharacters, kFieldPrivate);
    d.AddField("m_CachedLines", &Self::m_CachedLines, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddCtor<&Self::ctor_capacity>(kMethodPublic, {"initialCapacity"});
    AddBinding<&Self::Init>(d, "Init", kMethodPrivate);
    AddBinding<&Self::Dispose_cpp>(d, "Dispose_cpp", kMethodPrivate);
    d.AddMethod<&Self::Dispose_cpp>("System.IDisposable.Dispose", kMethodPrivate | kMethodVirtual | kMethodFinal);
    d.AddMethod<&Self::Finalize>("Finalize", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::Invalidate>("Invalidate", kMethodAssembly);
    d.AddMethod<&Self::Populate>("Populate", kMethodPublic, {"str", "settings"});
    d.AddMethod<&Self::PopulateAlways>("PopulateAlways", kMethodPrivate, {"str", "settings"});
    d.AddMethod<&Self::ValidatedSettings>("ValidatedSettings", kMethodPrivate, {"settings"});
    d.AddMethod<&Self::GetPreferredWidth>("GetPreferredWidth", kMethodPublic, {"str", "settings"});
    d.AddMethod<&Self::GetPreferredHeight>("GetPreferredHeight", kMethodPublic, {"str", "settings"});
    AddBinding<&Self::get_rectExtents>(d, "get_rectExtents", kProperty);
    AddBinding<&Self::get_vertexCount>(d, "get_vertexCount", kProperty);
    AddBinding<&Self::get_characterCount>(d, "get_characterCount", kProperty);
    d.AddMethod<&Self::get_characterCountVisible>("get_characterCountVisible", kProperty);
    AddBinding<&Self::get_lineCount>(d, "get_lineCount", kProperty);
    AddBinding<&Self::get_fontSizeUsedForBestFit>(d, "get_fontSizeUsedForBestFit", kProperty);
    d.AddMethod<&Self::get_verts>("get_verts", kProperty);
    d.AddMethod<&Self::get_characters>("get_characters", kProperty);
    d.AddMethod<&Self::get_lines>("get_lines", kProperty);
    d.AddMethod<&Self::GetVertices>("GetVertices", kMethodPublic, {"vertices"});
    d.AddMethod<&Self::GetCharacters>("GetCharacters", kMethodPublic, {"characters"});
    d.AddMethod<&Self::GetLines>("GetLines", kMethodPublic, {"lines"});
    AddBinding<&Self::GetVerticesInternal>(d, "GetVerticesInternal", kMethodPrivate, {"vertices"});
    AddBinding<&Self::GetCharactersInternal>(d, "GetCharactersInternal", kMethodPrivate, {"characters"});
    AddBinding<&Self::GetLinesInternal>(d, "GetLinesInternal", kMethodPrivate, {"lines"});
    AddBinding<&Self::GetVerticesArray>(d, "GetVerticesArray", kMethodPublic);
    AddBinding<&Self::GetCharactersArray>(d, "GetCharactersArray", kMethodPublic);
    AddBinding<&Self::GetLinesArray>(d, "GetLinesArray", kMethodPublic);
    AddBinding<&Self::INTERNAL_CALL_Populate_Internal_cpp>(
        d, "INTERNAL_CALL_Populate_Internal_cpp", kMethodPrivate,
        {"self", "str", "font", "color", "size", "lineSpacing", "style", "richText", "resizeTextForBestFit",
         "resizeTextMinSize", "resizeTextMaxSize", "verticalOverFlow", "horizontalOverflow", "updateBounds", "anchor",
         "extentsX", "extentsY", "pivotX", "pivotY", "generateOutOfBounds"});
}
} // namespace OrmelEngine

BREVIX_DEFINE_ENUM(OrmelEngine::VerticalWrapMode, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "VerticalWrapMode")
{
    BREVIX_ENUM_VALUE(OrmelEngine::VerticalWrapMode, Truncate);
    BREVIX_ENUM_VALUE(OrmelEngine::VerticalWrapMode, Overflow);
}

BREVIX_DEFINE_ENUM(OrmelEngine::HorizontalWrapMode, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "HorizontalWrapMode")
{
    BREVIX_ENUM_VALUE(OrmelEngine::HorizontalWrapMode, Wrap);
    BREVIX_ENUM_VALUE(OrmelEngine::HorizontalWrapMode, Overflow);
}
