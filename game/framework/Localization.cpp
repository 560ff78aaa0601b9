/*
 * Turns the strings file of the current language into tables of texts, texture locations and audio
 * locations, and looks entries up by key. The first lookup runs Init, which picks the language and
 * calls LoadLanguage; this passes the file's text to ReadStrings, whose Scan fills new tables that
 * replace the current ones only when the whole text was read, after which onLoadLanguage fires.
 * lang selects the file and langString the folder for audio and textures, so both have to change
 * together. The three stores share loaded assets by name and count their users: a Get that returns
 * an asset needs one Release.
 */
#include "game/framework/Localization.h"

#include <algorithm>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "game/GameScripts.h"
#include "game/framework/ArabicSupport.h"
#include "game/framework/LanguageFileDownload.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/Resources.h"

namespace Game
{
namespace localizationmanager_detail
{
using OrmelEngine::SystemLanguage;
using std::u16string_view;

// The text of the enum value serves both as the folder name below "Languages/" and as the value
// kept under "CurrentLanguage", so renaming an enum member would break both.
brevix::String* LanguageName(SystemLanguage language)
{
    return brevix::detail::EnumValueText(brevix::ClassOf<SystemLanguage>(), static_cast<int64_t>(language));
}

template <class Table>
Table* Fresh(Table*& table)
{
    // The parameter is a reference to the static pointer, so the new table stays in place for
    // later calls. A lookup before the first successful load thus finds an empty table instead of
    // a null one.
    if (table == nullptr)
        table = Table::Create();
    return table;
}

// The first code unit c from the position, or npos: eight units a step where the processor
// compares them side by side (four in one word elsewhere), as a strings file is mostly text
// between its tags.
size_t FindUnit(u16string_view text, char16_t c, size_t from)
{
    // Also covers an empty text and a start past the end, which lets callers pass "last match + 1"
    // without a check of their own.
    if (from >= text.size())
        return u16string_view::npos;
    const char16_t* p = text.data() + from;
    const char16_t* end = text.data() + text.size();
#if defined(__SSE2__)
    const __m128i needle = _mm_set1_epi16(static_cast<short>(c));
    // A step is taken only while eight whole units remain, so the load never reads past the end of
    // the text.
    while (end - p >= 8)
    {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Each equal unit sets two neighbouring bits of the mask, one per byte. A first match at
        // unit 3 sets bits 6 and 7; the count of trailing zeros is 6, and halving it gives 3.
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(units, needle)));
        if (mask != 0)
            return static_cast<size_t>(p - text.data()) + (static_cast<size_t>(__builtin_ctz(mask)) >> 1);
        p += 8;
    }
#else
    constexpr uint64_t kOnes = 0x0001000100010001ULL;
    constexpr uint64_t kHighs = 0x8000800080008000ULL;
    // Multiplying copies c into all four 16-bit lanes: 0x003C becomes 0x003C003C003C003C.
    const uint64_t pattern = kOnes * c;
    while (end - p >= 4)
    {
        uint64_t word;
        // memcpy reads the four units as one word without requiring p to be aligned for it.
        std::memcpy(&word, p, sizeof word);
        // The XOR turns a lane equal to c into 0. The test below is nonzero exactly when at least
        // one lane is 0, but a borrow can also mark a lane above it, so it tells only that a match
        // exists; the loop after this one finds where.
        const uint64_t x = word ^ pattern;
        if (((x - kOnes) & ~x & kHighs) != 0)
            break;
        p += 4;
    }
#endif
    // Goes through the last units, too few for a full step, and in the word variant also through
    // the word in which a match was seen.
    for (; p < end; ++p)
        if (*p == c)
            return static_cast<size_t>(p - text.data());
    return u16string_view::npos;
}

// What went wrong where, for the report of a damaged file.
struct ScanError
{
    // Stays null unless a scan fails. The position counts UTF-16 code units from the start of the
    // whole text, not bytes or lines.
    const char* what = nullptr;
    size_t position = 0;
};

