#include "scriptapi/IMGUI/GUISkin.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/IMGUI/Event.h"
#include "scriptapi/Math/MathCommon.h"

namespace OrmelEngine
{
namespace
{
// The built-in styles in the order the table takes them, with their names there.
struct BuiltinStyle
{
    GUIStyle* GUISkin::*field;
    const char16_t* name;
};
const BuiltinStyle kBuiltinStyles[] = {
    {&GUISkin::m_box, u"box"},
    {&GUISkin::m_button, u"button"},
    {&GUISkin::m_toggle, u"toggle"},
    {&GUISkin::m_label, u"label"},
    {&GUISkin::m_window, u"window"},
    {&GUISkin::m_textField, u"textfield"},
    {&GUISkin::m_textArea, u"textarea"},
    {&GUISkin::m_horizontalSlider, u"horizontalslider"},
    {&GUISkin::m_horizontalSliderThumb, u"horizontalsliderthumb"},
    {&GUISkin::m_verticalSlider, u"verticalslider"},
    {&GUISkin::m_verticalSliderThumb, u"verticalsliderthumb"},
    {&GUISkin::m_horizontalScrollbar, u"horizontalscrollbar"},
    {&GUISkin::m_horizontalScrollbarThumb, u"horizontalscrollbarthumb"},
    {&GUISkin::m_horizontalScrollbarLeftButton, u"horizontalscrollbarleftbutton"},
    {&GUISkin::m_horizontalScrollbarRightButton, u"horizontalscrollbarrightbutton"},
    {&GUISkin::m_verticalScrollbar, u"verticalscrollbar"},
    {&GUISkin::m_verticalScrollbarThumb, u"verticalscrollbarthumb"},
    {&GUISkin::m_verticalScrollbarUpButton, u"verticalscrollbarupbutton"},
    {&GUISkin::m_verticalScrollbarDownButton, u"verticalscrollbardownbutton"},
    {&GUISkin::m_ScrollView, u"scrollview"},
};
const int32_t kBuiltinStyleCount = (int32_t)(sizeof(kBuiltinStyles) / sizeof(kBuiltinStyles[0]));

GUIStyle* NewStyle()
{
    GUIStyle* style = brevix::New<GUIStyle>();
    style->ctor();
    return style;
}

char16_t AsciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? (char16_t)(c - u'A' + u'a') : c;
}

// Ordinal comparison with ASCII letters folded; other characters compare as they are.
bool SameNameIgnoringAsciiCase(brevix::String* a, brevix::String* b)
{
    const std::u16string_view x = a != nullptr ? a->View() : std::u16string_view();
    const std::u16string_view y = b != nullptr ? b->View() : std::u16string_view();
    if (x.size() != y.size())
        return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (AsciiLower(x[i]) != AsciiLower(y[i]))
            return false;
    return true;
}

// Into the table: a name it holds gets the new style in its place.
void PutStyle(GUISkin& skin, brevix::String* name, GUIStyle* style)
{
    for (int32_t i = 0; i < skin.m_StyleNames->get_Count(); ++i)
        if (SameNameIgnoringAsciiCase(skin.m_StyleNames->get_Item(i), name))
        {
            skin.m_StyleList->set_Item(i, style);
            return;
        }
    skin.m_StyleNames->Add(name);
    skin.m_StyleList->Add(style);
}
} // namespace

// ---- GUISettings -------------------------------------------------------------------------------

void GUISettings::ctor()
{
    m_DoubleClickSelectsWord = true;
    m_TripleClickSelectsLine = true;
    m_CursorColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
    m_CursorFlashSpeed = -1.0f;
    m_SelectionColor = Color{0.5f, 0.5f, 1.0f, 1.0f};
}

BREVIX_DEFINE_CLASS(GUISettings, brevix::Object, kEngineImage, kEngineNamespace, "GUISettings",
                    kSealedClassFlags | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Self = GUISettings;
    d.AddField("m_DoubleClickSelectsWord", &Self::m_DoubleClickSelectsWord, kFieldPrivate)
        .customAttributes.push_back(Attr<SerializeField>());
    d.AddField("m_TripleClickSelectsLine", &Self::m_TripleClickSelectsLine, kFieldPrivate)
        .customAttributes.push_back(Attr<SerializeField>());
    d.AddField("m_CursorColor", &Self::m_CursorColor, kFieldPrivate).customAttributes.push_back(Attr<SerializeField>());
    d.AddField("m_CursorFlashSpeed", &Self::m_CursorFlashSpeed, kFieldPrivate)
        .customAttributes.push_back(Attr<SerializeField>());
    d.AddField("m_SelectionColor", &Self::m_SelectionColor, kFieldPrivate)
        .customAttributes.push_back(Attr<SerializeField>());
    d.AddCtor<&Self::ctor>();
    constexpr uint32_t kAccessor = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::get_doubleClickSelectsWord>("get_doubleClickSelectsWord", kAccessor);
    d.AddMethod<&Self::get_tripleClickSelectsLine>("get_tripleClickSelectsLine", kAccessor);
    d.AddMethod<&Self::get_cursorColor>("get_cursorColor", kAccessor);
    d.AddMethod<&Self::get_cursorFlashSpeed>("get_cursorFlashSpeed", kAccessor);
    d.AddMethod<&Self::get_selectionColor>("get_selectionColor", kAccessor);
}

