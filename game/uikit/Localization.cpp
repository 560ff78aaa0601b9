/*
 * Answers text look-ups for the selected language and switches language at run time. There are two
 * stores: mDictionary holds a row of texts per key, with mLanguageIndex picking the column, and
 * mOldDictionary holds the texts of a single language. Loading is lazy: a look-up that finds
 * localizationHasBeenSet false goes through set_language to LoadAndSelect, which fills an empty
 * table and then selects. SelectLanguage empties the single-language store once a column is found,
 * while Set fills that store and drops the column.
 */
#include "game/uikit/Localization.h"

#include "game/GameScripts.h"
#include "game/uikit/ByteReader.h"
#include "game/uikit/UIRoot.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/Resources.h"

namespace Game
{
namespace localization_detail
{
brevix::String* LanguageKey()
{
    return brevix::Intern(u"Language");
}

// Read afresh on each call, so it may differ from mLanguage, with which set_language compares it.
brevix::String* SavedLanguage()
{
    return OrmelEngine::PlayerPrefs::GetString(LanguageKey(), brevix::Intern(u"English"));
}

bool IsEmpty(brevix::String* text)
{
    return text == nullptr || text->length == 0;
}

// Created on demand because set_dictionary may have stored null; the code here goes through this
// function to avoid null tests.
Localization::Table* Columns()
{
    if (Localization::mDictionary == nullptr)
        Localization::mDictionary = Localization::Table::Create();
    return Localization::mDictionary;
}

Localization::Texts* OldTexts()
{
    if (Localization::mOldDictionary == nullptr)
        Localization::mOldDictionary = Localization::Texts::Create();
    return Localization::mOldDictionary;
}

void Announce()
{
    UIRoot::Broadcast(brevix::Intern(u"OnLocalize"));
}

// The text of the selected column, or false when there is none for the key.
bool ColumnText(brevix::String* key, brevix::String*& text, bool& held)
{
    brevix::Array<brevix::String*>* vals = nullptr;
    // held tells a key that has a row from one that has none, even when the row gives no text; Get
    // needs the difference to decide whether to ask the single-language store. With no column
    // selected the table is not consulted.
    held = Localization::mLanguageIndex != -1 && Columns()->TryGetValue(key, vals);
    if (!held)
        return false;
    // A row may be shorter than the header: with mLanguageIndex 2, a row of two texts (indices 0
    // and 1) gives false while held stays true.
    if (Localization::mLanguageIndex < vals->Count())
    {
        text = (*vals)[Localization::mLanguageIndex];
        return true;
    }
    return false;
}
} // namespace localization_detail

bool Localization::localizationHasBeenSet;
brevix::Array<brevix::String*>* Localization::mLanguages;
Localization::Texts* Localization::mOldDictionary;
Localization::Table* Localization::mDictionary;
// Counts text columns from 0, leaving out the key column; -1 means that no column is selected.
int32_t Localization::mLanguageIndex = -1;
brevix::String* Localization::mLanguage;

void Localization::cctor()
{
    localizationHasBeenSet = false;
    mLanguages = nullptr;
    mOldDictionary = Texts::Create();
    mDictionary = Table::Create();
    mLanguageIndex = -1;
    mLanguage = nullptr;
}

Localization::Table* Localization::get_dictionary()
{
    if (!localizationHasBeenSet)
        set_language(localization_detail::SavedLanguage());
    return localization_detail::Columns();
}

void Localization::set_dictionary(Table* value)
{
    // A table given here counts as loaded, so Get, Exists and get_dictionary start no load.
    // mLanguageIndex and mLanguages keep their earlier values.
    localizationHasBeenSet = value != nullptr;
    mDictionary = value;
}

brevix::Array<brevix::String*>* Localization::get_knownLanguages()
{
    // Calls LoadDictionary directly, so a table is loaded without choosing a column. The result is
    // still null if nothing could be loaded.
    if (!localizationHasBeenSet)
        LoadDictionary(localization_detail::SavedLanguage());
    return mLanguages;
}

brevix::String* Localization::get_language()
{
    // Before a first selection the preference decides, with the first language column as its
    // default. A header of KEY, French, German and no stored preference give French.
    if (localization_detail::IsEmpty(mLanguage))
    {
        brevix::Array<brevix::String*>* known = get_knownLanguages();
        brevix::String* fallback = brevix::Intern(u"English");
        if (known != nullptr)
        {
            if (known->Count() == 0)
                brevix::RaiseIndexOutOfRange();
            fallback = (*known)[0];
        }
        mLanguage = OrmelEngine::PlayerPrefs::GetString(localization_detail::LanguageKey(), fallback);
        LoadAndSelect(mLanguage);
    }
    return mLanguage;
}

void Localization::set_language(brevix::String* value)
{
    // Setting the same language again does nothing: no load, no write of the preference and no
    // OnLocalize.
    if (brevix::Strings::Equals(mLanguage, value))
        return;
    mLanguage = value;
    LoadAndSelect(value);
}

bool Localization::LoadDictionary(brevix::String* value)
{
    OrmelEngine::TextAsset* asset = nullptr;
    // The shared table is tried only while the flag is down; otherwise the call goes straight to
    // the resource named after the language.
    if (!localizationHasBeenSet)
        asset = OrmelEngine::Resources::Load<OrmelEngine::TextAsset>(brevix::Intern(u"Localization"));
    // Raised before parsing, so the flag records the attempt and not its success. If Load runs
    // below, Set lowers it again.
    localizationHasBeenSet = true;
    if (OrmelEngine::Object::op_Implicit(asset) && LoadCSV(asset))
        return true;
    if (localization_detail::IsEmpty(value))
        return false;
    asset = OrmelEngine::Resources::Load<OrmelEngine::TextAsset>(value);
    if (OrmelEngine::Object::op_Implicit(asset))
    {
        Load(asset);
        return true;
    }
    return false;
}

void Localization::Load(OrmelEngine::TextAsset* asset)
{
    ByteReader* reader = ByteReader::Create(brevix::NotNull(asset)->get_bytes());
    Set(asset->get_name(), reader->ReadDictionary());
}

bool Localization::LoadCSV(OrmelEngine::TextAsset* asset)
{
    return LoadCSV(brevix::NotNull(asset)->get_bytes(), asset->get_name());
}

bool Localization::LoadCSV(brevix::Array<uint8_t>* bytes) { return LoadCSV(bytes, brevix::Intern(u"Localization")); }

bool Localization::LoadCSV(brevix::Array<uint8_t>* bytes, brevix::String* name)
{
    ByteReader* reader = ByteReader::Create(bytes);
    auto reportDamage = [&] {
        if (reader->mError != nullptr)
            OrmelEngine::Debug::LogError(brevix::NewStringUtf8("Localization: the table '" + brevix::ToUtf8(name) +
                                                               "' is damaged at " + brevix::ToUtf8(reader->mError) +
                                                               "; the rows before it are kept."));
    };
    // A rejected header returns before mLanguages and the table are touched, so their earlier
    // contents remain.
    BetterList<brevix::String*>* header = reader->ReadCSV();
    if (header == nullptr || header->size < 2)
    {
        reportDamage();
        return false;
    }
    (*header->buffer)[0] = brevix::Intern(u"KEY");
    // The first header cell has just become KEY, whatever the text held there, so that
    // SelectLanguage can find the names. A header of KEY, English, French gives English index 0
    // and French index 1, the same indices AddCSV gives the cells of a row.
    mLanguages = brevix::NewArray<brevix::String*>(header->size - 1);
    for (int32_t i = 0; i < mLanguages->Count(); ++i)
        (*mLanguages)[i] = (*header->buffer)[i + 1];
    // AddCSV adds and never replaces, so keys left from an earlier table would clash with the new
    // rows.
    localization_detail::Columns()->Clear();
    // Starts with the header itself, which thereby becomes the KEY row.
    for (BetterList<brevix::String*>* values = header; values != nullptr; values = reader->ReadCSV())
        AddCSV(values);
    reportDamage();
    return true;
}

void Localization::AddCSV(BetterList<brevix::String*>* values)
{
    if (values == nullptr || values->size < 2)
        return;
    auto* temp = brevix::NewArray<brevix::String*>(values->size - 1);
    for (int32_t i = 1; i < values->size; ++i)
        (*temp)[i - 1] = (*values->buffer)[i];
    brevix::String* key = (*values->buffer)[0];
    try
    {
        // Add throws for a key already present, so the first row with a key stays, the repeated
        // one is logged and loading goes on.
        localization_detail::Columns()->Add(key, temp);
    }
    catch (const brevix::ScriptException& failure)
    {
        OrmelEngine::Debug::LogError(brevix::NewStringUtf8("Unable to add '" + brevix::ToUtf8(key) +
                                                           "' to the Localization dictionary.\n" +
                                                           brevix::ExceptionMessage(failure.object())));
    }
}

bool Localization::SelectLanguage(brevix::String* language)
{
    // Dropped first, so that after a failed selection Get passes the table by and asks the
    // single-language store.
    mLanguageIndex = -1;
    brevix::Array<brevix::String*>* keys = nullptr;
    if (localization_detail::Columns()->get_Count() == 0 ||
        !localization_detail::Columns()->TryGetValue(brevix::Intern(u"KEY"), keys))
        return false;
    for (int32_t i = 0; i < keys->Count(); ++i)
    {
        if (!brevix::Strings::Equals((*keys)[i], language))
            continue;
        // Old texts would otherwise answer for keys the table lacks. The index and preference are
        // also set before Announce, so a listener that calls Get receives the new language.
        localization_detail::OldTexts()->Clear();
        mLanguageIndex = i;
        mLanguage = language;
        OrmelEngine::PlayerPrefs::SetString(localization_detail::LanguageKey(), mLanguage);
        localization_detail::Announce();
        return true;
    }
    return false;
}

bool Localization::LoadAndSelect(brevix::String* value)
{
    if (!localization_detail::IsEmpty(value))
    {
        // A filled table is reused, so switching between its columns loads nothing.
        if (localization_detail::Columns()->get_Count() == 0 && !LoadDictionary(value))
            return false;
        if (SelectLanguage(value))
            return true;
    }
    // Reached for an empty value or a language that is no table column. Texts present here serve
    // instead, as when LoadDictionary has gone through Load and Set.
    if (localization_detail::OldTexts()->get_Count() > 0)
        return true;
    localization_detail::OldTexts()->Clear();
    localization_detail::Columns()->Clear();
    if (localization_detail::IsEmpty(value))
        OrmelEngine::PlayerPrefs::DeleteKey(localization_detail::LanguageKey());
    return false;
}

void Localization::Set(brevix::String* languageName, Texts* dictionary)
{
    mLanguage = languageName;
    OrmelEngine::PlayerPrefs::SetString(localization_detail::LanguageKey(), languageName);
    mOldDictionary = dictionary != nullptr ? dictionary : Texts::Create();
    // With the flag down, the next look-up calls set_language with the saved name. That name was
    // stored just above and equals mLanguage, so the call returns early and these texts stay.
    localizationHasBeenSet = false;
    mLanguageIndex = -1;
    mLanguages = brevix::NewArray<brevix::String*>(1);
    (*mLanguages)[0] = languageName;
    localization_detail::Announce();
}

brevix::String* Localization::Get(brevix::String* key)
{
    using namespace localization_detail;
    if (!localizationHasBeenSet)
        set_language(SavedLanguage());
    if (key == nullptr)
        return nullptr;
    brevix::String* text = nullptr;
    bool held = false;
    // For the key Play, the order is Play Mobile in the table, Play Mobile in the single-language
    // store, Play in the table, Play in the store, and last the key itself.
    brevix::String* mobile = brevix::Strings::Concat(key, brevix::Intern(u" Mobile"));
    if (ColumnText(mobile, text, held))
        return text;
    // A mobile row too short for the column does not lead to the store; the plain key is tried
    // next.
    if (!held && OldTexts()->TryGetValue(mobile, text))
        return text;
    if (ColumnText(key, text, held))
        return text;
    // The row exists but has no text for this language, so the key is the answer and the store is
    // not asked.
    if (held)
        return key;
    if (OldTexts()->TryGetValue(key, text))
        return text;
    return key;
}

bool Localization::Exists(brevix::String* key)
{
    using namespace localization_detail;
    if (!localizationHasBeenSet)
        set_language(SavedLanguage());
    if (key == nullptr)
        return false;
    brevix::String* mobile = brevix::Strings::Concat(key, brevix::Intern(u" Mobile"));
    // Tests for an entry, not for a text in the selected language: a row too short for the current
    // column counts here, while Get can answer with the key itself.
    return Columns()->ContainsKey(mobile) || OldTexts()->ContainsKey(mobile) || Columns()->ContainsKey(key) ||
           OldTexts()->ContainsKey(key);
}

// Abstract and sealed together are how type metadata marks a static class, one without instances.
BREVIX_DEFINE_CLASS(Localization, brevix::Object, kGameImage, "", "Localization",
                    brevix::kTypePublic | brevix::kTypeAbstract | brevix::kTypeSealed)
{
    using namespace brevix;
    using Self = Localization;
    d.AddStaticField("localizationHasBeenSet", &Self::localizationHasBeenSet, kFieldPublic);
    d.AddStaticField("mLanguages", &Self::mLanguages, kFieldPrivate);
    d.AddStaticField("mOldDictionary", &Self::mOldDictionary, kFieldPrivate);
    d.AddStaticField("mDictionary", &Self::mDictionary, kFieldPrivate);
    d.AddStaticField("mLanguageIndex", &Self::mLanguageIndex, kFieldPrivate);
    d.AddStaticField("mLanguage", &Self::mLanguage, kFieldPrivate);
    d.AddStaticCtor<&Self::cctor>();
    constexpr uint32_t kProperty = kMethodPublic | kMethodStatic | kMethodSpecialName;
    d.AddMethod<&Self::get_dictionary>("get_dictionary", kProperty);
    d.AddMethod<&Self::set_dictionary>("set_dictionary", kProperty, {"value"});
    d.AddMethod<&Self::get_knownLanguages>("get_knownLanguages", kProperty);
    d.AddMethod<&Self::get_language>("get_language", kProperty);
    d.AddMethod<&Self::set_language>("set_language", kProperty, {"value"});
    d.AddMethod<&Self::get_isActive>("get_isActive", kProperty);
    constexpr uint32_t kStatic = kMethodPublic | kMethodStatic;
    d.AddMethod<&Self::LoadDictionary>("LoadDictionary", kMethodPrivate | kMethodStatic, {"value"});
    d.AddMethod<&Self::Load>("Load", kStatic, {"asset"});
    // The cast picks the overload that takes an asset; the overloads on bytes are not registered
    // here.
    d.AddMethod<static_cast<bool (*)(OrmelEngine::TextAsset*)>(&Self::LoadCSV)>("LoadCSV", kStatic, {"asset"});
    d.AddMethod<&Self::AddCSV>("AddCSV", kMethodPrivate | kMethodStatic, {"values"});
    d.AddMethod<&Self::SelectLanguage>("SelectLanguage", kMethodPrivate | kMethodStatic, {"language"});
    d.AddMethod<&Self::LoadAndSelect>("LoadAndSelect", kMethodPrivate | kMethodStatic, {"value"});
    d.AddMethod<&Self::Set>("Set", kStatic, {"languageName", "dictionary"});
    d.AddMethod<&Self::Get>("Get", kStatic, {"key"});
    d.AddMethod<&Self::Exists>("Exists", kStatic, {"key"});
    d.AddMethod<&Self::Localize>("Localize", kStatic, {"key"});
}
} // namespace Game
