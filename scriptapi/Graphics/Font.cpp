/*
 * Forwards each font query to the engine through an internal call slot and describes Font,
 * CharacterInfo, the rebuild delegate and FontStyle to the script runtime. Each slot pairs a C++
 * function type with the text of the script signature it stands for, and a member passes this as
 * the first argument. Control runs the other way once: the engine enters
 * InvokeTextureRebuilt_Internal, which runs the callback stored in the font's one field.
 */
#include "scriptapi/Graphics/Font.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
// The C++ type and the signature text describe the same call and have to change together. The text
// leaves out the receiver, which appears only as the leading Font* of the C++ type.
InternalCallSlot<Material*(Font*)> s_GetMaterial("OrmelEngine.Font::get_material()");
InternalCallSlot<brevix::Array<brevix::String*>*(Font*)> s_GetFontNames("OrmelEngine.Font::get_fontNames()");
InternalCallSlot<bool(Font*, char16_t)> s_HasCharacter("OrmelEngine.Font::HasCharacter(System.Char)");
InternalCallSlot<bool(Font*)> s_GetDynamic("OrmelEngine.Font::get_dynamic()");
InternalCallSlot<int32_t(Font*)> s_GetFontSize("OrmelEngine.Font::get_fontSize()");
InternalCallSlot<void(Font*, brevix::String*, int32_t, FontStyle)> s_RequestCharactersInTexture(
    "OrmelEngine.Font::RequestCharactersInTexture(System.String,System.Int32,OrmelEngine.FontStyle)");
// CharacterInfo& in the C++ type matches the trailing & in the text: the engine writes straight
// into the caller's struct, and the bool tells whether it did.
InternalCallSlot<bool(Font*, char16_t, CharacterInfo&, int32_t, FontStyle)> s_GetCharacterInfo(
    "OrmelEngine.Font::GetCharacterInfo(System.Char,OrmelEngine.CharacterInfo&,System.Int32,OrmelEngine.FontStyle)");
} // namespace

Material* Font::get_material() { return s_GetMaterial.Get()(this); }
brevix::Array<brevix::String*>* Font::get_fontNames() { return s_GetFontNames.Get()(this); }
bool Font::HasCharacter(char16_t c) { return s_HasCharacter.Get()(this, c); }
bool Font::get_dynamic() { return s_GetDynamic.Get()(this); }
int32_t Font::get_fontSize() { return s_GetFontSize.Get()(this); }
void Font::RequestCharactersInTexture(brevix::String* characters, int32_t size, FontStyle style)
{
    s_RequestCharactersInTexture.Get()(this, characters, size, style);
}
bool Font::GetCharacterInfo(char16_t ch, CharacterInfo& info, int32_t size, FontStyle style)
{
    return s_GetCharacterInfo.Get()(this, ch, info, size, style);
}

void Font::InvokeTextureRebuilt_Internal()
{
    // The field is read once into a local, so the delegate tested for null is the one invoked,
    // even if a listener replaces or clears textureRebuildCallback while it runs.
    if (FontTextureRebuildCallback* callback = m_FontTextureRebuildCallback)
        callback->Invoke();
}

BREVIX_DEFINE_VALUETYPE(CharacterInfo, kEngineImage, kEngineNamespace, "CharacterInfo", kValueTypeFlags)
{
    // The fields are numbers, a bool, an enum and two Rects, none of them an object reference.
    // Adding a reference field would make this false statement hide it from the runtime.
    d.klass()->hasReferences = false;
    d.AddField("index", &CharacterInfo::index);
    d.AddField("uv", &CharacterInfo::uv);
    d.AddField("vert", &CharacterInfo::vert);
    d.AddField("width", &CharacterInfo::width);
    d.AddField("size", &CharacterInfo::size);
    d.AddField("style", &CharacterInfo::style);
    d.AddField("flipped", &CharacterInfo::flipped);
}

// The plus sign is the runtime's notation for a nested type: FontTextureRebuildCallback inside
// Font.
BREVIX_DEFINE_DELEGATE(Font::FontTextureRebuildCallback, kEngineImage, kEngineNamespace, "Font+FontTextureRebuildCallback")

BREVIX_DEFINE_CLASS(Font, Object, kEngineImage, kEngineNamespace, "Font", kSealedClassFlags)
{
    using namespace brevix;
    using Self = Font;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddField("m_FontTextureRebuildCallback", &Self::m_FontTextureRebuildCallback, kFieldPrivate);
    // The two callback accessors use AddMethod because they are plain C++ bodies on a field; the
    // members registered with AddBinding go to an internal call slot.
    d.AddMethod<&Self::get_textureRebuildCallback>("get_textureRebuildCallback", kProperty);
    d.AddMethod<&Self::set_textureRebuildCallback>("set_textureRebuildCallback", kProperty, {"value"});
    AddBinding<&Self::get_material>(d, "get_material", kProperty);
    AddBinding<&Self::get_fontNames>(d, "get_fontNames", kProperty);
    AddBinding<&Self::HasCharacter>(d, "HasCharacter", kMethodPublic, {"c"});
    AddBinding<&Self::get_dynamic>(d, "get_dynamic", kProperty);
    AddBinding<&Self::get_fontSize>(d, "get_fontSize", kProperty);
    AddBinding<&Self::RequestCharactersInTexture>(d, "RequestCharactersInTexture", kMethodPublic,
                                                  {"characters", "size", "style"});
    AddBinding<&Self::GetCharacterInfo>(d, "GetCharacterInfo", kMethodPublic, {"ch", "info", "size", "style"});
    // Private to scripts, since the engine is its caller.
    d.AddMethod<&Self::InvokeTextureRebuilt_Internal>("InvokeTextureRebuilt_Internal", kMethodPrivate);
}
} // namespace OrmelEngine

// Stands after the namespace is closed, hence the fully qualified names.
BREVIX_DEFINE_ENUM(OrmelEngine::FontStyle, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace, "FontStyle")
{
    using T = OrmelEngine::FontStyle;
    BREVIX_ENUM_VALUE(T, Normal);
    BREVIX_ENUM_VALUE(T, Bold);
    BREVIX_ENUM_VALUE(T, Italic);
    // The value 3 is Bold (1) combined with Italic (2), so the two styles can be tested as bits.
    BREVIX_ENUM_VALUE(T, BoldAndItalic);
}
