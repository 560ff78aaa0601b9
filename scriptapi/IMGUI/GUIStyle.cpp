/*
 * Forwards style properties, measuring and drawing to native functions through slots named by
 * their script signatures. A GUIStyle owns a native object behind m_Ptr and hands out
 * GUIStyleState and RectOffset wrappers, made on first use, that borrow pointers from it; those
 * wrappers remember the style in m_SourceStyle and leave native cleanup to it, while wrappers
 * built on their own clean up in Finalize. Managed references to fonts and backgrounds are kept
 * beside the native values, and CreateObjectReferences refreshes them. GUIContent is plain managed
 * data with a few shared instances that Temp overwrites. The BREVIX_DEFINE blocks register each
 * type's fields and methods under the names scripts see.
 */
#include "scriptapi/IMGUI/GUIStyle.h"

#include <cmath>

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/IMGUI/GUISkin.h"
#include "scriptapi/Math/MathCommon.h"

namespace OrmelEngine
{
namespace
{
// Adjacent literals join, so name "get_name()" becomes "OrmelEngine.GUIStyle::get_name()". The
// text spells out parameter types, and the C++ type of a slot is written separately beside it, so
// the two have to be changed together.
#define ORMEL_STYLE_CALL(name) "OrmelEngine.GUIStyle::" name
// The integer picks one of the style's looks, numbered as in get_normal to get_onFocused; the next
// two slots number the offsets separately.
InternalCallSlot<void*(GUIStyle*, int32_t)> s_StyleStatePtr(ORMEL_STYLE_CALL("GetStyleStatePtr(System.Int32)"));
InternalCallSlot<void*(GUIStyle*, int32_t)> s_RectOffsetPtr(ORMEL_STYLE_CALL("GetRectOffsetPtr(System.Int32)"));
InternalCallSlot<void(GUIStyle*, int32_t, void*)> s_AssignRectOffset(
    ORMEL_STYLE_CALL("AssignRectOffset(System.Int32,System.IntPtr)"));
InternalCallSlot<brevix::String*(GUIStyle*)> s_GetName(ORMEL_STYLE_CALL("get_name()"));
InternalCallSlot<void(GUIStyle*, brevix::String*)> s_SetName(ORMEL_STYLE_CALL("set_name(System.String)"));
// Enums cross the native boundary as int32_t, here and in the alignment and font style slots; the
// methods below do the casts.
InternalCallSlot<int32_t(GUIStyle*)> s_GetImagePosition(ORMEL_STYLE_CALL("get_imagePosition()"));
InternalCallSlot<void(GUIStyle*, int32_t)> s_SetAlignment(ORMEL_STYLE_CALL("set_alignment(OrmelEngine.TextAnchor)"));
InternalCallSlot<bool(GUIStyle*)> s_GetWordWrap(ORMEL_STYLE_CALL("get_wordWrap()"));
InternalCallSlot<void(GUIStyle*, bool)> s_SetWordWrap(ORMEL_STYLE_CALL("set_wordWrap(System.Boolean)"));
// Structures such as Vector2, Rect and Color are passed by reference, which is why these
// signatures carry an ampersand.
InternalCallSlot<void(GUIStyle*, Vector2&)> s_SetContentOffset(
    ORMEL_STYLE_CALL("INTERNAL_set_contentOffset(OrmelEngine.Vector2&)"));
InternalCallSlot<float(GUIStyle*)> s_GetFixedWidth(ORMEL_STYLE_CALL("get_fixedWidth()"));
InternalCallSlot<void(GUIStyle*, float)> s_SetFixedWidth(ORMEL_STYLE_CALL("set_fixedWidth(System.Single)"));
InternalCallSlot<float(GUIStyle*)> s_GetFixedHeight(ORMEL_STYLE_CALL("get_fixedHeight()"));
InternalCallSlot<void(GUIStyle*, float)> s_SetFixedHeight(ORMEL_STYLE_CALL("set_fixedHeight(System.Single)"));
InternalCallSlot<bool(GUIStyle*)> s_GetStretchWidth(ORMEL_STYLE_CALL("get_stretchWidth()"));
InternalCallSlot<void(GUIStyle*, bool)> s_SetStretchWidth(ORMEL_STYLE_CALL("set_stretchWidth(System.Boolean)"));
InternalCallSlot<bool(GUIStyle*)> s_GetStretchHeight(ORMEL_STYLE_CALL("get_stretchHeight()"));
InternalCallSlot<void(GUIStyle*, bool)> s_SetStretchHeight(ORMEL_STYLE_CALL("set_stretchHeight(System.Boolean)"));
InternalCallSlot<void(GUIStyle*, int32_t)> s_SetFontSize(ORMEL_STYLE_CALL("set_fontSize(System.Int32)"));
InternalCallSlot<void(GUIStyle*, int32_t)> s_SetFontStyle(ORMEL_STYLE_CALL("set_fontStyle(OrmelEngine.FontStyle)"));
InternalCallSlot<void(GUIStyle*, Font*)> s_SetFontInternal(ORMEL_STYLE_CALL("SetFontInternal(OrmelEngine.Font)"));
InternalCallSlot<Font*(GUIStyle*)> s_GetFontInternal(ORMEL_STYLE_CALL("GetFontInternal()"));
// From here the measuring and drawing slots take the native pointer m_Ptr instead of the GUIStyle
// object, apart from s_Draw, which finds it inside its argument structure, and the default font
// call, which involves no style.
InternalCallSlot<float(void*)> s_GetLineHeight(ORMEL_STYLE_CALL("Internal_GetLineHeight(System.IntPtr)"));
InternalCallSlot<void(GUIContent*, Internal_DrawArguments&)> s_Draw(
    ORMEL_STYLE_CALL("Internal_Draw(OrmelEngine.GUIContent,OrmelEngine.Internal_DrawArguments&)"));
InternalCallSlot<void(void*, Rect&, GUIContent*, int32_t, bool)> s_Draw2(ORMEL_STYLE_CALL(
    "INTERNAL_CALL_Internal_Draw2(System.IntPtr,OrmelEngine.Rect&,OrmelEngine.GUIContent,System.Int32,System.Boolean)"));
InternalCallSlot<void(void*, Rect&, GUIContent*, int32_t, Vector2&)> s_GetCursorPixelPosition(
    ORMEL_STYLE_CALL("INTERNAL_CALL_Internal_GetCursorPixelPosition(System.IntPtr,OrmelEngine.Rect&,"
                     "OrmelEngine.GUIContent,System.Int32,OrmelEngine.Vector2&)"));
InternalCallSlot<void(void*, GUIContent*, Vector2&)> s_CalcSize(
    ORMEL_STYLE_CALL("Internal_CalcSize(System.IntPtr,OrmelEngine.GUIContent,OrmelEngine.Vector2&)"));
InternalCallSlot<float(void*, GUIContent*, float)> s_CalcHeight(
    ORMEL_STYLE_CALL("Internal_CalcHeight(System.IntPtr,OrmelEngine.GUIContent,System.Single)"));
// The last two references are results: the native side writes the narrowest and widest widths
// through them.
InternalCallSlot<void(void*, GUIContent*, float&, float&)> s_CalcMinMaxWidth(ORMEL_STYLE_CALL(
    "Internal_CalcMinMaxWidth(System.IntPtr,OrmelEngine.GUIContent,System.Single&,System.Single&)"));
InternalCallSlot<void(Font*)> s_SetDefaultFont(ORMEL_STYLE_CALL("SetDefaultFont(OrmelEngine.Font)"));
#undef ORMEL_STYLE_CALL

// Same joining of literals for GUIStyleState; each macro is undefined after its group so that a
// later slot cannot pick up the wrong class prefix.
#define ORMEL_LOOK_CALL(name) "OrmelEngine.GUIStyleState::" name
InternalCallSlot<void(GUIStyleState*, Texture2D*)> s_SetBackground(
    ORMEL_LOOK_CALL("SetBackgroundInternal(OrmelEngine.Texture2D)"));
InternalCallSlot<Texture2D*(GUIStyleState*)> s_GetBackground(ORMEL_LOOK_CALL("GetBackgroundInternal()"));
InternalCallSlot<void(GUIStyleState*, Color&)> s_GetTextColor(ORMEL_LOOK_CALL("INTERNAL_get_textColor(OrmelEngine.Color&)"));
InternalCallSlot<void(GUIStyleState*, Color&)> s_SetTextColor(ORMEL_LOOK_CALL("INTERNAL_set_textColor(OrmelEngine.Color&)"));
#undef ORMEL_LOOK_CALL

#define ORMEL_OFFSET_CALL(name) "OrmelEngine.RectOffset::" name
InternalCallSlot<int32_t(RectOffset*)> s_GetLeft(ORMEL_OFFSET_CALL("get_left()"));
InternalCallSlot<void(RectOffset*, int32_t)> s_SetLeft(ORMEL_OFFSET_CALL("set_left(System.Int32)"));
InternalCallSlot<int32_t(RectOffset*)> s_GetRight(ORMEL_OFFSET_CALL("get_right()"));
InternalCallSlot<void(RectOffset*, int32_t)> s_SetRight(ORMEL_OFFSET_CALL("set_right(System.Int32)"));
InternalCallSlot<int32_t(RectOffset*)> s_GetTop(ORMEL_OFFSET_CALL("get_top()"));
InternalCallSlot<void(RectOffset*, int32_t)> s_SetTop(ORMEL_OFFSET_CALL("set_top(System.Int32)"));
InternalCallSlot<int32_t(RectOffset*)> s_GetBottom(ORMEL_OFFSET_CALL("get_bottom()"));
InternalCallSlot<void(RectOffset*, int32_t)> s_SetBottom(ORMEL_OFFSET_CALL("set_bottom(System.Int32)"));
InternalCallSlot<int32_t(RectOffset*)> s_GetHorizontal(ORMEL_OFFSET_CALL("get_horizontal()"));
InternalCallSlot<int32_t(RectOffset*)> s_GetVertical(ORMEL_OFFSET_CALL("get_vertical()"));
// The third parameter carries the resulting Rect back. It has no counterpart in the signature
// text, which lists only the offset and the input rectangle; s_Remove works the same way.
InternalCallSlot<void(RectOffset*, Rect&, Rect&)> s_Add(
    ORMEL_OFFSET_CALL("INTERNAL_CALL_Add(OrmelEngine.RectOffset,OrmelEngine.Rect&)"));
InternalCallSlot<void(RectOffset*, Rect&, Rect&)> s_Remove(
    ORMEL_OFFSET_CALL("INTERNAL_CALL_Remove(OrmelEngine.RectOffset,OrmelEngine.Rect&)"));
#undef ORMEL_OFFSET_CALL

// Interned, so contents built with default text and tooltip share one string object instead of
// allocating their own.
brevix::String* EmptyString()
{
    return brevix::Intern(u"");
}

// A new object with the constructor of those arguments run.
template <class T, class... A>
T* Made(A... args)
{
    // Allocation and construction are separate steps here. The argument types choose the
    // constructor: a String* gives a GUIContent its text, while a GUIStyle* with a void* gives a
    // wrapper that borrows native memory.
    T* object = brevix::New<T>();
    object->ctor(args...);
    return object;
}
} // namespace

// ---- GUIContent --------------------------------------------------------------------------------

GUIContent* GUIContent::none;
// Scratch objects that Temp hands out again and again to avoid an allocation per GUI call. They
// are null until cctor has run, so the static methods call RunClassInit before touching them.
GUIContent* GUIContent::s_Text;
GUIContent* GUIContent::s_Image;
GUIContent* GUIContent::s_TextImage;

// Gives text and tooltip a non-null default. The image is not assigned here.
void GUIContent::ctor()
{
    m_Text = EmptyString();
    m_Tooltip = EmptyString();
}
// The default constructor runs first so that the tooltip gets its default; the text is then
// replaced by the argument, even when that is null.
void GUIContent::ctor(brevix::String* text)
{
    ctor();
    m_Text = text;
}
void GUIContent::ctor(brevix::String* text, brevix::String* tooltip)
{
    ctor();
    m_Text = text;
    m_Tooltip = tooltip;
}
// Copies references only: both contents then share the same strings and the same texture. A null
// source is stopped by NotNull before any field is read.
void GUIContent::ctor(GUIContent* src)
{
    brevix::NotNull(src);
    m_Text = src->m_Text;
    m_Image = src->m_Image;
    m_Tooltip = src->m_Tooltip;
}

// Runs once as the class initializer. The scratch objects are created here and afterwards only
// have their fields rewritten, so references to them stay valid.
void GUIContent::cctor()
{
    none = Made<GUIContent>(EmptyString());
    s_Text = Made<GUIContent>();
    s_Image = Made<GUIContent>();
    s_TextImage = Made<GUIContent>();
}

// Hands out the shared object, not a copy. The sliders and the content-free Draw pass it on, so
// giving it text or an image would show up in all of those places.
GUIContent* GUIContent::get_none()
{
    brevix::RunClassInit(StaticClass());
    return none;
}

// Overwrites and returns the one shared text object, so a result holds only until the next call:
// after Temp("A") and Temp("B") both results read "B". Use it at once, or copy it with the
// GUIContent constructor.
GUIContent* GUIContent::Temp(brevix::String* text)
{
    brevix::RunClassInit(StaticClass());
    s_Text->m_Text = text;
    return s_Text;
}

// Uses a different object from the text overload, so one text and one image result can be in use
// together; a second image call still overwrites the first.
GUIContent* GUIContent::Temp(Texture* image)
{
    brevix::RunClassInit(StaticClass());
    s_Image->m_Image = image;
    return s_Image;
}

// Unlike the other overloads this allocates a new content for each string, so the results can be
// kept and ClearStaticCache does not blank them. An empty array gives an empty array, and a null
// element gives a content with null text.
brevix::Array<GUIContent*>* GUIContent::Temp(brevix::Array<brevix::String*>* texts)
{
    brevix::NotNull(texts);
    auto* contents = brevix::NewArray<GUIContent*>((int32_t)texts->Length());
    for (uint32_t i = 0; i < texts->Length(); ++i)
        (*contents)[i] = Made<GUIContent>((*texts)[i]);
    return contents;
}

// Drops the strings and textures last passed to Temp, which the static objects would otherwise
// keep reachable. A Temp result still held by a caller loses its text or image here; the none
// object is left alone.
void GUIContent::ClearStaticCache()
{
    brevix::RunClassInit(StaticClass());
    s_Text->m_Text = nullptr;
    s_Image->m_Image = nullptr;
    s_TextImage->m_Text = nullptr;
    s_TextImage->m_Image = nullptr;
}

BREVIX_DEFINE_CLASS(GUIContent, brevix::Object, kEngineImage, kEngineNamespace, "GUIContent",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Self = GUIContent;
    d.AddField("m_Text", &Self::m_Text, kFieldPrivate);
    d.AddField("m_Image", &Self::m_Image, kFieldPrivate);
    d.AddField("m_Tooltip", &Self::m_Tooltip, kFieldPrivate);
    d.AddStaticField("none", &Self::none, kFieldPublic);
    d.AddStaticField("s_Text", &Self::s_Text, kFieldPrivate);
    d.AddStaticField("s_Image", &Self::s_Image, kFieldPrivate);
    d.AddStaticField("s_TextImage", &Self::s_TextImage, kFieldPrivate);
    d.AddStaticCtor<&Self::cctor>();
    // Each cast names one overload, since the address of an overloaded ctor or Temp is ambiguous
    // without it. A new overload needs its own line to be visible to scripts.
    d.AddCtor<static_cast<void (Self::*)()>(&Self::ctor)>();
    d.AddCtor<static_cast<void (Self::*)(String*)>(&Self::ctor)>(kMethodPublic, {"text"});
    d.AddCtor<static_cast<void (Self::*)(String*, String*)>(&Self::ctor)>(kMethodPublic, {"text", "tooltip"});
    d.AddCtor<static_cast<void (Self::*)(GUIContent*)>(&Self::ctor)>(kMethodPublic, {"src"});
    // The special-name flag marks a method as a property accessor; the get_ and set_ names pair up
    // into properties.
    constexpr uint32_t kAccessor = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::get_text>("get_text", kAccessor);
    d.AddMethod<&Self::set_text>("set_text", kAccessor, {"value"});
    d.AddMethod<&Self::get_image>("get_image", kAccessor);
    d.AddMethod<&Self::set_image>("set_image", kAccessor, {"value"});
    d.AddMethod<&Self::get_tooltip>("get_tooltip", kAccessor);
    d.AddMethod<&Self::set_tooltip>("set_tooltip", kAccessor, {"value"});
    // The three Temp overloads share a name and differ only by parameter type, so callers looking
    // one up need the types as well.
    d.AddMethod<static_cast<GUIContent* (*)(String*)>(&Self::Temp)>("Temp", kMethodAssembly, {"t"});
    d.AddMethod<static_cast<GUIContent* (*)(Texture*)>(&Self::Temp)>("Temp", kMethodAssembly, {"i"});
    d.AddMethod<static_cast<Array<GUIContent*>* (*)(Array<String*>*)>(&Self::Temp)>("Temp", kMethodAssembly,
                                                                                      {"texts"});
    d.AddMethod<&Self::ClearStaticCache>("ClearStaticCache", kMethodAssembly);
}

// ---- GUIStyleState -----------------------------------------------------------------------------

void GUIStyleState::Init() { NativeValueCalls<GUIStyleState>::Init().Get()(this); }
// Reached only through Finalize, and there only for a state that owns its native object.
void GUIStyleState::Cleanup() { NativeValueCalls<GUIStyleState>::Cleanup().Get()(this); }
// Makes a state with a native object of its own. m_SourceStyle is not set, and Finalize takes its
// being null as the sign of ownership.
void GUIStyleState::ctor() { Init(); }
void GUIStyleState::ctor(GUIStyle* style, void* source)
{
    // Marks the native memory as borrowed from this style. The reference also keeps the style
    // reachable while the wrapper is, which matters because the style's Finalize cleans up the
    // memory m_Ptr points at.
    m_SourceStyle = style;
    m_Ptr = source;
    // Must follow the assignment of m_Ptr, since the query goes through this object to its native
    // state.
    m_BackgroundInternal = GetBackgroundInternal();
}
// A borrowed state must not run Cleanup: the memory belongs to the source style, which cleans it
// up itself, and doing both would free it twice.
void GUIStyleState::Finalize()
{
    if (m_SourceStyle == nullptr)
        Cleanup();
}
// m_BackgroundInternal is a managed reference to the texture the native state uses. The getter
// does not read it but asks the native side, so a stale copy does not change what get_background
// returns.
void GUIStyleState::RefreshAssetReference() { m_BackgroundInternal = GetBackgroundInternal(); }
Texture2D* GUIStyleState::get_background() { return GetBackgroundInternal(); }
// Updates the native state and the managed reference together, so the texture now in use is the
// one being held and the previous one is let go.
void GUIStyleState::set_background(Texture2D* value)
{
    SetBackgroundInternal(value);
    m_BackgroundInternal = value;
}
// The native side fills the local through a reference; it starts zeroed, so it never holds stray
// stack data.
Color GUIStyleState::get_textColor()
{
    Color value{};
    INTERNAL_get_textColor(value);
    return value;
}
// Passes its own by-value copy by reference, so the caller's colour cannot be altered by the
// native call.
void GUIStyleState::set_textColor(Color value) { INTERNAL_set_textColor(value); }
void GUIStyleState::SetBackgroundInternal(Texture2D* value) { s_SetBackground.Get()(this, value); }
Texture2D* GUIStyleState::GetBackgroundInternal() { return s_GetBackground.Get()(this); }
void GUIStyleState::INTERNAL_get_textColor(Color& value) { s_GetTextColor.Get()(this, value); }
void GUIStyleState::INTERNAL_set_textColor(Color& value) { s_SetTextColor.Get()(this, value); }

BREVIX_DEFINE_CLASS(GUIStyleState, brevix::Object, kEngineImage, kEngineNamespace, "GUIStyleState",
                    kSealedClassFlags | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Self = GUIStyleState;
    d.AddField("m_Ptr", &Self::m_Ptr, kFieldAssembly);
    d.AddField("m_SourceStyle", &Self::m_SourceStyle, kFieldPrivate);
    d.AddField("m_BackgroundInternal", &Self::m_BackgroundInternal, kFieldPrivate);
    d.AddCtor<static_cast<void (Self::*)()>(&Self::ctor)>();
    d.AddCtor<static_cast<void (Self::*)(GUIStyle*, void*)>(&Self::ctor)>(kMethodPublic, {"sourceStyle", "source"});
    d.AddMethod<&Self::Finalize>("Finalize", kMethodFamily | kMethodVirtual);
    // In this class, methods that go straight to a native slot are registered with AddBinding, and
    // those with a body of their own with AddMethod. Moving logic into a binding means changing
    // its registration as well.
    AddBinding<&Self::Init>(d, "Init", kMethodPrivate);
    AddBinding<&Self::Cleanup>(d, "Cleanup", kMethodPrivate);
    constexpr uint32_t kAccessor = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::RefreshAssetReference>("RefreshAssetReference", kMethodAssembly);
    d.AddMethod<&Self::get_background>("get_background", kAccessor);
    d.AddMethod<&Self::set_background>("set_background", kAccessor, {"value"});
    d.AddMethod<&Self::get_textColor>("get_textColor", kAccessor);
    d.AddMethod<&Self::set_textColor>("set_textColor", kAccessor, {"value"});
    AddBinding<&Self::SetBackgroundInternal>(d, "SetBackgroundInternal", kMethodPrivate, {"value"});
    AddBinding<&Self::GetBackgroundInternal>(d, "GetBackgroundInternal", kMethodPrivate);
    // Marks parameter 0, counted from zero, as one the callee may write through; the colour comes
    // back that way.
    MarkParameterWritable(AddBinding<&Self::INTERNAL_get_textColor>(d, "INTERNAL_get_textColor", kMethodPrivate,
                                                                    {"value"}),
                          0);
    MarkParameterWritable(AddBinding<&Self::INTERNAL_set_textColor>(d, "INTERNAL_set_textColor", kMethodPrivate,
                                                                    {"value"}),
                          0);
}

// ---- RectOffset --------------------------------------------------------------------------------

void RectOffset::Init() { NativeValueCalls<RectOffset>::Init().Get()(this); }
void RectOffset::Cleanup() { NativeValueCalls<RectOffset>::Cleanup().Get()(this); }
// Makes an offset with its own native object; with m_SourceStyle unset, Finalize will clean it up.
void RectOffset::ctor() { Init(); }
// Init has to come first, because the four setters store into the native object rather than into
// fields of this one.
void RectOffset::ctor(int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    Init();
    set_left(left);
    set_right(right);
    set_top(top);
    set_bottom(bottom);
}
// Borrowing form used by OffsetWrapper. Since m_Ptr points into the style's data, a setter called
// on the result of get_padding changes the style itself.
void RectOffset::ctor(GUIStyle* sourceStyle, void* source)
{
    m_SourceStyle = sourceStyle;
    m_Ptr = source;
}
// Same ownership rule as GUIStyleState: only an offset without a source style cleans up its native
// object.
void RectOffset::Finalize()
{
    if (m_SourceStyle == nullptr)
        Cleanup();
}
// The sides are not cached in this object; each read and write goes to the native side, so
// wrappers over the same memory agree.
int32_t RectOffset::get_left() { return s_GetLeft.Get()(this); }
void RectOffset::set_left(int32_t value) { s_SetLeft.Get()(this, value); }
int32_t RectOffset::get_right() { return s_GetRight.Get()(this); }
void RectOffset::set_right(int32_t value) { s_SetRight.Get()(this, value); }
int32_t RectOffset::get_top() { return s_GetTop.Get()(this); }
void RectOffset::set_top(int32_t value) { s_SetTop.Get()(this, value); }
int32_t RectOffset::get_bottom() { return s_GetBottom.Get()(this); }
void RectOffset::set_bottom(int32_t value) { s_SetBottom.Get()(this, value); }
// The combined values are asked of the native side rather than summed here. The sliders use them
// as the padding to take off their length.
int32_t RectOffset::get_horizontal() { return s_GetHorizontal.Get()(this); }
int32_t RectOffset::get_vertical() { return s_GetVertical.Get()(this); }
// Works on a copy and returns a new rectangle, so the caller's rect is unchanged. The result
// travels back through the extra reference argument of the slot, and the same goes for Remove.
Rect RectOffset::Add(Rect rect)
{
    Rect result{};
    s_Add.Get()(this, rect, result);
    return result;
}
Rect RectOffset::Remove(Rect rect)
{
    Rect result{};
    s_Remove.Get()(this, rect, result);
    return result;
}
// Sides 1, 2, 3 and 4 read "RectOffset (l:1 r:2 t:3 b:4)", in the order left, right, top, bottom.
brevix::String* RectOffset::ToString()
{
    return FormatText(u"RectOffset (l:{0} r:{1} t:{2} b:{3})", get_left(), get_right(), get_top(), get_bottom());
}

BREVIX_DEFINE_CLASS(RectOffset, brevix::Object, kEngineImage, kEngineNamespace, "RectOffset",
                    kSealedClassFlags | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Self = RectOffset;
    d.AddField("m_Ptr", &Self::m_Ptr, kFieldAssembly);
    d.AddField("m_SourceStyle", &Self::m_SourceStyle, kFieldPrivate);
    d.AddCtor<static_cast<void (Self::*)()>(&Self::ctor)>();
    // The names describe the parameters by position, in the constructor's order of left, right,
    // top, bottom, not clockwise.
    d.AddCtor<static_cast<void (Self::*)(int32_t, int32_t, int32_t, int32_t)>(&Self::ctor)>(
        kMethodPublic, {"left", "right", "top", "bottom"});
    d.AddCtor<static_cast<void (Self::*)(GUIStyle*, void*)>(&Self::ctor)>(kMethodPublic, {"sourceStyle", "source"});
    d.AddMethod<&Self::Finalize>("Finalize", kMethodFamily | kMethodVirtual);
    AddBinding<&Self::Init>(d, "Init", kMethodPrivate);
    AddBinding<&Self::Cleanup>(d, "Cleanup", kMethodPrivate);
    constexpr uint32_t kAccessor = kMethodPublic | kMethodSpecialName;
    AddBinding<&Self::get_left>(d, "get_left", kAccessor);
    AddBinding<&Self::set_left>(d, "set_left", kAccessor, {"value"});
    AddBinding<&Self::get_right>(d, "get_right", kAccessor);
    AddBinding<&Self::set_right>(d, "set_right", kAccessor, {"value"});
    AddBinding<&Self::get_top>(d, "get_top", kAccessor);
    AddBinding<&Self::set_top>(d, "set_top", kAccessor, {"value"});
    AddBinding<&Self::get_bottom>(d, "get_bottom", kAccessor);
    AddBinding<&Self::set_bottom>(d, "set_bottom", kAccessor, {"value"});
    AddBinding<&Self::get_horizontal>(d, "get_horizontal", kAccessor);
    AddBinding<&Self::get_vertical>(d, "get_vertical", kAccessor);
    // Registered as ordinary methods, since their bodies prepare a result for the slot and return
    // it.
    d.AddMethod<&Self::Add>("Add", kMethodPublic, {"rect"});
    d.AddMethod<&Self::Remove>("Remove", kMethodPublic, {"rect"});
    d.AddMethod<&Self::ToString>("ToString", kMethodPublic | kMethodVirtual);
}

// ---- Internal_DrawArguments --------------------------------------------------------------------

BREVIX_DEFINE_VALUETYPE(Internal_DrawArguments, kEngineImage, kEngineNamespace, "Internal_DrawArguments",
                        brevix::kTypeNotPublic)
{
    using Self = Internal_DrawArguments;
    // Field order and types here go with the aggregate initializer in Draw, which fills the
    // structure by position; the four flags are integers, not bools.
    d.AddField("target", &Self::target);
    d.AddField("position", &Self::position);
    d.AddField("isHover", &Self::isHover);
    d.AddField("isActive", &Self::isActive);
    d.AddField("on", &Self::on);
    d.AddField("hasKeyboardFocus", &Self::hasKeyboardFocus);
    // No field refers to a managed object: target is the raw native style pointer and the rest are
    // a rectangle and integers. A field holding an object reference would make this statement
    // false.
    d.klass()->hasReferences = false;
}

// ---- GUIStyle ----------------------------------------------------------------------------------

bool GUIStyle::showKeyboardFocus;
// Assigned by MakeNone once a style has been built.
GUIStyle* GUIStyle::s_None;

// Keyboard focus display is on until something switches it off; the setting is static and so is
// common to all styles.
void GUIStyle::cctor() { showKeyboardFocus = true; }
void GUIStyle::Init() { NativeValueCalls<GUIStyle>::Init().Get()(this); }
void GUIStyle::Cleanup() { NativeValueCalls<GUIStyle>::Cleanup().Get()(this); }
// A style always gets a native object of its own; there is no borrowing constructor as there is
// for its wrappers.
void GUIStyle::ctor() { Init(); }
// Needs no ownership test, for the same reason. The looks and offsets taken from this style point
// into what is cleaned up here, which is why they hold a reference back to it.
void GUIStyle::Finalize() { Cleanup(); }

namespace
{
// Makes the wrapper on first use and stores it through slot, which is a reference to the style's
// own field. Later calls return the same object, so the native pointer is looked up once and
// scripts see a stable identity.
GUIStyleState* LookWrapper(GUIStyle* style, GUIStyleState*& slot, int32_t index)
{
    if (slot == nullptr)
        slot = Made<GUIStyleState>(style, s_StyleStatePtr.Get()(style, index));
    return slot;
}

// The same first-use caching for offsets, with their own slot and numbering.
RectOffset* OffsetWrapper(GUIStyle* style, RectOffset*& slot, int32_t index)
{
    if (slot == nullptr)
        slot = Made<RectOffset>(style, s_RectOffsetPtr.Get()(style, index));
    return slot;
}
} // namespace

// The index chooses the native look and must go with the field beside it. The "on" variants are
// four above their plain ones: hover is 1 and onHover is 5.
GUIStyleState* GUIStyle::get_normal() { return LookWrapper(this, m_Normal, 0); }
GUIStyleState* GUIStyle::get_hover() { return LookWrapper(this, m_Hover, 1); }
GUIStyleState* GUIStyle::get_active() { return LookWrapper(this, m_Active, 2); }
GUIStyleState* GUIStyle::get_focused() { return LookWrapper(this, m_Focused, 3); }
GUIStyleState* GUIStyle::get_onNormal() { return LookWrapper(this, m_OnNormal, 4); }
GUIStyleState* GUIStyle::get_onHover() { return LookWrapper(this, m_OnHover, 5); }
GUIStyleState* GUIStyle::get_onActive() { return LookWrapper(this, m_OnActive, 6); }
GUIStyleState* GUIStyle::get_onFocused() { return LookWrapper(this, m_OnFocused, 7); }
// Offsets are numbered on their own: border 0, margin 1, padding 2. These numbers are unrelated to
// the look indexes above.
RectOffset* GUIStyle::get_border() { return OffsetWrapper(this, m_Border, 0); }
RectOffset* GUIStyle::get_margin() { return OffsetWrapper(this, m_Margin, 1); }
RectOffset* GUIStyle::get_padding() { return OffsetWrapper(this, m_Padding, 2); }
// Hands over the offset's native pointer rather than replacing the wrapper in m_Margin. The index
// 1 has to match get_margin, and NotNull guards the read of m_Ptr.
void GUIStyle::set_margin(RectOffset* value) { s_AssignRectOffset.Get()(this, 1, brevix::NotNull(value)->m_Ptr); }
brevix::String* GUIStyle::get_name() { return s_GetName.Get()(this); }
void GUIStyle::set_name(brevix::String* value) { s_SetName.Get()(this, value); }
// Asks the native side; m_FontInternal is not consulted.
Font* GUIStyle::get_font() { return GetFontInternal(); }
// Stores the font natively and also in m_FontInternal, so that the style object itself refers to
// the font it uses.
void GUIStyle::set_font(Font* value)
{
    SetFontInternal(value);
    m_FontInternal = value;
}
float GUIStyle::get_fixedWidth() { return s_GetFixedWidth.Get()(this); }
void GUIStyle::set_fixedWidth(float value) { s_SetFixedWidth.Get()(this, value); }
float GUIStyle::get_fixedHeight() { return s_GetFixedHeight.Get()(this); }
void GUIStyle::set_fixedHeight(float value) { s_SetFixedHeight.Get()(this, value); }
bool GUIStyle::get_stretchWidth() { return s_GetStretchWidth.Get()(this); }
void GUIStyle::set_stretchWidth(bool value) { s_SetStretchWidth.Get()(this, value); }
bool GUIStyle::get_stretchHeight() { return s_GetStretchHeight.Get()(this); }
void GUIStyle::set_stretchHeight(bool value) { s_SetStretchHeight.Get()(this, value); }
bool GUIStyle::get_wordWrap() { return s_GetWordWrap.Get()(this); }
void GUIStyle::set_wordWrap(bool value) { s_SetWordWrap.Get()(this, value); }
// The native integer is cast without a range check, so the enumerators have to keep the numbers
// the native side uses.
ImagePosition GUIStyle::get_imagePosition() { return (ImagePosition)s_GetImagePosition.Get()(this); }
void GUIStyle::set_alignment(TextAnchor value) { s_SetAlignment.Get()(this, (int32_t)value); }
void GUIStyle::set_fontSize(int32_t value) { s_SetFontSize.Get()(this, value); }
void GUIStyle::set_fontStyle(FontStyle value) { s_SetFontStyle.Get()(this, (int32_t)value); }
// The parameter is a copy, so passing it by reference does not expose the caller's vector.
void GUIStyle::set_contentOffset(Vector2 value) { s_SetContentOffset.Get()(this, value); }
// Halves away from zero: 12.5 reads 13, -2.5 reads -3.
float GUIStyle::get_lineHeight() { return std::round(s_GetLineHeight.Get()(m_Ptr)); }
// Width affects height only when text can wrap: a nonzero fixed height settles the matter, and an
// image-only style shows no text. The tests stop at the first that fails, so a fixed height saves
// the other two native calls.
bool GUIStyle::get_isHeightDependantOnWidth()
{
    return get_fixedHeight() == 0.0f && get_wordWrap() && get_imagePosition() != ImagePosition::ImageOnly;
}

// Short form for controls without an on state, such as the slider trough and thumb.
void GUIStyle::Draw(Rect position, GUIContent* content, int32_t controlID) { Draw(position, content, controlID, false); }

void GUIStyle::Draw(Rect position, GUIContent* content, int32_t controlID, bool on)
{
    // A null content is logged and nothing is drawn, so one bad call does not stop the rest of the
    // GUI pass.
    if (content == nullptr)
    {
        Debug::LogError(brevix::Intern(u"Style.Draw may not be called with GUIContent that is null."));
        return;
    }
    // This form hands over the control id and the on flag, where the overload below states hover,
    // active and focus outright.
    s_Draw2.Get()(m_Ptr, position, content, controlID, on);
}

// The caller decides every state flag itself. The flags become 0 or 1 because the structure stores
// integers, and m_Ptr travels in it as the target, since the slot has no style parameter.
void GUIStyle::Draw(Rect position, GUIContent* content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    Internal_DrawArguments arguments{m_Ptr, position, isHover ? 1 : 0, isActive ? 1 : 0, on ? 1 : 0,
                                     hasKeyboardFocus ? 1 : 0};
    s_Draw.Get()(content, arguments);
}

// For drawing only the style's background and frame; the shared empty content stands in for text
// and image.
void GUIStyle::Draw(Rect position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    Draw(position, GUIContent::get_none(), isHover, isActive, on, hasKeyboardFocus);
}

// Takes no width, in contrast to CalcHeight. The zeroed local is filled by the native call.
Vector2 GUIStyle::CalcSize(GUIContent* content)
{
    Vector2 size{};
    s_CalcSize.Get()(m_Ptr, content, size);
    return size;
}

// The height depends on width only under the conditions tested by get_isHeightDependantOnWidth.
float GUIStyle::CalcHeight(GUIContent* content, float width) { return s_CalcHeight.Get()(m_Ptr, content, width); }

// The caller's own variables go straight to the native call, which writes both results; nothing is
// returned.
void GUIStyle::CalcMinMaxWidth(GUIContent* content, float& minWidth, float& maxWidth)
{
    s_CalcMinMaxWidth.Get()(m_Ptr, content, minWidth, maxWidth);
}

// Needs the same position and content the text is drawn with, as the point is worked out from that
// layout for the given string index.
Vector2 GUIStyle::GetCursorPixelPosition(Rect position, GUIContent* content, int32_t cursorStringIndex)
{
    Vector2 point{};
    s_GetCursorPixelPosition.Get()(m_Ptr, position, content, cursorStringIndex, point);
    return point;
}

// Refreshes the managed references to the font and to the backgrounds of all eight looks. Going
// through the getters also creates any wrapper not made yet, so afterwards each look exists and
// holds its texture. The offsets are left out because they refer to no assets.
void GUIStyle::CreateObjectReferences()
{
    m_FontInternal = GetFontInternal();
    get_normal()->RefreshAssetReference();
    get_hover()->RefreshAssetReference();
    get_active()->RefreshAssetReference();
    get_focused()->RefreshAssetReference();
    get_onNormal()->RefreshAssetReference();
    get_onHover()->RefreshAssetReference();
    get_onActive()->RefreshAssetReference();
    get_onFocused()->RefreshAssetReference();
}

Font* GUIStyle::GetFontInternal() { return s_GetFontInternal.Get()(this); }
void GUIStyle::SetFontInternal(Font* value) { s_SetFontInternal.Get()(this, value); }
// A style named "box" reads "GUIStyle 'box'"; the name is fetched from the native side at that
// moment.
brevix::String* GUIStyle::ToString() { return FormatText(u"GUIStyle '{0}'", get_name()); }
// Static and without a style argument: it sets a font for styles in general, not for one of them.
void GUIStyle::SetDefaultFont(Font* font) { s_SetDefaultFont.Get()(font); }

// Being noexcept, it would end the process if an exception got out, so the work runs inside
// HoldingFailure. s_None is assigned only after construction succeeds; a failure leaves it as it
// was.
GUIStyle* GUIStyle::MakeNone() noexcept
{
    return HoldingFailure<GUIStyle>([] {
        s_None = Made<GUIStyle>();
        return s_None;
    });
}

// Lets a string stand where a style is expected, by looking the name up in the current skin.
GUIStyle* GUIStyle::op_Implicit(brevix::String* str)
{
    GUISkin* current = GUISkin::current;
    // Two tests are needed: the pointer may be null, and a non-null skin may still be refused by
    // the engine object's own conversion to bool.
    if (current == nullptr || !OrmelEngine::Object::op_Implicit(current))
    {
        Debug::LogError(brevix::Intern(u"Unable to use a named GUIStyle without a current skin. Most likely you need "
                                       u"to move your GUIStyle initialization code to OnGUI"));
        // Returns the error style rather than null, so the caller still has a style to draw with
        // after the message is logged.
        return GUISkin::get_error();
    }
    return current->GetStyle(str);
}

BREVIX_DEFINE_CLASS(GUIStyle, brevix::Object, kEngineImage, kEngineNamespace, "GUIStyle",
                    kSealedClassFlags | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Self = GUIStyle;
    d.AddField("m_Ptr", &Self::m_Ptr, kFieldAssembly);
    // The wrapper fields are marked as not serialized: they are caches over native memory, and the
    // getters build them again when they are null.
    d.AddField("m_Normal", &Self::m_Normal, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_Hover", &Self::m_Hover, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_Active", &Self::m_Active, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_Focused", &Self::m_Focused, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_OnNormal", &Self::m_OnNormal, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_OnHover", &Self::m_OnHover, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_OnActive", &Self::m_OnActive, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_OnFocused", &Self::m_OnFocused, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_Border", &Self::m_Border, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_Padding", &Self::m_Padding, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_Margin", &Self::m_Margin, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_Overflow", &Self::m_Overflow, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_FontInternal", &Self::m_FontInternal, kFieldPrivate | kFieldNotSerialized);
    // Statics are registered apart from instance fields; cctor gives showKeyboardFocus its
    // starting value when the class is initialized.
    d.AddStaticField("showKeyboardFocus", &Self::showKeyboardFocus, kFieldAssembly);
    d.AddStaticField("s_None", &Self::s_None, kFieldPrivate);
    d.AddStaticCtor<&Self::cctor>();
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Finalize>("Finalize", kMethodFamily | kMethodVirtual);
    AddBinding<&Self::Init>(d, "Init", kMethodPrivate);
    AddBinding<&Self::Cleanup>(d, "Cleanup", kMethodPrivate);
    d.AddMethod<&Self::InternalOnAfterDeserialize>("InternalOnAfterDeserialize", kMethodAssembly);
    constexpr uint32_t kAccessor = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::get_normal>("get_normal", kAccessor);
    d.AddMethod<&Self::get_hover>("get_hover", kAccessor);
    d.AddMethod<&Self::get_active>("get_active", kAccessor);
    d.AddMethod<&Self::get_focused>("get_focused", kAccessor);
    d.AddMethod<&Self::get_onNormal>("get_onNormal", kAccessor);
    d.AddMethod<&Self::get_onHover>("get_onHover", kAccessor);
    d.AddMethod<&Self::get_onActive>("get_onActive", kAccessor);
    d.AddMethod<&Self::get_onFocused>("get_onFocused", kAccessor);
    d.AddMethod<&Self::get_border>("get_border", kAccessor);
    d.AddMethod<&Self::get_margin>("get_margin", kAccessor);
    d.AddMethod<&Self::get_padding>("get_padding", kAccessor);
    d.AddMethod<&Self::set_margin>("set_margin", kAccessor, {"value"});
    // Properties whose slot carries the same name are bindings, while get_font, set_margin and the
    // looks are ordinary methods with bodies of their own.
    AddBinding<&Self::get_name>(d, "get_name", kAccessor);
    AddBinding<&Self::set_name>(d, "set_name", kAccessor, {"value"});
    d.AddMethod<&Self::get_font>("get_font", kAccessor);
    d.AddMethod<&Self::set_font>("set_font", kAccessor, {"value"});
    AddBinding<&Self::get_fixedWidth>(d, "get_fixedWidth", kAccessor);
    AddBinding<&Self::set_fixedWidth>(d, "set_fixedWidth", kAccessor, {"value"});
    AddBinding<&Self::get_fixedHeight>(d, "get_fixedHeight", kAccessor);
    AddBinding<&Self::set_fixedHeight>(d, "set_fixedHeight", kAccessor, {"value"});
    AddBinding<&Self::get_stretchWidth>(d, "get_stretchWidth", kAccessor);
    AddBinding<&Self::set_stretchWidth>(d, "set_stretchWidth", kAccessor, {"value"});
    AddBinding<&Self::get_stretchHeight>(d, "get_stretchHeight", kAccessor);
    AddBinding<&Self::set_stretchHeight>(d, "set_stretchHeight", kAccessor, {"value"});
    AddBinding<&Self::get_wordWrap>(d, "get_wordWrap", kAccessor);
    AddBinding<&Self::set_wordWrap>(d, "set_wordWrap", kAccessor, {"value"});
    AddBinding<&Self::get_imagePosition>(d, "get_imagePosition", kAccessor);
    AddBinding<&Self::set_alignment>(d, "set_alignment", kAccessor, {"value"});
    AddBinding<&Self::set_fontSize>(d, "set_fontSize", kAccessor, {"value"});
    AddBinding<&Self::set_fontStyle>(d, "set_fontStyle", kAccessor, {"value"});
    // An ordinary method, since its slot goes by another name, INTERNAL_set_contentOffset, and
    // takes the vector by reference.
    d.AddMethod<&Self::set_contentOffset>("set_contentOffset", kAccessor, {"value"});
    d.AddMethod<&Self::get_lineHeight>("get_lineHeight", kAccessor);
    d.AddMethod<&Self::get_isHeightDependantOnWidth>("get_isHeightDependantOnWidth", kAccessor);
    // The casts select among the four Draw overloads; the parameter names follow the order of each
    // one's own signature.
    d.AddMethod<static_cast<void (Self::*)(Rect, GUIContent*, int32_t)>(&Self::Draw)>(
        "Draw", kMethodPublic, {"position", "content", "controlID"});
    d.AddMethod<static_cast<void (Self::*)(Rect, GUIContent*, int32_t, bool)>(&Self::Draw)>(
        "Draw", kMethodPublic, {"position", "content", "controlID", "on"});
    d.AddMethod<static_cast<void (Self::*)(Rect, GUIContent*, bool, bool, bool, bool)>(&Self::Draw)>(
        "Draw", kMethodPublic, {"position", "content", "isHover", "isActive", "on", "hasKeyboardFocus"});
    d.AddMethod<static_cast<void (Self::*)(Rect, bool, bool, bool, bool)>(&Self::Draw)>(
        "Draw", kMethodPublic, {"position", "isHover", "isActive", "on", "hasKeyboardFocus"});
    d.AddMethod<&Self::CalcSize>("CalcSize", kMethodPublic, {"content"});
    d.AddMethod<&Self::CalcHeight>("CalcHeight", kMethodPublic, {"content", "width"});
    Method& minMax =
        d.AddMethod<&Self::CalcMinMaxWidth>("CalcMinMaxWidth", kMethodPublic, {"content", "minWidth", "maxWidth"});
    // Positions count from zero, so 1 and 2 are minWidth and maxWidth while content at 0 stays
    // read-only.
    MarkParameterWritable(minMax, 1);
    MarkParameterWritable(minMax, 2);
    d.AddMethod<&Self::GetCursorPixelPosition>("GetCursorPixelPosition", kMethodPublic,
                                               {"position", "content", "cursorStringIndex"});
    d.AddMethod<&Self::CreateObjectReferences>("CreateObjectReferences", kMethodAssembly);
    AddBinding<&Self::GetFontInternal>(d, "GetFontInternal", kMethodPrivate);
    AddBinding<&Self::SetFontInternal>(d, "SetFontInternal", kMethodPrivate, {"value"});
    d.AddMethod<&Self::ToString>("ToString", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Self::SetDefaultFont>("SetDefaultFont", kMethodAssembly, {"font"});
    d.AddMethod<&Self::get_none>("get_none", kAccessor);
    // Registered under the conventional name of an implicit conversion operator, with the
    // special-name flag that goes with it.
    d.AddMethod<&Self::op_Implicit>("op_Implicit", kMethodPublic | kMethodSpecialName, {"str"});
}
} // namespace OrmelEngine

// Stands outside the namespace and so spells out the names in full. The enumerators listed give
// scripts the names for the numbers get_imagePosition returns; one added to the enum needs a line
// here too.
BREVIX_DEFINE_ENUM(OrmelEngine::ImagePosition, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "ImagePosition")
{
    using OrmelEngine::ImagePosition;
    BREVIX_ENUM_VALUE(ImagePosition, ImageLeft);
    BREVIX_ENUM_VALUE(ImagePosition, ImageAbove);
    BREVIX_ENUM_VALUE(ImagePosition, ImageOnly);
    BREVIX_ENUM_VALUE(ImagePosition, TextOnly);
}