// The value of an attribute: from one character after "name=" to the next double quote.
bool Attribute(u16string_view attributes, u16string_view name, size_t base, u16string_view& value, bool& found,
               ScanError& error)
{
    found = false;
    // The first place the name starts, found by its first unit: the same place as a search
    // for the whole name.
    size_t at = name.empty() ? 0 : FindUnit(attributes, name[0], 0);
    // A match of the first unit alone is not enough: in "size=5 id=" a search for "id=" first
    // stops at the "i" of "size" and goes on from the next unit.
    while (at != u16string_view::npos && attributes.substr(at, name.size()) != name)
        at = FindUnit(attributes, name[0], at + 1);
    // A missing attribute is no error: the result is true with found false, and the caller decides
    // whether it needs the value. False is kept for damaged text.
    if (at == u16string_view::npos)
        return true;
    // Skips the name and one more unit, the opening quote. For the attributes ` id="hello"` the
    // name is at 1, so start is 1 + 3 + 1 = 5 and close is 10, which gives "hello". If the text
    // ends before start, FindUnit returns npos and the attribute counts as unclosed.
    const size_t start = at + name.size() + 1;
    const size_t close = FindUnit(attributes, u'"', start);
    if (close == u16string_view::npos)
    {
        // at counts from the start of the attributes; adding base makes it a position in the whole
        // text.
        error = {"an attribute's closing quote is missing", base + at};
        return false;
    }
    value = attributes.substr(start, close - start);
    found = true;
    return true;
}

// The first "</" kind ">" from the position, or npos.
size_t ClosingTag(u16string_view text, char16_t kind, size_t from)
{
    // The length is tested before the three units after "<" are read, so a "<" near the end of the
    // text cannot lead past it.
    for (size_t at = FindUnit(text, u'<', from); at != u16string_view::npos; at = FindUnit(text, u'<', at + 1))
        if (at + 3 < text.size() && text[at + 1] == u'/' && text[at + 2] == kind && text[at + 3] == u'>')
            return at;
    return u16string_view::npos;
}

// Sized as the tables they replace: a language's files hold about as many entries as another's.
struct Tables
{
    LocalizationManager::TextTable* texts = LocalizationManager::TextTable::Create(
        LocalizationManager::texts != nullptr ? LocalizationManager::texts->get_Count() : 0);
    LocalizationManager::TextureTable* textures = LocalizationManager::TextureTable::Create();
    LocalizationManager::AudioTable* audios = LocalizationManager::AudioTable::Create();
};

template <class Table, class Entry>
void Put(Table* table, brevix::String* key, Entry* entry)
{
    // The first entry of a key wins: a repeated key leaves the table as it is, is reported and
    // does not stop the scan.
    if (table->TryInsert(key, entry, false))
        return;
    OrmelEngine::Debug::LogWarning(brevix::NewString(u"Already countais Key: " + std::u16string(key->View())));
}

bool Scan(u16string_view text, bool arabic, Tables& tables, ScanError& error)
{
    size_t position = 0;
    while (true)
    {
        const size_t open = FindUnit(text, u'<', position);
        if (open == u16string_view::npos)
            return true;
        // A "<" as the last unit gets the kind 0 and is passed over like any other unknown tag.
        const char16_t kind = open + 1 < text.size() ? text[open + 1] : u'\0';
        // Only the first letter after "<" decides. Closing tags, comments and the XML declaration
        // go on with "/", "!" or "?" and are therefore stepped over here.
        if (kind != u's' && kind != u't' && kind != u'a')
        {
            position = open + 1;
            continue;
        }
        // For the bare tag "<s>" the search hits at open + 2 at once, and the attributes are
        // empty.
        const size_t close = FindUnit(text, u'>', open + 2);
        if (close == u16string_view::npos)
        {
            error = {"a tag's \">\" is missing", open};
            return false;
        }
        const size_t attributesAt = std::min(open + 2, close);
        u16string_view attributes = text.substr(attributesAt, close - attributesAt);
        u16string_view id, font, size;
        bool hasId = false, hasFont = false, hasSize = false;
        if (!Attribute(attributes, u"id=", attributesAt, id, hasId, error))
            return false;
        // Tags that merely begin with one of the three letters end here. "<strings>", for
        // instance, has the kind "s" and the attributes "trings", which hold no "id=", so the scan
        // goes on behind it without asking for a closing tag.
        if (!hasId)
        {
            position = close + 1;
            continue;
        }
        // Font and size are read for texts only. A missing one is accepted; one without a closing
        // quote ends the whole scan.
        if (kind == u's' && (!Attribute(attributes, u"font=", attributesAt, font, hasFont, error) ||
                             !Attribute(attributes, u"size=", attributesAt, size, hasSize, error)))
            return false;
        const size_t end = ClosingTag(text, kind, close + 1);
        if (end == u16string_view::npos)
        {
            error = {"the closing tag is missing", open};
            return false;
        }
        // The content is taken as it stands between the tags: no trimming, no decoding of
        // entities, and inner markup stays in it.
        brevix::String* content = brevix::NewString(text.substr(close + 1, end - close - 1));
        brevix::String* key = brevix::NewString(id);
        if (kind == u's')
        {
            auto* entry = NewObject<LocationText>();
            // Arabic text is prepared once while loading, so GetText hands it out ready and
            // callers must not fix it again.
            entry->text = arabic ? ArabicSupport::ArabicFixer::Fix(content) : content;
            entry->font = hasFont ? brevix::NewString(font) : nullptr;
            // A null font and a size of -1 mean that the file gave none.
            entry->size = hasSize ? StringHelper::StringToInt(brevix::NewString(size)) : -1;
            Put(tables.texts, key, entry);
        }
        else if (kind == u't')
        {
            auto* entry = brevix::New<LocationTexture>();
            // The id serves as the table key only; the entry's own id field is not filled here.
            entry->location = content;
            Put(tables.textures, key, entry);
        }
        else
        {
            auto* entry = brevix::New<LocationAudio>();
            entry->location = content;
            Put(tables.audios, key, entry);
        }
        // The scan goes on inside the content, not behind the closing tag. In `<s id="a">x<t
        // id="b">y</t></s>` the text "a" keeps the inner tag in its content and "b" becomes a
        // texture entry as well.
        position = close + 1;
    }
}

