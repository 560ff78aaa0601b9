#pragma once
// The game's localisation, as far as the race shows its messages: the localised entries by
// key with their optional font names, the current language setting and the font store that
// loads the fonts the entries name (the line breaker that fits a text into a label is
// StringHelper's).
//
// The entries are filled by the reader of the language's strings file, which comes with the
// rest of the localisation; until then the table is empty unless a caller fills it.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/Dictionary.h"
#include "scriptapi/Core/Application.h"
#include "game/framework/StringHelper.h"
#include "scriptapi/Graphics/TextMesh.h"

namespace Game
{
// One localised entry of the strings file.
struct LocationText : brevix::Object
{
    brevix::String* text;
    // A font name for the font store; null when the entry names none.
    brevix::String* font;
    // -1 when the entry gives none.
    int32_t size;

    void ctor() { size = -1; }
    BREVIX_CLASS(LocationText)
};

struct LocalizationManager : brevix::Object
{
    // The system language value of English, the language until another is chosen.
    static constexpr int32_t kEnglish = 10;
    // The system language value of Arabic, whose lines run in reverse order.
    static constexpr int32_t kArabic = 1;

    // The current strings file's entries by key.
    static brevix::Dictionary<brevix::String*, LocationText*>* texts;
    // The current language setting, as the engine's system language value.
    static int32_t UseLanguage;

    // The entry of the key; null for a key without one and for a null key.
    static LocationText* GetText(brevix::String* id);
    // The game's language becomes the given one. Its strings file's entries come with the
    // strings file's reader; until then the table stays as it is.
    static void NewLanguage(OrmelEngine::SystemLanguage newLang);
    BREVIX_CLASS(LocalizationManager)
};

// The fonts the localised entries name, loaded from the resources under "Fonts/" once and kept.
struct FontStore : brevix::Object
{
    static brevix::Dictionary<brevix::String*, OrmelEngine::Font*>* fonts;

    // Null for a null or empty name and for a font the resources do not have.
    static OrmelEngine::Font* GetFont(brevix::String* name);
    BREVIX_CLASS(FontStore)
};
} // namespace Game
