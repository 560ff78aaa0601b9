#pragma once
// The catalogue of everything the game keeps between runs: each key (or the rule that builds
// it), its store, type, default, owner and cloud rule, so that every reader reads what
// another part wrote; and the one cloud-first read of the keys that the cloud key-value store
// mirrors. The cloud is consulted only while IsCloudSync holds (the front end's
// UIManager.IsCloudSync is this flag), and a read never writes the cloud value back.
#include <climits>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/script_runtime/Describe.h"

namespace Game
{
enum class SavedStore : int32_t
{
    Encrypted = 0, // CryptoPlayerPrefs, directly or through GhostPrefs
    Plain = 1      // the engine's PlayerPrefs
};

enum class SavedType : int32_t
{
    Int = 0,
    Flag = 1, // an int; 1 means yes
    Text = 2,
    Float = 3,
    TextOrInt = 4
};

enum class CloudRule : int32_t
{
    Local = 0,   // never read from the cloud
    Text = 1,    // the cloud text
    Flag = 2,    // whether the cloud integer is 1
    Balance = 3,  // the larger of cloud and local
    Stat = 4,     // the larger of cloud and local, the cloud's capped at the maximum level
    FlagAlone = 5 // while syncing, whether the cloud integer is 1, held or not
};

struct SavedKey
{
    const char16_t* key;          // the key, or the rule that builds it
    bool isRule;                  // built from parts (a part id, a cup id and a suffix, ...)
    SavedStore store;
    SavedType type;
    const char16_t* defaultValue; // as text; null when absence itself is the meaning
    const char16_t* owner;
    CloudRule cloud;
};

struct SavedKeys : brevix::Object
{
    static bool IsCloudSync;

    static std::span<const SavedKey> Catalogue();
    // The entry of a fixed key (not a rule); null when the catalogue has none.
    static const SavedKey* Find(std::u16string_view key);
    // The catalogue's default of a fixed key as text: every reader that passes a default passes
    // this one, so that a fresh save reads the same value everywhere. Null when the key has
    // none (its absence is the meaning) or is not in the catalogue.
    static brevix::String* DefaultText(const char16_t* key);

    // The value to use for a key whose local value is `local`, under the cloud rule:
    // the local value when not syncing or when the cloud lacks the key (but for FlagAlone).
    static int32_t CloudFirstInt(brevix::String* key, CloudRule rule, int32_t local, int32_t maximumLevel);
    static brevix::String* CloudFirstText(brevix::String* key, brevix::String* local);

    // The one read of a mirrored integer or flag, which every reader of one uses: the local
    // value (the catalogue's default when absent) under the catalogue's cloud rule for the key.
    // A key the catalogue lacks as a fixed key is a part id (a flag read from the cloud first).
    static int32_t ReadInt(brevix::String* key, int32_t maximumLevel = INT32_MAX);
    // The one read of a mirrored text: the cloud's while syncing and held, else the local text
    // or `localDefault` (readers that differ on the default say so themselves).
    static brevix::String* ReadText(brevix::String* key, brevix::String* localDefault);
    BREVIX_CLASS(SavedKeys)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::CloudRule)
