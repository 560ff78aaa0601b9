#pragma once
// The user defaults: the application's small persistent values by key, each a number with
// the platform's type code of its C type, a text or an array of texts, kept apart by kind.
// Files of the earlier form (integers, floats and texts only) are still read. Kept in memory and written through to one file in
// the user's config folder ($XDG_CONFIG_HOME, else ~/.config, then "ormel/UserDefaults").
// Every change is written at once to a temporary file beside it that is then renamed over
// it, so that an interrupted write leaves the previous file whole; SynchronizeUserDefaults
// also waits until the file is on the disk. The file each write replaces stays as the last
// good copy "<file>.last". A file that does not read back as a whole (wrong header, a damaged
// line, larger than 16 MiB) is reported with its path and moved aside to "<file>.damaged",
// and the store starts from the last good copy, or empty when there is none that reads.
// Safe to call from any thread.

#include <cstdint>
#include <string>
#include <vector>

namespace apple
{
// The file the defaults live in; tests point it at a folder of their own. The store is
// read again from the new file on next use.
void SetUserDefaultsPath(const std::string& path);
std::string GetUserDefaultsPath();
// The file the current environment names, without reading the store.
std::string DefaultUserDefaultsPath();
// Where the defaults lived before the environment moved them: while the file itself does not
// exist yet, the store reads that one (and writes its changes to its own file). Empty: none.
void SetUserDefaultsEarlierPath(const std::string& path);

// Where load and write failures are reported; the engine hands in its log. Null restores
// the default, which prints to standard error.
typedef void (*UserDefaultsErrorReporter)(const char* message);
void SetUserDefaultsErrorReporter(UserDefaultsErrorReporter reporter);

// Each getter answers the default unless a value of its own kind is stored under the key: an
// integer is a number of any integer code of "cCiIsSlLqQ" (cut to 32 bits), a float one of
// the codes "f" and "d".
int GetUserDefaultInt(const std::string& key, int defaultValue);
float GetUserDefaultFloat(const std::string& key, float defaultValue);
std::string GetUserDefaultString(const std::string& key, const std::string& defaultValue);
// Each setter replaces whatever was stored under the key, of any kind.
void SetUserDefaultInt(const std::string& key, int value);
void SetUserDefaultFloat(const std::string& key, float value);
void SetUserDefaultString(const std::string& key, const std::string& value);
// A number as the platform stores it, with its type code (one of "cCiIsSlLqQ", "f", "d" or the
// bool's "B"); the integer for the integer codes, the real for "f" and "d". False, and nothing
// stored, for another code.
bool SetUserDefaultNumber(const std::string& key, char typeCode, int64_t integer, double real);
// The number's type code, '\0' when the key holds no number. Integers set here are "q" and
// floats "f".
char GetUserDefaultTypeCode(const std::string& key);
void SetUserDefaultStringArray(const std::string& key, const std::vector<std::string>& values);
// False, and the array untouched, unless the key holds an array of texts.
bool GetUserDefaultStringArray(const std::string& key, std::vector<std::string>& values);
bool HasUserDefault(const std::string& key);
// Makes ahead the entry that the first set under `key` takes while the store does not hold the
// key (with room for a text of the game's sealed numbers' length): a caller about to write such a
// key in the middle of its work (a race's wallet in a fresh save) has its memory taken
// beforehand. Nothing is stored: the key stays absent until set. A key held already or made ahead
// already is left as it is; the entry is kept for that key alone.
void ReserveUserDefaultEntry(const std::string& key);
// The number of the value stored under the key, 0 when there is none: the same for as long as
// that value stays, another one after any change of it (set to another value, removed and set
// again, read from another file or read again), so that a caller that decoded a value can
// tell without reading it whether it is still the one stored.
uint64_t GetUserDefaultRevision(const std::string& key);
void RemoveUserDefault(const std::string& key);
void RemoveAllUserDefaults();
// Writes the store to its file and to the disk now; false (and reported) when the file
// cannot be written.
bool SynchronizeUserDefaults();
}

// The player preferences over the user defaults. Every "@" of a key is stored as "_". The
// setters always store (true); a getter answers its default for a missing key or a value
// of another kind.
bool PlayerPrefsSetInt(const std::string& key, int value);
bool PlayerPrefsSetFloat(const std::string& key, float value);
bool PlayerPrefsSetString(const std::string& key, const std::string& value);
int PlayerPrefsGetInt(const std::string& key, int defaultValue);
float PlayerPrefsGetFloat(const std::string& key, float defaultValue);
std::string PlayerPrefsGetString(const std::string& key, const std::string& defaultValue);
bool PlayerPrefsHasKey(const std::string& key);
uint64_t PlayerPrefsRevision(const std::string& key);
void PlayerPrefsReserveEntry(const std::string& key);
void PlayerPrefsDeleteKey(const std::string& key);
void PlayerPrefsDeleteAll();
bool PlayerPrefsSync();
