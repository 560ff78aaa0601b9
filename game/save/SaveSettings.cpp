/*
 * Holds the salts and keys of the saved data in static fields that are filled on first use. Each
 * getter and Apply go through EnsureLoaded, which sets the defaults and then feeds the optional
 * "SaveSettings" resource to Apply. Apply splits the text into lines and ApplyLine stores one
 * setting at a time, so later lines override earlier ones. Replacing the derivation salt also
 * drops the ciphers cached in Helper.
 */
#include "game/save/SaveSettings.h"

#include <string>

#include "game/GameScripts.h"
#include "game/save/Helper.h"
#include "platform/script_runtime/corlib/Text/Convert.h"
#include "platform/script_runtime/corlib/Text/Number.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Resources.h"

namespace Game
{
namespace
{
constexpr int32_t kDefaultSalt = 582371;
constexpr uint8_t kDefaultDerivationSalt[13] = {0x4b, 0x61, 0x72, 0x74, 0x53, 0x61, 0x76,
                                                0x65, 0x53, 0x61, 0x6c, 0x74, 0x21};
constexpr const char16_t* kDefaultPrivateKey = u"Qe6AgR2sLr9TtH5rHg7Q";
constexpr const char16_t* kDefaultKeys[] = {u"h7Fp2QzXc", u"Lw9cR3tMa", u"Vb5nK8sJq", u"Yd2gT6pEz", u"Mx4qW7rAn"};

// Assigns all four settings and builds new arrays, so nothing applied before a Reset remains.
void SetDefaults()
{
    SaveSettings::salt = kDefaultSalt;
    SaveSettings::derivationSalt = brevix::NewArray<uint8_t>(sizeof(kDefaultDerivationSalt));
    for (size_t i = 0; i < sizeof(kDefaultDerivationSalt); ++i)
        (*SaveSettings::derivationSalt)[static_cast<int32_t>(i)] = kDefaultDerivationSalt[i];
    SaveSettings::privateKey = brevix::Intern(kDefaultPrivateKey);
    constexpr int32_t count = static_cast<int32_t>(std::size(kDefaultKeys));
    SaveSettings::keys = brevix::NewArray<brevix::String*>(count);
    for (int32_t i = 0; i < count; ++i)
        (*SaveSettings::keys)[i] = brevix::Intern(kDefaultKeys[i]);
    // Ciphers derived under another derivation salt are not this one's.
    Helper::rijndaelDict = nullptr;
}

void EnsureLoaded()
{
    if (SaveSettings::loaded)
        return;
    // Set before the resource is applied, because Apply calls EnsureLoaded itself and would
    // otherwise recurse without end.
    SaveSettings::loaded = true;
    // The defaults come first, so a setting that the resource does not name still has a value.
    SetDefaults();
    auto* resource = OrmelEngine::Resources::Load<OrmelEngine::TextAsset>(brevix::Intern(u"SaveSettings"));
    if (resource != nullptr)
        SaveSettings::Apply(resource->get_text());
}

// Strips the carriage return too, so that text with Windows line ends reads the same. Text of
// blanks alone gives an empty string.
std::u16string Trimmed(std::u16string_view text)
{
    size_t start = text.find_first_not_of(u" \t\r");
    if (start == std::u16string_view::npos)
        return std::u16string();
    size_t end = text.find_last_not_of(u" \t\r");
    return std::u16string(text.substr(start, end - start + 1));
}

// One "name = value" line; false when it does not read (nothing is changed then).
bool ApplyLine(const std::u16string& name, const std::u16string& value)
{
    brevix::String* text = brevix::NewString(value);
    if (name == u"salt")
        return brevix::Int32::TryParse(text, SaveSettings::salt);
    if (name == u"derivationSalt")
    {
        brevix::Array<uint8_t>* bytes = nullptr;
        try
        {
            // Malformed Base64 throws; catching it here makes it one unread line, and Apply goes
            // on with the lines after it.
            bytes = brevix::Convert::FromBase64String(text);
        }
        catch (const brevix::ScriptException&)
        {
            return false;
        }
        // Checked before the assignment, so a salt that is too short leaves the current one and
        // its ciphers in place.
        if (bytes->Count() < 8)
            return false;
        SaveSettings::derivationSalt = bytes;
        Helper::rijndaelDict = nullptr;
        return true;
    }
    if (name == u"privateKey")
    {
        if (value.empty())
            return false;
        SaveSettings::privateKey = text;
        return true;
    }
    if (name == u"keys")
    {
        std::u16string_view rest = value;
        int32_t count = 0;
        // The first pass counts the keys and refuses an empty one before anything is stored. The
        // test is <= so that a trailing comma or an empty value still yields a last, empty piece.
        // For "a,b" (size 3) at goes 0, 2, 4 and count ends at 2; for "a," it reaches 2, finds an
        // empty piece and refuses the line.
        for (size_t at = 0; at <= rest.size(); ++count)
        {
            size_t comma = rest.find(u',', at);
            if (comma == std::u16string_view::npos)
                comma = rest.size();
            if (Trimmed(rest.substr(at, comma - at)).empty())
                return false;
            at = comma + 1;
        }
        brevix::Array<brevix::String*>* keys = brevix::NewArray<brevix::String*>(count);
        size_t at = 0;
        // Walks the same commas again, bounded by the count above, so each slot gets a piece
        // already known not to be empty.
        for (int32_t i = 0; i < count; ++i)
        {
            size_t comma = rest.find(u',', at);
            if (comma == std::u16string_view::npos)
                comma = rest.size();
            (*keys)[i] = brevix::NewString(Trimmed(rest.substr(at, comma - at)));
            at = comma + 1;
        }
        SaveSettings::keys = keys;
        return true;
    }
    // An unknown name counts as unread, so Apply reports a misspelt setting.
    return false;
}
} // namespace

bool SaveSettings::loaded = false;
// The getters are the way to read these fields: until EnsureLoaded has run, the pointers below are
// null.
int32_t SaveSettings::salt = kDefaultSalt;
brevix::Array<uint8_t>* SaveSettings::derivationSalt = nullptr;
brevix::String* SaveSettings::privateKey = nullptr;
brevix::Array<brevix::String*>* SaveSettings::keys = nullptr;

int32_t SaveSettings::get_salt()
{
    EnsureLoaded();
    return salt;
}

brevix::Array<uint8_t>* SaveSettings::get_derivationSalt()
{
    EnsureLoaded();
    return derivationSalt;
}

brevix::String* SaveSettings::get_privateKey()
{
    EnsureLoaded();
    return privateKey;
}

brevix::Array<brevix::String*>* SaveSettings::get_keys()
{
    EnsureLoaded();
    return keys;
}

bool SaveSettings::Apply(brevix::String* text)
{
    // Loading first matters: otherwise the next getter would load afterwards and put the defaults
    // over what this text had set.
    EnsureLoaded();
    if (text == nullptr)
        return true;
    std::u16string_view all = text->View();
    bool good = true;
    int32_t number = 0;
    for (size_t start = 0; start < all.size();)
    {
        size_t end = all.find(u'\n', start);
        if (end == std::u16string_view::npos)
            end = all.size();
        std::u16string line = Trimmed(all.substr(start, end - start));
        // Steps past the newline. On the last line this passes the end of the text and stops the
        // loop, whether or not a newline closes it.
        start = end + 1;
        // Counted before blank and comment lines are skipped, so that the reported number is the
        // line's place in the text, from 1.
        ++number;
        if (line.empty() || line[0] == u'#')
            continue;
        // Only the first '=' separates, so a value may contain more of them, as Base64 padding
        // does.
        size_t equals = line.find(u'=');
        std::u16string name = Trimmed(std::u16string_view(line).substr(0, equals));
        // The npos test must come first: npos + 1 wraps to 0, and the whole line would be taken as
        // the value.
        if (equals != std::u16string::npos && ApplyLine(name, Trimmed(std::u16string_view(line).substr(equals + 1))))
            continue;
        good = false;
        // The name only: a value may be one of the secrets.
        std::u16string shown = name.size() > 40 ? name.substr(0, 40) : name;
        OrmelEngine::Debug::LogError(brevix::Strings::Concat(
            brevix::NewStringUtf8("SaveSettings: line " + std::to_string(number) + " does not read: "),
            brevix::NewString(shown)));
    }
    return good;
}

void SaveSettings::Reset()
{
    // Only the flag is dropped. The old values stay in the fields until the next getter or Apply
    // runs EnsureLoaded, which rebuilds them.
    loaded = false;
}

BREVIX_DEFINE_CLASS(SaveSettings, brevix::Object, kGameImage, "", "SaveSettings", brevix::kTypePublic)
{
    using namespace brevix;
    // The special-name flag marks property accessors, so the four getters carry it while Apply and
    // Reset are plain methods.
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddStaticField("loaded", &SaveSettings::loaded, kFieldPrivate);
    d.AddStaticField("salt", &SaveSettings::salt, kFieldPrivate);
    d.AddStaticField("derivationSalt", &SaveSettings::derivationSalt, kFieldPrivate);
    d.AddStaticField("privateKey", &SaveSettings::privateKey, kFieldPrivate);
    d.AddStaticField("keys", &SaveSettings::keys, kFieldPrivate);
    d.AddMethod<&SaveSettings::get_salt>("get_salt", kProperty);
    d.AddMethod<&SaveSettings::get_derivationSalt>("get_derivationSalt", kProperty);
    d.AddMethod<&SaveSettings::get_privateKey>("get_privateKey", kProperty);
    d.AddMethod<&SaveSettings::get_keys>("get_keys", kProperty);
    d.AddMethod<&SaveSettings::Apply>("Apply", kMethodPublic, {"text"});
    d.AddMethod<&SaveSettings::Reset>("Reset", kMethodPublic);
}
} // namespace Game
