#pragma once
// OrmelEngine.Font, the font asset that texts are shown with: its material, its family names,
// whether it is dynamic and its size, and the characters it holds (CharacterInfo), which a
// dynamic font renders into its texture when asked (RequestCharactersInTexture). When a dynamic
// font rebuilt its texture the engine calls InvokeTextureRebuilt_Internal, which runs the
// font's textureRebuildCallback (none listening is no error). The members are bindings; a null or destroyed receiver raises
// System.NullReferenceException on the native side.
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Math/Rect.h"

namespace OrmelEngine
{
enum class FontStyle : int32_t
{
    Normal = 0,
    Bold = 1,
    Italic = 2,
    BoldAndItalic = 3
};

// One character of a font: its place in the font's texture (uv), its quad from the pen (vert),
// the advance (width), and the size and style it was asked at.
struct CharacterInfo
{
    int32_t index;
    Rect uv;
    Rect vert;
    float width;
    int32_t size;
    FontStyle style;
    bool flipped;

    BREVIX_VALUETYPE(CharacterInfo)
};

struct Font : Object
{
    struct FontTextureRebuildCallback : brevix::DelegateOf<void()>
    {
        BREVIX_CLASS(FontTextureRebuildCallback)
    };

    // Called after the font's texture was rebuilt; null for none. Listeners combine their
    // delegate with the current one, so a chain runs the earlier-combined listeners first.
    FontTextureRebuildCallback* m_FontTextureRebuildCallback;

    FontTextureRebuildCallback* get_textureRebuildCallback() { return m_FontTextureRebuildCallback; }
    void set_textureRebuildCallback(FontTextureRebuildCallback* value) { m_FontTextureRebuildCallback = value; }

    Material* get_material();
    brevix::Array<brevix::String*>* get_fontNames();
    // A dynamic font has every character from 32 on.
    bool HasCharacter(char16_t c);
    bool get_dynamic();
    int32_t get_fontSize();
    void RequestCharactersInTexture(brevix::String* characters, int32_t size, FontStyle style);
    // False, leaving info as it was, when the font has no such character.
    bool GetCharacterInfo(char16_t ch, CharacterInfo& info, int32_t size, FontStyle style);
    // The engine's call after a rebuild.
    void InvokeTextureRebuilt_Internal();

    BREVIX_CLASS(Font)
};
} // namespace OrmelEngine

BREVIX_ENUM_DECL(OrmelEngine::FontStyle)
