/*
 * Stores typed values and arrays as text in the encrypted preferences and reads them back. An
 * array becomes a byte buffer with a type tag in byte 0 and little-endian data after it, saved as
 * Base64; a string array adds a '|' and the joined characters. A vector, quaternion or colour is
 * saved as a float array of its components, while a bool goes through the int entry. Setters
 * refuse null or empty arrays and answer false. Getters check size and tag before unpacking, and
 * log and return an empty array on a mismatch, so a caller's default is used only when the key is
 * absent.
 */
#include "game/save/CryptoPlayerPrefsX.h"

#include <bit>
#include <cstring>
#include <string>

#include "game/GameScripts.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "platform/script_runtime/corlib/Text/Convert.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Debug.h"

namespace Game
{
namespace
{
using brevix::String;
template <class T>
using Array = brevix::Array<T>;
using OrmelEngine::Color;
using OrmelEngine::Quaternion;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;

// Indexed by the numeric value of ArrayType, so the order here must follow the enum. The same
// number is byte 0 of every stored buffer, which means that renumbering a type would make existing
// saves read as another type or be refused.
const char* const kTagNames[] = {"Float", "Int32", "Bool", "String", "Vector2", "Vector3", "Quaternion", "Color"};

const char* TagName(ArrayType type) { return kTagNames[static_cast<int>(type)]; }

// Takes the text around the key as UTF-8 and joins the pieces as script strings. The message names
// the key only, never the stored value.
void LogError(const std::string& before, String* key, const std::string& after = std::string())
{
    OrmelEngine::Debug::LogError(
        brevix::Strings::Concat(brevix::NewStringUtf8(before), key, brevix::NewStringUtf8(after)));
}

// Used where the stored form itself is broken: bad Base64, a wrong size, a missing separator or a
// count that does not fit. An intact buffer of another type gets its own "is not a" message
// instead.
void ReportCorrupt(String* key) { LogError("Corrupt preference file for ", key); }

// The packing state of one call: where the next value goes, and which byte of a value's
// machine form goes to which place so that the buffer is little-endian on every machine.
struct Packer
{
    // The two offsets choose the byte for each place: endianDiff1 moves the outer pair and
    // endianDiff2 the inner pair. With 0 and 0 the block is copied as 0, 1, 2, 3; with 3 and 1 it
    // is copied as 3, 2, 1, 0.
    int32_t endianDiff1 = 0;
    int32_t endianDiff2 = 0;
    // Starts at 1 because byte 0 holds the type tag.
    int32_t idx = 1;
    uint8_t byteBlock[4] = {};
    bool swapped = false; // byteBlock is in the other byte order than this machine's

    Packer()
    {
        // The comparison works as an exclusive or: the flag turns the machine's order into the
        // opposite one. On a little-endian machine with the flag set, the offsets become 3 and 1
        // and the block is swapped first, so the two reversals cancel and the buffer is
        // little-endian all the same.
        bool bigEndian = (std::endian::native == std::endian::big) != CryptoPlayerPrefsX::otherByteOrder;
        swapped = CryptoPlayerPrefsX::otherByteOrder;
        endianDiff1 = bigEndian ? 3 : 0;
        endianDiff2 = bigEndian ? 1 : 0;
    }

    // Fills byteBlock with the value's bytes in the order that the offsets expect. It has to run
    // before ConvertTo4Bytes, which reads nothing but byteBlock.
    void MachineBytes(const void* value)
    {
        std::memcpy(byteBlock, value, 4);
        // The comma keeps both swaps under the one condition; as two statements without braces,
        // the second would run every time.
        if (swapped)
            std::swap(byteBlock[0], byteBlock[3]), std::swap(byteBlock[1], byteBlock[2]);
    }

    void ConvertTo4Bytes(Array<uint8_t>* buffer)
    {
        (*buffer)[idx] = byteBlock[endianDiff1];
        (*buffer)[idx + 1] = byteBlock[1 + endianDiff2];
        (*buffer)[idx + 2] = byteBlock[2 - endianDiff2];
        (*buffer)[idx + 3] = byteBlock[3 - endianDiff1];
        // Moves on to the next value, so consecutive calls fill the buffer without gaps. Values
        // must be taken in exactly the order they were put.
        idx += 4;
    }

    // The mirror of ConvertTo4Bytes: the same offsets with source and target exchanged, so a
    // change to one has to be made in the other.
    void ConvertFrom4Bytes(Array<uint8_t>* buffer)
    {
        byteBlock[endianDiff1] = (*buffer)[idx];
        byteBlock[1 + endianDiff2] = (*buffer)[idx + 1];
        byteBlock[2 - endianDiff2] = (*buffer)[idx + 2];
        byteBlock[3 - endianDiff1] = (*buffer)[idx + 3];
        idx += 4;
    }

