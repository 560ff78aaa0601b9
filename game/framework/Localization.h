#pragma once
// The game's localisation: the current language (the plain preferences "SL", the language last
// chosen, and "CurrentLanguage", the device language seen at the last start), the language's
// strings file read from the resources into texts (with an optional font name and size),
// texture names and audio clip names, the event raised after every completed load, and the
// stores that load the fonts, clips and textures those entries name and share them by name.
//
// The strings file looks like XML but is read by a scanner: <s id="k" font="F" size="N">text</s>,
// <t id="k">texture</t>, <a id="k">clip</a>; any other tag is passed over, and an element's
// content is scanned again, so a tag of the three kinds inside a text starts an entry. A file
// is read into new tables that replace the old ones only when the whole file was read: a
// missing ">", closing quote or closing tag is reported with the language and the position, and
// the previous language's entries stay, without the event.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/Dictionary.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Core/Application.h"
#include "game/framework/StringHelper.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "scriptapi/Graphics/Texture.h"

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

struct LocationTexture : brevix::Object
{
    brevix::String* id;
    // The texture's name for the texture store.
    brevix::String* location;
    BREVIX_CLASS(LocationTexture)
};

struct LocationAudio : brevix::Object
{
    brevix::String* id;
    // The clip's name for the audio store.
    brevix::String* location;
    BREVIX_CLASS(LocationAudio)
};

struct LocalizationManager : brevix::Object
{
    struct LoadLanguageEvent : brevix::DelegateOf<void()>
    {
        BREVIX_CLASS(LoadLanguageEvent)
    };
    using TextTable = brevix::Dictionary<brevix::String*, LocationText*>;
    using TextureTable = brevix::Dictionary<brevix::String*, LocationTexture*>;
    using AudioTable = brevix::Dictionary<brevix::String*, LocationAudio*>;

    // The system language value of English, the language until another is chosen.
    static constexpr int32_t kEnglish = 10;
    // The system language value of Arabic, whose texts are stored shaped for display.
    static constexpr int32_t kArabic = 1;

    static OrmelEngine::SystemLanguage lang;
    static LoadLanguageEvent* onLoadLanguage;
    static brevix::String* langString;
    static TextTable* texts;
    static TextureTable* textures;
    static AudioTable* audios;
    static bool inited;
    // Told every key that a text lookup does not find; null while nobody listens (a test run of
    // the game fails on a missing text, where a player's game keeps the widget's text).
    static void (*missingTextObserver)(brevix::String* key);

    static OrmelEngine::SystemLanguage get_UseLanguage() { return lang; }
    // Stores "SL" and loads the language.
    static void set_UseLanguage(OrmelEngine::SystemLanguage value);
    static brevix::String* get_UseLanguageString() { return langString; }

    // The stored choice, unless the device language changed since the last start.
    static void Init();
    // Nothing before Init.
    static void NewLanguage(OrmelEngine::SystemLanguage language);
    // The device language, loaded but not stored.
    static void ResetDefault();
    static void LoadLanguage();
    // Reads a strings file's text into new tables and puts them in place; false (reported)
    // when the text is damaged, the tables staying as they were.
    static bool ReadStrings(brevix::String* text, brevix::String* language);
    static void add_onLoadLanguage(LoadLanguageEvent* value);
    static void remove_onLoadLanguage(LoadLanguageEvent* value);

    // The entry of the key, Init run first when nobody has; null for a key without one.
    static LocationText* GetText(brevix::String* key);
    static LocationTexture* GetTexture(brevix::String* key);
    static LocationAudio* GetAudio(brevix::String* key);

    static bool IsArabic(char16_t c);
    static brevix::String* Reverse(brevix::String* s);
    // Every run of Arabic letters reversed in place, everything else where it stands.
    static brevix::String* Convert(brevix::String* s);
    BREVIX_CLASS(LocalizationManager)
};

// The shared assets of the stores: loaded on the first Get of a name, counted on every Get and
// unloaded at the Release that balances the first Get.
struct FountCount
{
    int32_t nr;
    OrmelEngine::Font* font;
    BREVIX_VALUETYPE(FountCount)
};
struct AudioCount
{
    int32_t nr;
    OrmelEngine::AudioClip* audio;
    BREVIX_VALUETYPE(AudioCount)
};
struct TextureCount
{
    int32_t nr;
    OrmelEngine::Texture* texture;
    BREVIX_VALUETYPE(TextureCount)
};

// The fonts the localised entries name, from the resources under "Fonts/".
struct FontStore : brevix::Object
{
    static brevix::Dictionary<brevix::String*, FountCount>* fonts;

    // Null for a null or empty name and for a font the resources do not have.
    static OrmelEngine::Font* GetFont(brevix::String* name);
    static void ReleaseFont(brevix::String* name);
    BREVIX_CLASS(FontStore)
};

// The current language's clips, from "Languages/<language>/Audios/".
struct AudioStore : brevix::Object
{
    static brevix::Dictionary<brevix::String*, AudioCount>* audios;

    static OrmelEngine::AudioClip* GetAudio(brevix::String* name);
    static void ReleaseAudio(brevix::String* name);
    BREVIX_CLASS(AudioStore)
};

// The current language's textures, from "Languages/<language>/Textures/".
struct TexturesStore : brevix::Object
{
    static brevix::Dictionary<brevix::String*, TextureCount>* textures;

    static OrmelEngine::Texture* GetTexture(brevix::String* name);
    static void ReleaseTexture(brevix::String* name);
    BREVIX_CLASS(TexturesStore)
};
} // namespace Game