// A store's shared asset of a name: loaded on the first Get, counted on every Get.
template <class Asset, class Entry, Asset* Entry::*field>
Asset* StoreGet(brevix::Dictionary<brevix::String*, Entry>*& store, brevix::String* name, brevix::String* path)
{
    Entry entry{};
    // The name alone is the key. The path matters only for the load, so a later Get of the same
    // name returns the asset already held, even when its path differs.
    if (Fresh(store)->TryGetValue(name, entry))
    {
        ++entry.nr;
        // entry is a local copy of the stored value, so the raised count has to be written back.
        store->set_Item(name, entry);
        return entry.*field;
    }
    auto* asset = OrmelEngine::SoftCast<Asset>(OrmelEngine::Resources::Load(path, OrmelEngine::SystemTypeOf<Asset>()));
    // A failed load is not stored: it needs no Release, and the next Get tries again.
    if (!OrmelEngine::Object::op_Implicit(asset))
        return nullptr;
    entry.nr = 1;
    entry.*field = asset;
    store->set_Item(name, entry);
    return asset;
}

// The release that balances the first Get unloads the asset and forgets the name.
template <class Asset, class Entry, Asset* Entry::*field>
void StoreRelease(brevix::Dictionary<brevix::String*, Entry>* store, brevix::String* name)
{
    Entry entry{};
    // A Release of a name that is not held does nothing, so the count cannot fall below 0.
    if (name == nullptr || name->length == 0 || store == nullptr || !store->TryGetValue(name, entry))
        return;
    // With a count of 3 the entry is kept with 2; with a count of 1 the asset is unloaded. Whoever
    // still uses an asset must therefore not have released it yet.
    if (entry.nr - 1 > 0)
    {
        --entry.nr;
        store->set_Item(name, entry);
        return;
    }
    OrmelEngine::Resources::UnloadAsset(entry.*field);
    store->Remove(name);
}

brevix::String* LanguagePath(const char16_t* folder, brevix::String* name)
{
    // With langString "English", the folder "/Audios/" and the name "intro" this gives
    // "Languages/English/Audios/intro". The folder brings its own slashes.
    std::u16string path = u"Languages/";
    if (LocalizationManager::langString != nullptr)
        path += LocalizationManager::langString->View();
    path += folder;
    path += brevix::NotNull(name)->View();
    return brevix::NewString(path);
}
} // namespace localizationmanager_detail

