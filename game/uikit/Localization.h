#pragma once
// Localization: the UI kit's own localisation, apart from the game's localisation manager. A
// comma-separated table (the text resource "Localization") holds one column per language under
// the header entry "KEY"; a key=value text (a resource named after its language) holds one
// language. The chosen language is the plain preference "Language" ("English" by default), and a
// change is announced to every UI root as "OnLocalize". A key without a text is its own text; a
// key + " Mobile" entry wins over the key's own.
#include "game/uikit/BetterList.h"
#include "platform/script_runtime/corlib/Collections/Dictionary.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct Localization : brevix::Object
{
    using Table = brevix::Dictionary<brevix::String*, brevix::Array<brevix::String*>*>;
    using Texts = brevix::Dictionary<brevix::String*, brevix::String*>;

    static bool localizationHasBeenSet;
    static brevix::Array<brevix::String*>* mLanguages;
    static Texts* mOldDictionary;
    static Table* mDictionary;
    static int32_t mLanguageIndex;
    static brevix::String* mLanguage;

    static void cctor();

    static Table* get_dictionary();
    static void set_dictionary(Table* value);
    static brevix::Array<brevix::String*>* get_knownLanguages();
    static brevix::String* get_language();
    static void set_language(brevix::String* value);
    static bool get_isActive() { return true; }

    static bool LoadDictionary(brevix::String* value);
    static void Load(OrmelEngine::TextAsset* asset);
    static bool LoadCSV(OrmelEngine::TextAsset* asset);
    // The table from the bytes of a comma-separated text; false for a header of fewer than two
    // cells. A damaged record is reported as an error naming the table (`name`, the asset's, or
    // "Localization" for bare bytes) and the line; the rows before it stay.
    static bool LoadCSV(brevix::Array<uint8_t>* bytes);
    static bool LoadCSV(brevix::Array<uint8_t>* bytes, brevix::String* name);
    static void AddCSV(BetterList<brevix::String*>* values);
    static bool SelectLanguage(brevix::String* language);
    static bool LoadAndSelect(brevix::String* value);
    static void Set(brevix::String* languageName, Texts* dictionary);
    static brevix::String* Get(brevix::String* key);
    static bool Exists(brevix::String* key);
    static brevix::String* Localize(brevix::String* key) { return Get(key); }
    BREVIX_CLASS(Localization)
};
} // namespace Game