    template <class T>
    void Put(Array<uint8_t>* buffer, T value)
    {
        // The block, the offsets and the step of idx are all fixed at four bytes; a wider type
        // such as a double is refused at compile time instead of being cut short.
        static_assert(sizeof(T) == 4);
        MachineBytes(&value);
        ConvertTo4Bytes(buffer);
    }

    template <class T>
    T Take(Array<uint8_t>* buffer)
    {
        ConvertFrom4Bytes(buffer);
        // Undoes the swap of MachineBytes, and only after the bytes are gathered, because the
        // offsets place them in the swapped order. The value is then copied out in the machine's
        // own order.
        if (swapped)
            std::swap(byteBlock[0], byteBlock[3]), std::swap(byteBlock[1], byteBlock[2]);
        T value;
        std::memcpy(&value, byteBlock, 4);
        return value;
    }
};

// Each numeric element type: its tag and its 4-byte values in stored order.
template <class T>
struct Element;
// The general template has no body, so SetValue and GetValue compile only for the types
// specialised here. In each one kValues must equal the number of 4-byte values that Put writes and
// Take reads, since the buffer size and the element count are worked out from it.
template <>
struct Element<int32_t>
{
    static constexpr ArrayType kTag = ArrayType::Int32;
    static constexpr int32_t kValues = 1;
    static void Put(Packer& p, Array<uint8_t>* b, int32_t v) { p.Put(b, v); }
    static int32_t Take(Packer& p, Array<uint8_t>* b) { return p.Take<int32_t>(b); }
};
template <>
struct Element<float>
{
    static constexpr ArrayType kTag = ArrayType::Float;
    static constexpr int32_t kValues = 1;
    static void Put(Packer& p, Array<uint8_t>* b, float v) { p.Put(b, v); }
    static float Take(Packer& p, Array<uint8_t>* b) { return p.Take<float>(b); }
};
template <>
struct Element<Vector2>
{
    static constexpr ArrayType kTag = ArrayType::Vector2;
    static constexpr int32_t kValues = 2;
    // The comma operator runs the two calls from left to right, which fixes x before y in the
    // buffer. Passing them as arguments of one call would leave that order open.
    static void Put(Packer& p, Array<uint8_t>* b, Vector2 v) { p.Put(b, v.x), p.Put(b, v.y); }
    static Vector2 Take(Packer& p, Array<uint8_t>* b)
    {
        // Filled one statement at a time because each Take moves the packer on; the order must
        // match Put.
        Vector2 v;
        v.x = p.Take<float>(b);
        v.y = p.Take<float>(b);
        return v;
    }
};
template <>
struct Element<Vector3>
{
    static constexpr ArrayType kTag = ArrayType::Vector3;
    static constexpr int32_t kValues = 3;
    static void Put(Packer& p, Array<uint8_t>* b, Vector3 v) { p.Put(b, v.x), p.Put(b, v.y), p.Put(b, v.z); }
    static Vector3 Take(Packer& p, Array<uint8_t>* b)
    {
        Vector3 v;
        v.x = p.Take<float>(b);
        v.y = p.Take<float>(b);
        v.z = p.Take<float>(b);
        return v;
    }
};
// Has the same 16 bytes per element as Color, so only the tag keeps a quaternion array from being
// read as a colour array.
template <>
struct Element<Quaternion>
{
    static constexpr ArrayType kTag = ArrayType::Quaternion;
    static constexpr int32_t kValues = 4;
    static void Put(Packer& p, Array<uint8_t>* b, Quaternion v)
    {
        p.Put(b, v.x), p.Put(b, v.y), p.Put(b, v.z), p.Put(b, v.w);
    }
    static Quaternion Take(Packer& p, Array<uint8_t>* b)
    {
        Quaternion v;
        v.x = p.Take<float>(b);
        v.y = p.Take<float>(b);
        v.z = p.Take<float>(b);
        v.w = p.Take<float>(b);
        return v;
    }
};
template <>
struct Element<Color>
{
    static constexpr ArrayType kTag = ArrayType::Color;
    static constexpr int32_t kValues = 4;
    static void Put(Packer& p, Array<uint8_t>* b, Color v)
    {
        p.Put(b, v.r), p.Put(b, v.g), p.Put(b, v.b), p.Put(b, v.a);
    }
    static Color Take(Packer& p, Array<uint8_t>* b)
    {
        Color v;
        v.r = p.Take<float>(b);
        v.g = p.Take<float>(b);
        v.b = p.Take<float>(b);
        v.a = p.Take<float>(b);
        return v;
    }
};

// Turns a script exception raised by the store into a false result, which is how the array and
// component setters report a failed write. Other kinds of exception pass through.
bool SaveText(String* key, String* text)
{
    try
    {
        CryptoPlayerPrefs::SetString(key, text);
        return true;
    }
    catch (const brevix::ScriptException&)
    {
        return false;
    }
}

bool SaveBytes(String* key, Array<uint8_t>* buffer)
{
    return SaveText(key, brevix::Convert::ToBase64String(buffer));
}

// The stored buffer of a key; null (reported) when it is not Base64.
Array<uint8_t>* LoadBytes(String* key, String* text)
{
    try
    {
        return brevix::Convert::FromBase64String(text);
    }
    catch (const brevix::ScriptException&)
    {
        ReportCorrupt(key);
        return nullptr;
    }
}

// Shared by the numeric array setters and, through SetComponents, by the single vectors,
// quaternions and colours. Null counts as empty; both are refused before anything is written, so
// an earlier entry under the key stays as it was.
template <class T>
bool SetValue(String* key, Array<T>* values)
{
    constexpr ArrayType tag = Element<T>::kTag;
    int32_t count = values != nullptr ? values->Count() : 0;
    if (count == 0)
    {
        LogError(std::string("The ") + TagName(tag) + " array cannot have 0 entries when setting ", key);
        return false;
    }
    // One tag byte plus the packed elements: two Vector3 values take 1 + 4 * 3 * 2 = 25 bytes. The
    // count is widened to size_t before it is multiplied, so the product is not formed in 32 bits.
    auto* buffer = brevix::NewArray<uint8_t>(1 + 4 * Element<T>::kValues * static_cast<size_t>(count));
    (*buffer)[0] = static_cast<uint8_t>(tag);
    Packer packer;
    for (int32_t i = 0; i < count; ++i)
        Element<T>::Put(packer, buffer, (*values)[i]);
    return SaveBytes(key, buffer);
}

// Never answers null: an absent key gives an empty array without a message, and data that cannot
// be used gives an empty array after a logged error. Callers can therefore ask for the count at
// once.
template <class T>
Array<T>* GetValue(String* key)
{
    constexpr ArrayType tag = Element<T>::kTag;
    constexpr int32_t bytesPerElement = 4 * Element<T>::kValues;
    if (!CryptoPlayerPrefs::HasKey(key))
        return brevix::NewArray<T>(0);
    Array<uint8_t>* buffer = LoadBytes(key, CryptoPlayerPrefs::GetString(key));
    if (buffer == nullptr)
        return brevix::NewArray<T>(0);
    // Checks that there is a tag byte and that whole elements follow it. For Vector3, 25 bytes
    // pass since 24 % 12 is 0, while 24 bytes fail since 23 % 12 is 11. The unpacking loop relies
    // on this to stay inside the buffer.
    if (buffer->Count() < 1 || (buffer->Count() - 1) % bytesPerElement != 0)
    {
        ReportCorrupt(key);
        return brevix::NewArray<T>(0);
    }
    // Comes after the size check, so a type mismatch shows up in two ways. Read as Vector3, an int
    // array of three entries (13 bytes) gets this message, but one of a single entry (5 bytes) has
    // already been reported as corrupt.
    if ((*buffer)[0] != static_cast<uint8_t>(tag))
    {
        LogError("", key, std::string(" is not a ") + TagName(tag) + " array");
        return brevix::NewArray<T>(0);
    }
    int32_t count = (buffer->Count() - 1) / bytesPerElement;
    auto* values = brevix::NewArray<T>(count);
    Packer packer;
    for (int32_t i = 0; i < count; ++i)
        (*values)[i] = Element<T>::Take(packer, buffer);
    return values;
}

// Builds the array that the getters with a default answer for an absent key. For strings every
// entry is the same pointer, not a copy of the text.
template <class T>
Array<T>* Filled(T value, int32_t size)
{
    // A negative size raises a script exception. The getters reach this only when the key is
    // absent, so a bad default size goes unnoticed as long as an entry exists.
    if (size < 0)
        brevix::RaiseOverflow("Arithmetic operation resulted in an overflow.");
    auto* values = brevix::NewArray<T>(size);
    for (int32_t i = 0; i < size; ++i)
        (*values)[i] = value;
    return values;
}

// The default stands in for a missing key only. A key that is present but corrupt or of another
// type gives GetValue's empty array, not the filled one.
template <class T>
Array<T>* GetValueOr(String* key, T defaultValue, int32_t defaultSize)
{
    return CryptoPlayerPrefs::HasKey(key) ? GetValue<T>(key) : Filled(defaultValue, defaultSize);
}

// A single value stored as the floats of its components: any getter that needs no more
// components than were stored reads it.
template <size_t N>
bool SetComponents(String* key, const float (&components)[N])
{
    // N comes from the length of the caller's braced list, so {x, y} makes an array of two floats.
    // The entry carries the float tag and can also be read with GetFloatArray.
    auto* floats = brevix::NewArray<float>(N);
    for (size_t i = 0; i < N; ++i)
        (*floats)[static_cast<int32_t>(i)] = components[i];
    return SetValue(key, floats);
}

// The first n components, or null when fewer were stored.
Array<float>* Components(String* key, int32_t n)
{
    // GetValue has logged any corrupt or mistyped entry by now; a float array that is merely too
    // short leads to null without a message.
    Array<float>* floats = GetValue<float>(key);
    return floats->Count() >= n ? floats : nullptr;
}
} // namespace

// Read whenever a Packer is made. Both settings give the same stored bytes, so an entry written
// under one reads back under the other.
bool CryptoPlayerPrefsX::otherByteOrder = false;

// Kept as the int 1 or 0 in the encrypted int entry, not as a tagged buffer, so ShowArrayType is
// not meant for such a key.
bool CryptoPlayerPrefsX::SetBool(String* key, bool value)
{
    try
    {
        CryptoPlayerPrefs::SetInt(key, value ? 1 : 0);
        return true;
    }
    catch (const brevix::ScriptException&)
    {
        return false;
    }
}

// Only exactly 1 is true. An absent or unreadable entry reads as GetInt's default of 0 and so as
// false.
bool CryptoPlayerPrefsX::GetBool(String* key) { return CryptoPlayerPrefs::GetInt(key) == 1; }

// The default covers an absent key only: with a default of true, an entry that is present but does
// not read back still gives false.
bool CryptoPlayerPrefsX::GetBool(String* key, bool defaultValue)
{
    return CryptoPlayerPrefs::HasKey(key) ? GetBool(key) : defaultValue;
}

bool CryptoPlayerPrefsX::SetVector2(String* key, Vector2 value) { return SetComponents(key, {value.x, value.y}); }

// Needs at least two stored floats, so a key written by SetVector3 gives its x and y. With fewer,
// or with an entry that is not a float array, the value-initialised vector is returned.
OrmelEngine::Vector2 CryptoPlayerPrefsX::GetVector2(String* key)
{
    Vector2 v{};
    if (Array<float>* f = Components(key, 2))
        v.x = (*f)[0], v.y = (*f)[1];
    return v;
}

// Tests for the key first because the one-argument form cannot tell its caller a missing entry
// from a stored zero vector.
OrmelEngine::Vector2 CryptoPlayerPrefsX::GetVector2(String* key, Vector2 defaultValue)
{
    return CryptoPlayerPrefs::HasKey(key) ? GetVector2(key) : defaultValue;
}

bool CryptoPlayerPrefsX::SetVector3(String* key, Vector3 value)
{
    return SetComponents(key, {value.x, value.y, value.z});
}

// Reads the first three floats, so an entry of four, as SetQuaternion or SetColor writes, is
// accepted too. One written by SetVector2 has too few and leaves the vector as initialised.
OrmelEngine::Vector3 CryptoPlayerPrefsX::GetVector3(String* key)
{
    Vector3 v{};
    if (Array<float>* f = Components(key, 3))
        v.x = (*f)[0], v.y = (*f)[1], v.z = (*f)[2];
    return v;
}

OrmelEngine::Vector3 CryptoPlayerPrefsX::GetVector3(String* key, Vector3 defaultValue)
{
    return CryptoPlayerPrefs::HasKey(key) ? GetVector3(key) : defaultValue;
}

bool CryptoPlayerPrefsX::SetQuaternion(String* key, Quaternion value)
{
    return SetComponents(key, {value.x, value.y, value.z, value.w});
}

OrmelEngine::Quaternion CryptoPlayerPrefsX::GetQuaternion(String* key)
{
    // Falls back to the identity rather than to four zeros, which would not be a valid rotation.
    Quaternion q = Quaternion::get_identity();
    if (Array<float>* f = Components(key, 4))
        q.x = (*f)[0], q.y = (*f)[1], q.z = (*f)[2], q.w = (*f)[3];
    return q;
}

OrmelEngine::Quaternion CryptoPlayerPrefsX::GetQuaternion(String* key, Quaternion defaultValue)
{
    return CryptoPlayerPrefs::HasKey(key) ? GetQuaternion(key) : defaultValue;
}

bool CryptoPlayerPrefsX::SetColor(String* key, Color value)
{
    return SetComponents(key, {value.r, value.g, value.b, value.a});
}

// Quaternions and single colours share the four-float form with no tag of their own, so the key's
// user has to know which one was stored.
OrmelEngine::Color CryptoPlayerPrefsX::GetColor(String* key)
{
    Color c{};
    if (Array<float>* f = Components(key, 4))
        c.r = (*f)[0], c.g = (*f)[1], c.b = (*f)[2], c.a = (*f)[3];
    return c;
}

OrmelEngine::Color CryptoPlayerPrefsX::GetColor(String* key, Color defaultValue)
{
    return CryptoPlayerPrefs::HasKey(key) ? GetColor(key) : defaultValue;
}

// This and the following array methods only pick the element type; checks, packing and messages
// are those of SetValue, GetValue and GetValueOr.
bool CryptoPlayerPrefsX::SetIntArray(String* key, Array<int32_t>* a) { return SetValue(key, a); }
brevix::Array<int32_t>* CryptoPlayerPrefsX::GetIntArray(String* key) { return GetValue<int32_t>(key); }
brevix::Array<int32_t>* CryptoPlayerPrefsX::GetIntArray(String* key, int32_t value, int32_t size)
{
    return GetValueOr(key, value, size);
}
bool CryptoPlayerPrefsX::SetFloatArray(String* key, Array<float>* a) { return SetValue(key, a); }
brevix::Array<float>* CryptoPlayerPrefsX::GetFloatArray(String* key) { return GetValue<float>(key); }
brevix::Array<float>* CryptoPlayerPrefsX::GetFloatArray(String* key, float value, int32_t size)
{
    return GetValueOr(key, value, size);
}
bool CryptoPlayerPrefsX::SetVector2Array(String* key, Array<Vector2>* a) { return SetValue(key, a); }
brevix::Array<OrmelEngine::Vector2>* CryptoPlayerPrefsX::GetVector2Array(String* key) { return GetValue<Vector2>(key); }
brevix::Array<OrmelEngine::Vector2>* CryptoPlayerPrefsX::GetVector2Array(String* key, Vector2 value, int32_t size)
{
    return GetValueOr(key, value, size);
}
bool CryptoPlayerPrefsX::SetVector3Array(String* key, Array<Vector3>* a) { return SetValue(key, a); }
brevix::Array<OrmelEngine::Vector3>* CryptoPlayerPrefsX::GetVector3Array(String* key) { return GetValue<Vector3>(key); }
brevix::Array<OrmelEngine::Vector3>* CryptoPlayerPrefsX::GetVector3Array(String* key, Vector3 value, int32_t size)
{
    return GetValueOr(key, value, size);
}
bool CryptoPlayerPrefsX::SetQuaternionArray(String* key, Array<Quaternion>* a) { return SetValue(key, a); }
brevix::Array<OrmelEngine::Quaternion>* CryptoPlayerPrefsX::GetQuaternionArray(String* key)
{
    return GetValue<Quaternion>(key);
}
brevix::Array<OrmelEngine::Quaternion>* CryptoPlayerPrefsX::GetQuaternionArray(String* key, Quaternion value,
                                                                                int32_t size)
{
    return GetValueOr(key, value, size);
}
bool CryptoPlayerPrefsX::SetColorArray(String* key, Array<Color>* a) { return SetValue(key, a); }
brevix::Array<OrmelEngine::Color>* CryptoPlayerPrefsX::GetColorArray(String* key) { return GetValue<Color>(key); }
brevix::Array<OrmelEngine::Color>* CryptoPlayerPrefsX::GetColorArray(String* key, Color value, int32_t size)
{
    return GetValueOr(key, value, size);
}

// Packs eight bools to a byte behind the tag and a 4-byte count. The count is needed because the
// last byte may be partly used: ten bools take (10 + 7) / 8 + 5 = 7 bytes, whose two data bytes
// could hold sixteen.
bool CryptoPlayerPrefsX::SetBoolArray(String* key, Array<bool>* values)
{
    int32_t count = values != nullptr ? values->Count() : 0;
    if (count == 0)
    {
        LogError("The bool array cannot have 0 entries when setting ", key);
        return false;
    }
    auto* buffer = brevix::NewArray<uint8_t>(static_cast<size_t>((count + 7) / 8 + 5));
    (*buffer)[0] = static_cast<uint8_t>(ArrayType::Bool);
    // Entry i goes to bit i % 8 of byte 5 + i / 8, so entry 9 is bit 1 of byte 6. Only true
    // entries are written; false ones rely on the new buffer starting at zero.
    for (int32_t i = 0; i < count; ++i)
        if ((*values)[i])
            (*buffer)[5 + i / 8] = static_cast<uint8_t>((*buffer)[5 + i / 8] | (1 << (i % 8)));
    // A fresh packer starts at byte 1, so the count fills bytes 1 to 4, between the tag and the
    // bits.
    Packer packer;
    packer.Put(buffer, count);
    return SaveBytes(key, buffer);
}

brevix::Array<bool>* CryptoPlayerPrefsX::GetBoolArray(String* key)
{
    if (!CryptoPlayerPrefs::HasKey(key))
        return brevix::NewArray<bool>(0);
    Array<uint8_t>* buffer = LoadBytes(key, CryptoPlayerPrefs::GetString(key));
    if (buffer == nullptr)
        return brevix::NewArray<bool>(0);
    // The shortest buffer the setter makes has six bytes: tag, count and one byte of bits. Testing
    // this first keeps the reads of the tag and the count inside the buffer.
    if (buffer->Count() < 6)
    {
        ReportCorrupt(key);
        return brevix::NewArray<bool>(0);
    }
    if ((*buffer)[0] != static_cast<uint8_t>(ArrayType::Bool))
    {
        LogError("", key, " is not a boolean array");
        return brevix::NewArray<bool>(0);
    }
    Packer packer;
    int32_t count = packer.Take<int32_t>(buffer);
    // The count comes from the file: never more entries than the bits that follow it.
    int64_t bits = 8 * static_cast<int64_t>(buffer->Count() - 5);
    // A negative count is refused before it can be used as an array size. With a 7-byte buffer the
    // limit is 8 * 2 = 16; the product is formed in 64 bits so that a large buffer cannot overflow
    // it.
    if (count < 0 || count > bits)
    {
        ReportCorrupt(key);
        return brevix::NewArray<bool>(0);
    }
    auto* values = brevix::NewArray<bool>(count);
    for (int32_t i = 0; i < count; ++i)
        (*values)[i] = ((*buffer)[5 + i / 8] >> (i % 8)) & 1;
    return values;
}

brevix::Array<bool>* CryptoPlayerPrefsX::GetBoolArray(String* key, bool value, int32_t size)
{
    return CryptoPlayerPrefs::HasKey(key) ? GetBoolArray(key) : Filled(value, size);
}

// Stores a Base64 header of the tag and one length byte per string, then '|', then all characters
// joined. Saving {"ab", "c"} gives a 3-byte header, which is four Base64 characters, followed by
// "|abc". Every entry is checked before the write, so a refusal leaves the earlier value in place.
bool CryptoPlayerPrefsX::SetStringArray(String* key, Array<String*>* values)
{
    int32_t count = values != nullptr ? values->Count() : 0;
    if (count == 0)
    {
        LogError("The string array cannot have 0 entries when setting ", key);
        return false;
    }
    auto* buffer = brevix::NewArray<uint8_t>(static_cast<size_t>(count) + 1);
    (*buffer)[0] = static_cast<uint8_t>(ArrayType::String);
    std::u16string joined;
    for (int32_t i = 0; i < count; ++i)
    {
        String* text = (*values)[i];
        // The format has no mark for null. An empty string is allowed and is stored as length 0.
        if (text == nullptr)
        {
            LogError("Can't save null entries in the string array when setting ", key);
            return false;
        }
        // The length has to fit in its single header byte. It counts UTF-16 units, so a character
        // outside the basic plane uses two.
        if (text->length > 255)
        {
            LogError("Strings cannot be longer than 255 characters when setting ", key);
            return false;
        }
        (*buffer)[1 + i] = static_cast<uint8_t>(text->length);
        joined += text->View();
    }
    String* stored = brevix::Strings::Concat(brevix::Convert::ToBase64String(buffer), brevix::Intern(u"|"),
                                             brevix::NewString(joined));
    return SaveText(key, stored);
}

// Rebuilds the strings by walking the joined text with the lengths from the header. Like the
// numeric getters it answers an empty array for an absent key, and logs as well when the entry
// does not have this form.
brevix::Array<brevix::String*>* CryptoPlayerPrefsX::GetStringArray(String* key)
{
    if (!CryptoPlayerPrefs::HasKey(key))
        return brevix::NewArray<String*>(0);
    String* stored = CryptoPlayerPrefs::GetString(key);
    std::u16string_view text = stored != nullptr ? stored->View() : std::u16string_view();
    // The first '|' is the right one, because Base64 never contains that character; any later ones
    // belong to the strings themselves.
    size_t separator = text.find(u'|');
    // Base64 of at least one byte is four characters or more, so a separator before position 4
    // cannot follow a complete header. A null stored text ends here too, as an empty view without
    // a separator.
    if (separator == std::u16string_view::npos || separator < 4)
    {
        ReportCorrupt(key);
        return brevix::NewArray<String*>(0);
    }
    Array<uint8_t>* buffer = LoadBytes(key, brevix::NewString(text.substr(0, separator)));
    if (buffer == nullptr)
        return brevix::NewArray<String*>(0);
    if (buffer->Count() < 1 || (*buffer)[0] != static_cast<uint8_t>(ArrayType::String))
    {
        LogError("", key, " is not a string array");
        return brevix::NewArray<String*>(0);
    }
    // One entry for each length byte after the tag. The size test above has made sure that the
    // count is not negative.
    auto* values = brevix::NewArray<String*>(buffer->Count() - 1);
    size_t position = separator + 1;
    for (int32_t i = 0; i < values->Count(); ++i)
    {
        size_t length = (*buffer)[1 + i];
        // Without this check substr would quietly return a shortened string. For "ab" and "c"
        // behind a four-character header, position goes from 5 to 7 to 8, which is the size of the
        // text. On failure the strings read so far are dropped and an empty array is returned.
        if (position + length > text.size())
        {
            ReportCorrupt(key);
            return brevix::NewArray<String*>(0);
        }
        (*values)[i] = brevix::NewString(text.substr(position, length));
        position += length;
    }
    return values;
}

brevix::Array<brevix::String*>* CryptoPlayerPrefsX::GetStringArray(String* key, String* value, int32_t size)
{
    return CryptoPlayerPrefs::HasKey(key) ? GetStringArray(key) : Filled(value, size);
}

// A diagnostic that logs the type named by the tag byte. Absent keys and text that is not Base64
// end it without a message from here. Vectors, quaternions and colours saved singly show up as
// float arrays, since that is how they are stored.
void CryptoPlayerPrefsX::ShowArrayType(String* key)
{
    if (!CryptoPlayerPrefs::HasKey(key))
        return;
    String* stored = CryptoPlayerPrefs::GetString(key);
    std::u16string_view text = stored != nullptr ? stored->View() : std::u16string_view();
    size_t separator = text.find(u'|');
    Array<uint8_t>* buffer = nullptr;
    try
    {
        // When there is no '|', separator is npos and substr takes the whole text, so the numeric
        // and bool arrays and the string header go through the same line.
        buffer = brevix::Convert::FromBase64String(brevix::NewString(text.substr(0, separator)));
    }
    catch (const brevix::ScriptException&)
    {
        return;
    }
    // The tag comes from stored data, so it is checked against the table's size before it is used
    // as an index.
    if (buffer->Count() == 0 || (*buffer)[0] >= std::size(kTagNames))
        return;
    OrmelEngine::Debug::Log(brevix::Strings::Concat(
        key, brevix::NewStringUtf8(std::string(" is a ") + kTagNames[(*buffer)[0]] + " array")));
}
// Describes the class to the script runtime: its static field and each method with the names of
// its parameters. These strings are separate from the C++ names, so a renamed or added method has
// to be changed here as well.
BREVIX_DEFINE_CLASS(CryptoPlayerPrefsX, brevix::Object, kGameImage, "", "CryptoPlayerPrefsX", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = CryptoPlayerPrefsX;
    using OrmelEngine::Color;
    using OrmelEngine::Quaternion;
    using OrmelEngine::Vector2;
    using OrmelEngine::Vector3;
    d.AddStaticField("otherByteOrder", &Self::otherByteOrder, kFieldPrivate);
    d.AddMethod<&Self::SetBool>("SetBool", kMethodPublic, {"name", "value"});
    // Overloaded getters need the cast to say which function is meant; the address of the name
    // alone would be ambiguous. The setters have a single form and go without it.
    d.AddMethod<static_cast<bool (*)(String*)>(&Self::GetBool)>("GetBool", kMethodPublic, {"name"});
    d.AddMethod<static_cast<bool (*)(String*, bool)>(&Self::GetBool)>("GetBool", kMethodPublic,
                                                                    {"name", "defaultValue"});
    d.AddMethod<&Self::SetVector2>("SetVector2", kMethodPublic, {"key", "value"});
    d.AddMethod<static_cast<Vector2 (*)(String*)>(&Self::GetVector2)>("GetVector2", kMethodPublic, {"key"});
    d.AddMethod<static_cast<Vector2 (*)(String*, Vector2)>(&Self::GetVector2)>("GetVector2", kMethodPublic,
        {"key", "defaultValue"});
    d.AddMethod<&Self::SetVector3>("SetVector3", kMethodPublic, {"key", "value"});
    d.AddMethod<static_cast<Vector3 (*)(String*)>(&Self::GetVector3)>("GetVector3", kMethodPublic, {"key"});
    d.AddMethod<static_cast<Vector3 (*)(String*, Vector3)>(&Self::GetVector3)>("GetVector3", kMethodPublic,
        {"key", "defaultValue"});
    d.AddMethod<&Self::SetQuaternion>("SetQuaternion", kMethodPublic, {"key", "value"});
    d.AddMethod<static_cast<Quaternion (*)(String*)>(&Self::GetQuaternion)>("GetQuaternion", kMethodPublic, {"key"});
    d.AddMethod<static_cast<Quaternion (*)(String*, Quaternion)>(&Self::GetQuaternion)>("GetQuaternion", kMethodPublic,
        {"key", "defaultValue"});
    d.AddMethod<&Self::SetColor>("SetColor", kMethodPublic, {"key", "value"});
    d.AddMethod<static_cast<Color (*)(String*)>(&Self::GetColor)>("GetColor", kMethodPublic, {"key"});
    d.AddMethod<static_cast<Color (*)(String*, Color)>(&Self::GetColor)>("GetColor", kMethodPublic,
        {"key", "defaultValue"});
    d.AddMethod<&Self::SetIntArray>("SetIntArray", kMethodPublic, {"key", "intArray"});
    d.AddMethod<static_cast<Array<int32_t>* (*)(String*)>(&Self::GetIntArray)>("GetIntArray", kMethodPublic,
        {"key"});
    // The three-argument form is registered under the same name as the one-argument form, so the
    // two differ only by their parameter lists.
    d.AddMethod<static_cast<Array<int32_t>* (*)(String*, int32_t, int32_t)>(&Self::GetIntArray)>(
        "GetIntArray", kMethodPublic, {"key", "defaultValue", "defaultSize"});
    d.AddMethod<&Self::SetFloatArray>("SetFloatArray", kMethodPublic, {"key", "floatArray"});
    d.AddMethod<static_cast<Array<float>* (*)(String*)>(&Self::GetFloatArray)>("GetFloatArray", kMethodPublic,
        {"key"});
    d.AddMethod<static_cast<Array<float>* (*)(String*, float, int32_t)>(&Self::GetFloatArray)>(
        "GetFloatArray", kMethodPublic, {"key", "defaultValue", "defaultSize"});
    d.AddMethod<&Self::SetBoolArray>("SetBoolArray", kMethodPublic, {"key", "boolArray"});
    d.AddMethod<static_cast<Array<bool>* (*)(String*)>(&Self::GetBoolArray)>("GetBoolArray", kMethodPublic,
        {"key"});
    d.AddMethod<static_cast<Array<bool>* (*)(String*, bool, int32_t)>(&Self::GetBoolArray)>(
        "GetBoolArray", kMethodPublic, {"key", "defaultValue", "defaultSize"});
    d.AddMethod<&Self::SetStringArray>("SetStringArray", kMethodPublic, {"key", "stringArray"});
    d.AddMethod<static_cast<Array<String*>* (*)(String*)>(&Self::GetStringArray)>("GetStringArray", kMethodPublic,
        {"key"});
    d.AddMethod<static_cast<Array<String*>* (*)(String*, String*, int32_t)>(&Self::GetStringArray)>(
        "GetStringArray", kMethodPublic, {"key", "defaultValue", "defaultSize"});
    d.AddMethod<&Self::SetVector2Array>("SetVector2Array", kMethodPublic, {"key", "vector2Array"});
    d.AddMethod<static_cast<Array<Vector2>* (*)(String*)>(&Self::GetVector2Array)>("GetVector2Array", kMethodPublic,
        {"key"});
    d.AddMethod<static_cast<Array<Vector2>* (*)(String*, Vector2, int32_t)>(&Self::GetVector2Array)>(
        "GetVector2Array", kMethodPublic, {"key", "defaultValue", "defaultSize"});
    d.AddMethod<&Self::SetVector3Array>("SetVector3Array", kMethodPublic, {"key", "vector3Array"});
    d.AddMethod<static_cast<Array<Vector3>* (*)(String*)>(&Self::GetVector3Array)>("GetVector3Array", kMethodPublic,
        {"key"});
    d.AddMethod<static_cast<Array<Vector3>* (*)(String*, Vector3, int32_t)>(&Self::GetVector3Array)>(
        "GetVector3Array", kMethodPublic, {"key", "defaultValue", "defaultSize"});
    d.AddMethod<&Self::SetQuaternionArray>("SetQuaternionArray", kMethodPublic, {"key", "quaternionArray"});
    d.AddMethod<static_cast<Array<Quaternion>* (*)(String*)>(&Self::GetQuaternionArray)>("GetQuaternionArray", kMethodPublic,
        {"key"});
    d.AddMethod<static_cast<Array<Quaternion>* (*)(String*, Quaternion, int32_t)>(&Self::GetQuaternionArray)>(
        "GetQuaternionArray", kMethodPublic, {"key", "defaultValue", "defaultSize"});
    d.AddMethod<&Self::SetColorArray>("SetColorArray", kMethodPublic, {"key", "colorArray"});
    d.AddMethod<static_cast<Array<Color>* (*)(String*)>(&Self::GetColorArray)>("GetColorArray", kMethodPublic,
        {"key"});
    d.AddMethod<static_cast<Array<Color>* (*)(String*, Color, int32_t)>(&Self::GetColorArray)>(
        "GetColorArray", kMethodPublic, {"key", "defaultValue", "defaultSize"});
    d.AddMethod<&Self::ShowArrayType>("ShowArrayType", kMethodPublic, {"key"});
}
} // namespace Game