OrmelEngine::SystemLanguage LocalizationManager::lang = OrmelEngine::SystemLanguage::English;
LocalizationManager::LoadLanguageEvent* LocalizationManager::onLoadLanguage;
brevix::String* LocalizationManager::langString;
LocalizationManager::TextTable* LocalizationManager::texts;
LocalizationManager::TextureTable* LocalizationManager::textures;
LocalizationManager::AudioTable* LocalizationManager::audios;
bool LocalizationManager::inited;
void (*LocalizationManager::missingTextObserver)(brevix::String* key) = nullptr;

void LocalizationManager::set_UseLanguage(OrmelEngine::SystemLanguage value)
{
    lang = value;
    // Init reads this number back at the next start, so the numeric values of SystemLanguage must
    // stay stable.
    OrmelEngine::PlayerPrefs::SetInt(brevix::Intern(u"SL"), static_cast<int32_t>(value));
    langString = localizationmanager_detail::LanguageName(value);
    LoadLanguage();
}

void LocalizationManager::Init()
{
    using OrmelEngine::PlayerPrefs;
    const OrmelEngine::SystemLanguage device = OrmelEngine::Application::get_systemLanguage();
    brevix::String* sl = brevix::Intern(u"SL");
    // A saved choice goes before the device's language, unless the check below finds that the
    // device's language has changed.
    lang = PlayerPrefs::HasKey(sl) ? static_cast<OrmelEngine::SystemLanguage>(PlayerPrefs::GetInt(sl)) : device;
    brevix::String* seen = PlayerPrefs::GetString(brevix::Intern(u"CurrentLanguage"), brevix::EmptyString());
    brevix::String* deviceName = localizationmanager_detail::LanguageName(device);
    // With French saved and a device that went from English to German, German is taken and also
    // replaces French as the saved choice. While the device's language stays the same, the saved
    // choice holds.
    if (!brevix::Strings::Equals(seen, deviceName))
    {
        PlayerPrefs::SetString(brevix::Intern(u"CurrentLanguage"), deviceName);
        // Has to be set before the call, because NewLanguage returns at once while it is false and
        // no language would be loaded.
        inited = true;
        NewLanguage(device);
        return;
    }
    langString = localizationmanager_detail::LanguageName(lang);
    LoadLanguage();
    inited = true;
}

void LocalizationManager::NewLanguage(OrmelEngine::SystemLanguage language)
{
    // Before Init has run a call has no effect at all: the language is neither kept nor saved.
    if (!inited)
        return;
    lang = language;
    set_UseLanguage(language);
    langString = localizationmanager_detail::LanguageName(lang);
    LoadLanguage();
}

void LocalizationManager::ResetDefault()
{
    // The "SL" setting is left alone, so a saved choice can come back at the next Init.
    lang = OrmelEngine::Application::get_systemLanguage();
    langString = localizationmanager_detail::LanguageName(lang);
    LoadLanguage();
}

void LocalizationManager::LoadLanguage()
{
    brevix::String* name = localizationmanager_detail::LanguageName(lang);
    auto* asset = OrmelEngine::Resources::Load<OrmelEngine::TextAsset>(
        brevix::Strings::Concat(brevix::Intern(u"Languages/"), name, brevix::Intern(u"/strings")));
    if (!OrmelEngine::Object::op_Implicit(asset))
    {
        OrmelEngine::Debug::LogWarning(brevix::Strings::Concat(
            brevix::Intern(u"Error loading language. Folder "), name,
            brevix::Intern(u" and/or file strings.xml doesn't exists in the Assets/Resources/Languages folder")));
        // Only the text falls back to English: lang and langString keep the requested language,
        // and audio and textures are still looked for in its folder.
        asset = OrmelEngine::Resources::Load<OrmelEngine::TextAsset>(brevix::Intern(u"Languages/English/strings"));
        if (!OrmelEngine::Object::op_Implicit(asset))
        {
            // Without the English file either there is nothing to read: the entries stay.
            OrmelEngine::Debug::LogError(brevix::Intern(
                u"Error loading language. The English strings file is missing too; the entries stay as they were"));
            return;
        }
    }
    brevix::String* text = asset->get_text();
    // An empty file leaves the entries as they were, starts no download and does not fire the
    // event.
    if (text == nullptr || text->length == 0)
    {
        OrmelEngine::Debug::LogWarning(brevix::Strings::Concat(brevix::Intern(u"The file string.xml for the language "),
                                                               name, brevix::Intern(u" is empty.")));
        return;
    }
    // Started before the text is read, so a damaged strings file does not keep the download from
    // running.
    LanguageFileDownload::Begin();
    // The handlers run after the tables were replaced, so their lookups see the new language.
    if (ReadStrings(text, name) && onLoadLanguage != nullptr)
        onLoadLanguage->Invoke();
}

