// The internal calls of OrmelEngine.Font: its material, family names, kind and size, its
// characters (present, rendered on request, described in a script CharacterInfo), and the
// call of the font's script method "InvokeTextureRebuilt_Internal" after a dynamic font rebuilt
// its texture, which this file installs as the fonts' rebuild notice.

#include "Runtime/Brevix/ScriptingInvocation.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/ScriptBindings/BindingConventions.h"

namespace
{
// The script OrmelEngine.CharacterInfo: index, uv, vert, width, size, style, flipped.
struct ScriptCharacterInfo
{
    int32_t index;
    Rectf uv;
    Rectf vert;
    float width;
    int32_t size;
    int32_t style;
    bool flipped;
};

Font* GetFont(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<Font>(self);
}

ScriptingObject* Font_get_material(ScriptingObject* self)
{
    return ScriptObjectFor(GetFont(self)->GetDefaultMaterial().Resolve());
}

ScriptingArray* Font_get_fontNames(ScriptingObject* self)
{
    return NewScriptStringArray(GetFont(self)->GetFontNames());
}

bool Font_HasCharacter(ScriptingObject* self, uint16_t c)
{
    Font* font = GetFont(self);
    if (font->IsDynamic())
        return c >= 32;
    return font->HasCharacter(c, 0, 0);
}

bool Font_get_dynamic(ScriptingObject* self)
{
    return GetFont(self)->IsDynamic();
}

int32_t Font_get_fontSize(ScriptingObject* self)
{
    return GetFont(self)->GetFontSize();
}

void Font_RequestCharactersInTexture(ScriptingObject* self, ScriptingString* characters, int32_t size, int32_t style)
{
    Font* font = GetFont(self);
    if (characters == nullptr)
        return;
    const std::u16string_view units = characters->View();
    font->RequestCharactersInTexture(reinterpret_cast<const uint16_t*>(units.data()), (int32_t)units.size(), size,
                                     style);
}

bool Font_GetCharacterInfo(ScriptingObject* self, uint16_t ch, ScriptCharacterInfo& info, int32_t size, int32_t style)
{
    Font* font = GetFont(self);
    if (!font->HasCharacter(ch, size, style))
        return false;
    info.index = ch;
    bool flipped = false;
    font->GetCharacterInfo(ch, size, style, info.vert, info.uv, flipped);
    info.width = font->GetCharacterAdvance(ch, size, style);
    info.size = size;
    info.style = style;
    info.flipped = flipped;
    return true;
}

// The font's script object is made when it has none yet; a script exception is logged.
void InvokeFontTextureRebuilt(Font& font)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr || manager->GetCommonClasses().fontInvokeTextureRebuilt == nullptr)
        return;
    ScriptingObject* object = ScriptObjectFor(&font);
    if (object == nullptr)
        return;
    ScriptingInvocation invocation(manager->GetCommonClasses().fontInvokeTextureRebuilt);
    invocation.target = object;
    invocation.objectInstanceIDContextForException = font.GetInstanceID();
    invocation.Call();
}

const InternalCallRegistration kFontInternalCalls[] = {
    ORMEL_INTERNAL_CALL(Font, get_material),
    ORMEL_INTERNAL_CALL(Font, get_fontNames),
    ORMEL_INTERNAL_CALL(Font, HasCharacter),
    ORMEL_INTERNAL_CALL(Font, get_dynamic),
    ORMEL_INTERNAL_CALL(Font, get_fontSize),
    ORMEL_INTERNAL_CALL(Font, RequestCharactersInTexture),
    ORMEL_INTERNAL_CALL(Font, GetCharacterInfo),
};

const bool s_RebuildNoticeInstalled = (SetFontTextureRebuiltCallback(&InvokeFontTextureRebuilt), true);
} // namespace

ORMEL_HAND_IN_INTERNAL_CALLS(kFontInternalCalls);