// ---- GUISkin -----------------------------------------------------------------------------------

GUIStyle* GUISkin::ms_Error;
GUISkin::SkinChangedDelegate* GUISkin::m_SkinChanged;
GUISkin* GUISkin::current;

void GUISkin::ctor()
{
    m_Settings = brevix::New<GUISettings>();
    m_Settings->ctor();
    ScriptableObject::ctor();
    m_CustomStyles = brevix::NewArray<GUIStyle*>(1);
}

void GUISkin::OnEnable()
{
    Apply();
    for (int32_t i = 0; i < m_StyleList->get_Count(); ++i)
        m_StyleList->get_Item(i)->CreateObjectReferences();
}

void GUISkin::set_font(Font* value)
{
    m_Font = value;
    if (current == this)
        GUIStyle::SetDefaultFont(m_Font);
    Apply();
}

void GUISkin::set_customStyles(brevix::Array<GUIStyle*>* value)
{
    m_CustomStyles = value;
    Apply();
}

GUIStyle* GUISkin::GetBuiltin(int32_t slot)
{
    return this->*kBuiltinStyles[slot].field;
}

void GUISkin::SetBuiltin(int32_t slot, GUIStyle* value)
{
    this->*kBuiltinStyles[slot].field = value;
    Apply();
}

void GUISkin::Apply()
{
    if (m_CustomStyles == nullptr)
        Debug::Log(brevix::Intern(u"custom styles is null"));
    BuildStyleCache();
}

void GUISkin::BuildStyleCache()
{
    for (const BuiltinStyle& builtin : kBuiltinStyles)
        if (this->*builtin.field == nullptr)
            this->*builtin.field = NewStyle();
    m_StyleList = brevix::List<GUIStyle*>::Create(kBuiltinStyleCount);
    m_StyleNames = brevix::List<brevix::String*>::Create(kBuiltinStyleCount);
    for (const BuiltinStyle& builtin : kBuiltinStyles)
    {
        brevix::String* name = brevix::Intern(builtin.name);
        GUIStyle* style = this->*builtin.field;
        PutStyle(*this, name, style);
        style->set_name(name);
    }
    if (m_CustomStyles != nullptr)
        for (uint32_t i = 0; i < m_CustomStyles->Length(); ++i)
            if (GUIStyle* style = (*m_CustomStyles)[i])
                PutStyle(*this, style->get_name(), style);
    GUIStyle* error = get_error();
    error->set_stretchHeight(true);
    error->get_normal()->set_textColor(Color{1.0f, 0.0f, 0.0f, 1.0f});
}

GUIStyle* GUISkin::FindStyle(brevix::String* styleName)
{
    if (!OrmelEngine::Object::op_Implicit(this))
    {
        Debug::LogError(brevix::Intern(u"GUISkin is NULL"));
        return nullptr;
    }
    if (m_StyleList == nullptr)
        BuildStyleCache();
    for (int32_t i = 0; i < m_StyleNames->get_Count(); ++i)
        if (SameNameIgnoringAsciiCase(m_StyleNames->get_Item(i), styleName))
            return m_StyleList->get_Item(i);
    return nullptr;
}

GUIStyle* GUISkin::GetStyle(brevix::String* styleName)
{
    if (GUIStyle* style = FindStyle(styleName))
        return style;
    Event* event = brevix::NotNull(Event::get_current());
    Debug::LogWarning(FormatText(u"Unable to find style '{0}' in skin '{1}' {2}", styleName, get_name(),
                                 event->get_type()));
    return get_error();
}

brevix::IEnumerator* GUISkin::GetEnumerator()
{
    if (m_StyleList == nullptr)
        BuildStyleCache();
    return m_StyleList->GetEnumerator();
}

void GUISkin::MakeCurrent()
{
    current = this;
    GUIStyle::SetDefaultFont(m_Font);
    if (m_SkinChanged != nullptr)
        m_SkinChanged->Invoke();
}

GUIStyle* GUISkin::get_error()
{
    if (ms_Error == nullptr)
        ms_Error = NewStyle();
    return ms_Error;
}

BREVIX_DEFINE_DELEGATE(GUISkin::SkinChangedDelegate, kEngineImage, kEngineNamespace, "GUISkin+SkinChangedDelegate")