bool LocalizationManager::ReadStrings(brevix::String* text, brevix::String* language)
{
    using namespace localizationmanager_detail;
    Tables tables;
    ScanError error;
    const bool arabic = static_cast<int32_t>(lang) == kArabic;
    // A null text is scanned as an empty one, which succeeds and leaves empty tables; LoadLanguage
    // turns such a text away beforehand.
    if (!Scan(text != nullptr ? text->View() : u16string_view(), arabic, tables, error))
    {
        OrmelEngine::Debug::LogError(brevix::NewStringUtf8(
            "The file strings.xml for the language " + (language != nullptr ? brevix::ToUtf8(language) : std::string()) +
            " is damaged at " + std::to_string(error.position) + ": " + error.what + "; the entries stay as they were"));
        return false;
    }
    // All three tables change together, and only here. Entries handed out earlier are not updated:
    // code that kept one has to look it up again after onLoadLanguage.
    texts = tables.texts;
    textures = tables.textures;
    audios = tables.audios;
    return true;
}

void LocalizationManager::add_onLoadLanguage(LoadLanguageEvent* value)
{
    // The field is static and holds a handler until remove_onLoadLanguage takes it out, so an
    // owner with a shorter life has to remove its own.
    onLoadLanguage = static_cast<LoadLanguageEvent*>(brevix::Delegate::Combine(onLoadLanguage, value));
}

void LocalizationManager::remove_onLoadLanguage(LoadLanguageEvent* value)
{
    onLoadLanguage = static_cast<LoadLanguageEvent*>(brevix::Delegate::Remove(onLoadLanguage, value));
}

LocationText* LocalizationManager::GetText(brevix::String* key)
{
    if (!inited)
        Init();
    LocationText* entry = nullptr;
    // A null key never reaches the table; the result is then null, and the observer is not told.
    if (key != nullptr)
        localizationmanager_detail::Fresh(texts)->TryGetValue(key, entry);
    // The observer hears of every failed lookup with a key, repeated ones included, and cannot
    // change the result.
    if (entry == nullptr && key != nullptr && missingTextObserver != nullptr)
        missingTextObserver(key);
    return entry;
}

LocationTexture* LocalizationManager::GetTexture(brevix::String* key)
{
    if (!inited)
        Init();
    LocationTexture* entry = nullptr;
    // Unlike in GetText, a missing key is not reported; null is the only sign of it.
    if (key != nullptr)
        localizationmanager_detail::Fresh(textures)->TryGetValue(key, entry);
    return entry;
}

LocationAudio* LocalizationManager::GetAudio(brevix::String* key)
{
    if (!inited)
        Init();
    LocationAudio* entry = nullptr;
    // Gives the entry with the clip's location, not the clip; loading that is the task of
    // AudioStore.
    if (key != nullptr)
        localizationmanager_detail::Fresh(audios)->TryGetValue(key, entry);
    return entry;
}

bool LocalizationManager::IsArabic(char16_t c)
{
    // Tests single code units with both ends of each range included. A space, Latin letters and
    // the digits 0 to 9 lie outside, while the digits from 0x0660 to 0x0669 lie inside.
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0xFB50 && c <= 0xFC3F) ||
           (c >= 0xFE70 && c <= 0xFEFC);
}

brevix::String* LocalizationManager::Reverse(brevix::String* s)
{
    std::u16string text(brevix::NotNull(s)->View());
    // Swaps UTF-16 code units and treats all of them alike, whereas Convert turns only the Arabic
    // runs.
    std::reverse(text.begin(), text.end());
    return brevix::NewString(text);
}

brevix::String* LocalizationManager::Convert(brevix::String* s)
{
    // run collects neighbouring Arabic units until another unit ends it. With X, Y and Z as Arabic
    // letters, "abXYZcd" becomes "abZYXcd", and "XY Z" becomes "YX Z": each word is turned, but
    // the order of the words stays.
    std::u16string out, run;
    for (char16_t c : brevix::NotNull(s)->View())
    {
        if (IsArabic(c))
        {
            run += c;
            continue;
        }
        out.append(run.rbegin(), run.rend());
        run.clear();
        out += c;
    }
    // A run that reaches the end of the text has no other unit behind it to flush it; without this
    // line it would be lost.
    out.append(run.rbegin(), run.rend());
    return brevix::NewString(out);
}

