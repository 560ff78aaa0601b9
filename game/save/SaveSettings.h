#pragma once
// The secrets of the saved data, in one place: the salt of the encrypted preferences, the
// salt of their key derivation, and the private key and check keys of the checked
// preferences. They deter casual edits of the preference file; they are not secrecy, since
// every copy of the game carries them.
//
// Each has the project's default. A text resource "SaveSettings" overrides them when the
// data folder has one, with lines "name = value" ('#' starts a comment line):
//   salt = <32-bit signed decimal>
//   derivationSalt = <Base64 of at least 8 bytes>
//   privateKey = <text>
//   keys = <text>,<text>,...   (at least one, none empty)
// A line that does not read is reported by its number and name and changes nothing. No
// value is ever logged.
#include <cstdint>

#include "platform/script_runtime/Describe.h"

namespace Game
{
struct SaveSettings : brevix::Object
{
    // The settings as they stand; the resource is read on the first call.
    static int32_t get_salt();
    static brevix::Array<uint8_t>* get_derivationSalt();
    static brevix::String* get_privateKey();
    static brevix::Array<brevix::String*>* get_keys();

    // Applies a settings text over the current settings (the resource goes through here).
    // False when a line did not read; the lines that did are kept.
    static bool Apply(brevix::String* text);
    // Back to the project's defaults, with the resource read again on next use.
    static void Reset();

    static bool loaded;
    static int32_t salt;
    static brevix::Array<uint8_t>* derivationSalt;
    static brevix::String* privateKey;
    static brevix::Array<brevix::String*>* keys;
    BREVIX_CLASS(SaveSettings)
};
} // namespace Game