BREVIX_DEFINE_CLASS(GUISkin, ScriptableObject, kEngineImage, kEngineNamespace, "GUISkin",
                    kSealedClassFlags | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Self = GUISkin;
    auto stored = [&](Field& field) { field.customAttributes.push_back(Attr<SerializeField>()); };
    stored(d.AddField("m_Font", &Self::m_Font, kFieldPrivate));
    stored(d.AddField("m_box", &Self::m_box, kFieldPrivate));
    stored(d.AddField("m_button", &Self::m_button, kFieldPrivate));
    stored(d.AddField("m_toggle", &Self::m_toggle, kFieldPrivate));
    stored(d.AddField("m_label", &Self::m_label, kFieldPrivate));
    stored(d.AddField("m_textField", &Self::m_textField, kFieldPrivate));
    stored(d.AddField("m_textArea", &Self::m_textArea, kFieldPrivate));
    stored(d.AddField("m_window", &Self::m_window, kFieldPrivate));
    stored(d.AddField("m_horizontalSlider", &Self::m_horizontalSlider, kFieldPrivate));
    stored(d.AddField("m_horizontalSliderThumb", &Self::m_horizontalSliderThumb, kFieldPrivate));
    stored(d.AddField("m_verticalSlider", &Self::m_verticalSlider, kFieldPrivate));
    stored(d.AddField("m_verticalSliderThumb", &Self::m_verticalSliderThumb, kFieldPrivate));
    stored(d.AddField("m_horizontalScrollbar", &Self::m_horizontalScrollbar, kFieldPrivate));
    stored(d.AddField("m_horizontalScrollbarThumb", &Self::m_horizontalScrollbarThumb, kFieldPrivate));
    stored(d.AddField("m_horizontalScrollbarLeftButton", &Self::m_horizontalScrollbarLeftButton, kFieldPrivate));
    stored(d.AddField("m_horizontalScrollbarRightButton", &Self::m_horizontalScrollbarRightButton, kFieldPrivate));
    stored(d.AddField("m_verticalScrollbar", &Self::m_verticalScrollbar, kFieldPrivate));
    stored(d.AddField("m_verticalScrollbarThumb", &Self::m_verticalScrollbarThumb, kFieldPrivate));
    stored(d.AddField("m_verticalScrollbarUpButton", &Self::m_verticalScrollbarUpButton, kFieldPrivate));
    stored(d.AddField("m_verticalScrollbarDownButton", &Self::m_verticalScrollbarDownButton, kFieldPrivate));
    stored(d.AddField("m_ScrollView", &Self::m_ScrollView, kFieldPrivate));
    stored(d.AddField("m_CustomStyles", &Self::m_CustomStyles, kFieldPublic));
    stored(d.AddField("m_Settings", &Self::m_Settings, kFieldPrivate));
    d.AddField("m_StyleList", &Self::m_StyleList, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_StyleNames", &Self::m_StyleNames, kFieldPrivate | kFieldNotSerialized);
    d.AddStaticField("ms_Error", &Self::ms_Error, kFieldPrivate);
    d.AddStaticField("m_SkinChanged", &Self::m_SkinChanged, kFieldAssembly);
    d.AddStaticField("current", &Self::current, kFieldAssembly);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodAssembly);
    constexpr uint32_t kAccessor = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::get_font>("get_font", kAccessor);
    d.AddMethod<&Self::set_font>("set_font", kAccessor, {"value"});
    d.AddMethod<&Self::get_settings>("get_settings", kAccessor);
    d.AddMethod<&Self::get_customStyles>("get_customStyles", kAccessor);
    d.AddMethod<&Self::set_customStyles>("set_customStyles", kAccessor, {"value"});
    d.AddMethod<&Self::get_box>("get_box", kAccessor);
    d.AddMethod<&Self::set_box>("set_box", kAccessor, {"value"});
    d.AddMethod<&Self::get_button>("get_button", kAccessor);
    d.AddMethod<&Self::set_button>("set_button", kAccessor, {"value"});
    d.AddMethod<&Self::get_toggle>("get_toggle", kAccessor);
    d.AddMethod<&Self::set_toggle>("set_toggle", kAccessor, {"value"});
    d.AddMethod<&Self::get_label>("get_label", kAccessor);
    d.AddMethod<&Self::set_label>("set_label", kAccessor, {"value"});
    d.AddMethod<&Self::get_window>("get_window", kAccessor);
    d.AddMethod<&Self::set_window>("set_window", kAccessor, {"value"});
    d.AddMethod<&Self::get_textField>("get_textField", kAccessor);
    d.AddMethod<&Self::set_textField>("set_textField", kAccessor, {"value"});
    d.AddMethod<&Self::get_textArea>("get_textArea", kAccessor);
    d.AddMethod<&Self::set_textArea>("set_textArea", kAccessor, {"value"});
    d.AddMethod<&Self::get_scrollView>("get_scrollView", kAccessor);
    d.AddMethod<&Self::set_scrollView>("set_scrollView", kAccessor, {"value"});
    d.AddMethod<&Self::Apply>("Apply", kMethodAssembly);
    d.AddMethod<&Self::BuildStyleCache>("BuildStyleCache", kMethodAssembly);
    d.AddMethod<&Self::FindStyle>("FindStyle", kMethodPublic, {"styleName"});
    d.AddMethod<&Self::GetStyle>("GetStyle", kMethodPublic, {"styleName"});
    d.AddMethod<&Self::GetEnumerator>("GetEnumerator", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Self::MakeCurrent>("MakeCurrent", kMethodAssembly);
    d.AddMethod<&Self::get_error>("get_error", kAccessor);
}
} // namespace OrmelEngine