// The three tables stay null until the first Get makes them, which is why StoreRelease tests for
// null. They hold loaded assets by name and are separate from the tables of entries in
// LocalizationManager.
brevix::Dictionary<brevix::String*, FountCount>* FontStore::fonts;
brevix::Dictionary<brevix::String*, AudioCount>* AudioStore::audios;
brevix::Dictionary<brevix::String*, TextureCount>* TexturesStore::textures;

OrmelEngine::Font* FontStore::GetFont(brevix::String* name)
{
    // A text entry may have no font, so null and empty names give null here without a load. The
    // other two stores require a name.
    if (name == nullptr || name->length == 0)
        return nullptr;
    // Fonts lie in one folder for all languages, so their path does not depend on langString.
    return localizationmanager_detail::StoreGet<OrmelEngine::Font, FountCount, &FountCount::font>(
        fonts, name, brevix::Strings::Concat(brevix::Intern(u"Fonts/"), name));
}

void FontStore::ReleaseFont(brevix::String* name)
{
    localizationmanager_detail::StoreRelease<OrmelEngine::Font, FountCount, &FountCount::font>(fonts, name);
}

OrmelEngine::AudioClip* AudioStore::GetAudio(brevix::String* name)
{
    // The path is built from the language at the time of the call, so langString has to be set
    // before the first Get of a name.
    return localizationmanager_detail::StoreGet<OrmelEngine::AudioClip, AudioCount, &AudioCount::audio>(
        audios, brevix::NotNull(name), localizationmanager_detail::LanguagePath(u"/Audios/", name));
}

void AudioStore::ReleaseAudio(brevix::String* name)
{
    localizationmanager_detail::StoreRelease<OrmelEngine::AudioClip, AudioCount, &AudioCount::audio>(audios, name);
}

OrmelEngine::Texture* TexturesStore::GetTexture(brevix::String* name)
{
    // Same path rule and counting as for audio, with a table of its own: a texture and a clip may
    // share a name.
    return localizationmanager_detail::StoreGet<OrmelEngine::Texture, TextureCount, &TextureCount::texture>(
        textures, brevix::NotNull(name), localizationmanager_detail::LanguagePath(u"/Textures/", name));
}

void TexturesStore::ReleaseTexture(brevix::String* name)
{
    localizationmanager_detail::StoreRelease<OrmelEngine::Texture, TextureCount, &TextureCount::texture>(textures,
                                                                                                         name);
}

BREVIX_DEFINE_CLASS(LocationText, brevix::Object, kGameImage, "", "LocationText", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("text", &LocationText::text);
    d.AddField("font", &LocationText::font);
    d.AddField("size", &LocationText::size);
    // LocationText is the only one of the three entry types with a constructor registered here,
    // and Scan makes it with NewObject rather than New.
    d.AddCtor<&LocationText::ctor>();
}

BREVIX_DEFINE_CLASS(LocationTexture, brevix::Object, kGameImage, "", "LocationTexture", brevix::kTypePublic)
{
    d.AddField("id", &LocationTexture::id);
    d.AddField("location", &LocationTexture::location);
}

BREVIX_DEFINE_CLASS(LocationAudio, brevix::Object, kGameImage, "", "LocationAudio", brevix::kTypePublic)
{
    d.AddField("id", &LocationAudio::id);
    d.AddField("location", &LocationAudio::location);
}

