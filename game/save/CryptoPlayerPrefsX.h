#pragma once
// Values the preferences cannot hold directly, in the encrypted store: booleans, vectors,
// quaternions, colours and arrays of them, of ints, floats and texts. An array is packed into
// one buffer (a type tag, then 4-byte little-endian values; booleans as bits after a count;
// texts as one length byte each), stored as Base64 text with CryptoPlayerPrefs.SetString. A
// text array's stored text is the buffer's Base64, "|", then the texts joined.
//
// A stored value that does not unpack (not Base64, the wrong tag, lengths that do not add up)
// is logged as an error naming the key and reads as an empty array (or the getter's zero
// value); nothing is stored or deleted. The packing state is per call, so packing is
// reentrant.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Quaternion.h"
#include "scriptapi/Math/Vector2.h"
#include "scriptapi/Math/Vector3.h"

namespace Game
{
enum class ArrayType : uint8_t
{
    Float = 0,
    Int32 = 1,
    Bool = 2,
    String = 3,
    Vector2 = 4,
    Vector3 = 5,
    Quaternion = 6,
    Color = 7
};

struct CryptoPlayerPrefsX : brevix::Object
{
    using String = brevix::String;
    template <class T>
    using Array = brevix::Array<T>;
    using Vector2 = OrmelEngine::Vector2;
    using Vector3 = OrmelEngine::Vector3;
    using Quaternion = OrmelEngine::Quaternion;
    using Color = OrmelEngine::Color;

    // Packs as a machine of the other byte order would (the stored bytes must not change).
    static bool otherByteOrder;

    static bool SetBool(String* key, bool value);
    static bool GetBool(String* key);
    static bool GetBool(String* key, bool defaultValue);

    static bool SetVector2(String* key, Vector2 value);
    static Vector2 GetVector2(String* key);
    static Vector2 GetVector2(String* key, Vector2 defaultValue);
    static bool SetVector3(String* key, Vector3 value);
    static Vector3 GetVector3(String* key);
    static Vector3 GetVector3(String* key, Vector3 defaultValue);
    static bool SetQuaternion(String* key, Quaternion value);
    static Quaternion GetQuaternion(String* key);
    static Quaternion GetQuaternion(String* key, Quaternion defaultValue);
    static bool SetColor(String* key, Color value);
    static Color GetColor(String* key);
    static Color GetColor(String* key, Color defaultValue);

    static bool SetIntArray(String* key, Array<int32_t>* intArray);
    static Array<int32_t>* GetIntArray(String* key);
    static Array<int32_t>* GetIntArray(String* key, int32_t defaultValue, int32_t defaultSize);
    static bool SetFloatArray(String* key, Array<float>* floatArray);
    static Array<float>* GetFloatArray(String* key);
    static Array<float>* GetFloatArray(String* key, float defaultValue, int32_t defaultSize);
    static bool SetBoolArray(String* key, Array<bool>* boolArray);
    static Array<bool>* GetBoolArray(String* key);
    static Array<bool>* GetBoolArray(String* key, bool defaultValue, int32_t defaultSize);
    static bool SetStringArray(String* key, Array<String*>* stringArray);
    static Array<String*>* GetStringArray(String* key);
    static Array<String*>* GetStringArray(String* key, String* defaultValue, int32_t defaultSize);
    static bool SetVector2Array(String* key, Array<Vector2>* vector2Array);
    static Array<Vector2>* GetVector2Array(String* key);
    static Array<Vector2>* GetVector2Array(String* key, Vector2 defaultValue, int32_t defaultSize);
    static bool SetVector3Array(String* key, Array<Vector3>* vector3Array);
    static Array<Vector3>* GetVector3Array(String* key);
    static Array<Vector3>* GetVector3Array(String* key, Vector3 defaultValue, int32_t defaultSize);
    static bool SetQuaternionArray(String* key, Array<Quaternion>* quaternionArray);
    static Array<Quaternion>* GetQuaternionArray(String* key);
    static Array<Quaternion>* GetQuaternionArray(String* key, Quaternion defaultValue, int32_t defaultSize);
    static bool SetColorArray(String* key, Array<Color>* colorArray);
    static Array<Color>* GetColorArray(String* key);
    static Array<Color>* GetColorArray(String* key, Color defaultValue, int32_t defaultSize);

    // Logs "<key> is a <tag name> array" when the key holds a packed buffer.
    static void ShowArrayType(String* key);
    BREVIX_CLASS(CryptoPlayerPrefsX)
};
} // namespace Game