BREVIX_DEFINE_CLASS(LocalizationManager, brevix::Object, kGameImage, "", "LocalizationManager", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = LocalizationManager;
    // The strings are the names under which the script runtime knows the members.
    // missingTextObserver is a plain C++ function pointer and is not among them.
    d.AddStaticField("lang", &Self::lang, kFieldPrivate);
    d.AddStaticField("onLoadLanguage", &Self::onLoadLanguage, kFieldPrivate);
    d.AddStaticField("langString", &Self::langString, kFieldPrivate);
    d.AddStaticField("texts", &Self::texts);
    d.AddStaticField("textures", &Self::textures);
    d.AddStaticField("audios", &Self::audios);
    d.AddStaticField("inited", &Self::inited, kFieldPrivate);
    // The accessors of the two language properties and of the event carry the special-name flag;
    // the other methods are registered as ordinary static ones.
    constexpr uint32_t kProperty = kMethodPublic | kMethodStatic | kMethodSpecialName;
    constexpr uint32_t kStatic = kMethodPublic | kMethodStatic;
    d.AddMethod<&Self::get_UseLanguage>("get_UseLanguage", kProperty);
    d.AddMethod<&Self::set_UseLanguage>("set_UseLanguage", kProperty, {"value"});
    d.AddMethod<&Self::get_UseLanguageString>("get_UseLanguageString", kProperty);
    d.AddMethod<&Self::add_onLoadLanguage>("add_onLoadLanguage", kProperty, {"value"});
    d.AddMethod<&Self::remove_onLoadLanguage>("remove_onLoadLanguage", kProperty, {"value"});
    d.AddMethod<&Self::Init>("Init", kStatic);
    d.AddMethod<&Self::NewLanguage>("NewLanguage", kStatic, {"language"});
    d.AddMethod<&Self::ResetDefault>("ResetDefault", kStatic);
    d.AddMethod<&Self::LoadLanguage>("LoadLanguage", kStatic);
    d.AddMethod<&Self::GetText>("GetText", kStatic, {"key"});
    d.AddMethod<&Self::GetTexture>("GetTexture", kStatic, {"key"});
    d.AddMethod<&Self::GetAudio>("GetAudio", kStatic, {"key"});
    d.AddMethod<&Self::IsArabic>("IsArabic", kStatic, {"c"});
    d.AddMethod<&Self::Reverse>("Reverse", kStatic, {"s"});
    d.AddMethod<&Self::Convert>("Convert", kStatic, {"s"});
}
BREVIX_DEFINE_DELEGATE(LocalizationManager::LoadLanguageEvent, kGameImage, "", "LocalizationManager+LoadLanguageEvent")

BREVIX_DEFINE_VALUETYPE(FountCount, kGameImage, "", "FountCount", brevix::kTypePublic)
{
    // The number of Gets not yet released. An entry in a store has at least 1, as the last Release
    // removes it.
    d.AddField("nr", &FountCount::nr);
    d.AddField("font", &FountCount::font);
}
BREVIX_DEFINE_VALUETYPE(AudioCount, kGameImage, "", "AudioCount", brevix::kTypePublic)
{
    d.AddField("nr", &AudioCount::nr);
    d.AddField("audio", &AudioCount::audio);
}
BREVIX_DEFINE_VALUETYPE(TextureCount, kGameImage, "", "TextureCount", brevix::kTypePublic)
{
    d.AddField("nr", &TextureCount::nr);
    d.AddField("texture", &TextureCount::texture);
}

BREVIX_DEFINE_CLASS(FontStore, brevix::Object, kGameImage, "", "FontStore", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddStaticField("fonts", &FontStore::fonts, kFieldPrivate);
    d.AddMethod<&FontStore::GetFont>("GetFont", kMethodPublic | kMethodStatic, {"name"});
    d.AddMethod<&FontStore::ReleaseFont>("ReleaseFont", kMethodPublic | kMethodStatic, {"name"});
}

BREVIX_DEFINE_CLASS(AudioStore, brevix::Object, kGameImage, "", "AudioStore", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddStaticField("audios", &AudioStore::audios, kFieldPrivate);
    d.AddMethod<&AudioStore::GetAudio>("GetAudio", kMethodPublic | kMethodStatic, {"name"});
    d.AddMethod<&AudioStore::ReleaseAudio>("ReleaseAudio", kMethodPublic | kMethodStatic, {"name"});
}

BREVIX_DEFINE_CLASS(TexturesStore, brevix::Object, kGameImage, "", "TexturesStore", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddStaticField("textures", &TexturesStore::textures, kFieldPrivate);
    d.AddMethod<&TexturesStore::GetTexture>("GetTexture", kMethodPublic | kMethodStatic, {"name"});
    d.AddMethod<&TexturesStore::ReleaseTexture>("ReleaseTexture", kMethodPublic | kMethodStatic, {"name"});
}
} // namespace Game
