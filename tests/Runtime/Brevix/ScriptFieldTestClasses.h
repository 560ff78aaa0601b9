#pragma once
// Script classes whose fields the script-field serialization tests store, in the bridge
// tests' image (one of the script manager's assemblies, so its serializable classes nest),
// and the helpers that run one transfer kind over a script object.
#include <cstdint>
#include <vector>

#include "Runtime/Brevix/Serialization/ScriptFieldCommands.h"
#include "tests/Runtime/Brevix/ScriptFieldStreams.h"
#include "Runtime/Core/Transfer/MemoryCacheReader.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Core/AnimationCurve.h"
#include "scriptapi/Core/Gradient.h"
#include "scriptapi/Core/LayerMask.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/IMGUI/GUIStyle.h"
#include "scriptapi/Math/Bounds.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Matrix4x4.h"
#include "scriptapi/Math/Rect.h"
#include "scriptapi/Math/Vector3.h"

namespace fieldtest
{
using brevix::Array;
using brevix::List;
using brevix::String;

// Stored before the fields of the classes derived from it.
struct StoredBase : OrmelEngine::BrevixBehaviour
{
    int32_t baseValue;
    BREVIX_CLASS(StoredBase)
};

// One field for each rule of which fields are stored.
struct FieldRules : StoredBase
{
    int32_t publicInt;
    Array<float>* publicFloats;
    int32_t markedPrivate;  // SerializeField
    int32_t plainPrivate;
    int64_t longField;
    uint32_t uintField;
    int16_t shortField;
    char16_t charField;
    Array<int64_t>* longArray;
    List<uint16_t>* ushortList;
    List<int64_t>* longList;
    int32_t readOnly;       // init-only
    int32_t notSerialized;
    int32_t dotted;         // named with a '.'
    brevix::Action* callback;
    FieldRules* self;       // its own class, an engine object: stored
    brevix::Array2D<StoredBase*>* grid; // two dimensions: never stored
    static int32_t s_Shared;
    BREVIX_CLASS(FieldRules)
};

// SerializePrivateVariables reaches its own class's private fields only.
struct PrivateBase : OrmelEngine::BrevixBehaviour
{
    int32_t basePrivate;
    BREVIX_CLASS(PrivateBase)
};
struct PrivateDerived : PrivateBase
{
    int32_t ownPrivate;
    BREVIX_CLASS(PrivateDerived)
};

// A serializable class that is not an engine object.
struct Item : brevix::Object
{
    int32_t count;
    String* label;
    Item* next;             // its own class: not stored
    void ctor() { count = 7; }
    BREVIX_CLASS(Item)
};

// A serializable class that stores nothing, and one that stores only such a class.
struct Hollow : brevix::Object
{
    BREVIX_CLASS(Hollow)
};
struct HollowShell : brevix::Object
{
    Hollow* inner;
    BREVIX_CLASS(HollowShell)
};

struct Unmarked : brevix::Object
{
    int32_t count;
    BREVIX_CLASS(Unmarked)
};

struct Enemy : OrmelEngine::BrevixBehaviour
{
    BREVIX_CLASS(Enemy)
};

// A value type stored inline.
struct Span
{
    float from;
    float to;
    BREVIX_VALUETYPE(Span)
};

// Fields of every kind of stored value, in a known order.
struct Everything : OrmelEngine::BrevixBehaviour
{
    bool flag;
    uint8_t small;
    int16_t pad;            // not stored
    int32_t number;
    float ratio;
    double precise;
    String* text;
    OrmelEngine::Vector3 position;
    OrmelEngine::Rect area;
    OrmelEngine::Matrix4x4 matrix;
    OrmelEngine::Bounds bounds;
    OrmelEngine::Color tint;
    OrmelEngine::Color32 packed;
    OrmelEngine::LayerMask mask;
    Span span;
    Item* item;
    Unmarked* unmarked;     // not serializable: not stored
    Enemy* target;
    OrmelEngine::TextAsset* asset;
    Array<uint8_t>* bytes;
    Array<int8_t>* signedBytes;
    List<int16_t>* shorts;
    Array<int32_t>* ints;
    Array<String*>* names;
    List<Item*>* items;
    Array<Span>* spans;
    Array<OrmelEngine::TextAsset*>* assets;
    OrmelEngine::AnimationCurve* curve;
    OrmelEngine::Gradient* gradient;
    OrmelEngine::RectOffset* offset;
    OrmelEngine::GUIStyle* style;
    Array<OrmelEngine::RectOffset*>* offsets;
    BREVIX_CLASS(Everything)
};

// Records the order of its serialization callbacks.
struct Recorder : OrmelEngine::BrevixBehaviour
{
    int32_t value;
    int32_t calls;          // not stored
    int32_t beforeAt;       // not stored
    int32_t afterAt;        // not stored
    int32_t valueSeenAfter; // not stored
    void OnBeforeSerialize()
    {
        beforeAt = ++calls;
        value = 99;
    }
    void OnAfterDeserialize()
    {
        afterAt = ++calls;
        valueSeenAfter = value;
    }
    BREVIX_CLASS(Recorder)
};

// Nine levels of nested classes below a behaviour.
#define FIELDTEST_LEVEL(N, Next)   \
    struct Level##N : brevix::Object \
    {                              \
        int32_t value;             \
        Next* child;               \
        Array<int32_t>* values;    \
        BREVIX_CLASS(Level##N)     \
    };
struct Level9;
FIELDTEST_LEVEL(9, Level9)
FIELDTEST_LEVEL(8, Level9)
FIELDTEST_LEVEL(7, Level8)
FIELDTEST_LEVEL(6, Level7)
FIELDTEST_LEVEL(5, Level6)
FIELDTEST_LEVEL(4, Level5)
FIELDTEST_LEVEL(3, Level4)
FIELDTEST_LEVEL(2, Level3)
FIELDTEST_LEVEL(1, Level2)
#undef FIELDTEST_LEVEL
struct DeepRoot : OrmelEngine::BrevixBehaviour
{
    Level1* child;
    BREVIX_CLASS(DeepRoot)
};

enum class SmallMood : uint8_t
{
    Calm = 0,
    Glad = 3
};
enum class ShortMood : int16_t
{
    Calm = 0
};
struct Moods : OrmelEngine::BrevixBehaviour
{
    SmallMood small;
    ShortMood wide;
    int32_t after;
    BREVIX_CLASS(Moods)
};

// Behaviours with one stored field "value" of the type.
#define FIELDTEST_ONE_FIELD(Name, Type)            \
    struct Name : OrmelEngine::BrevixBehaviour     \
    {                                              \
        Type value;                                \
        BREVIX_CLASS(Name)                         \
    };
FIELDTEST_ONE_FIELD(OneBool, bool)
FIELDTEST_ONE_FIELD(OneString, String*)
FIELDTEST_ONE_FIELD(OneBytes, Array<uint8_t>*)
FIELDTEST_ONE_FIELD(OneShortList, List<int16_t>*)
FIELDTEST_ONE_FIELD(OneInts, Array<int32_t>*)
FIELDTEST_ONE_FIELD(OneIntList, List<int32_t>*)
FIELDTEST_ONE_FIELD(OneNames, Array<String*>*)
FIELDTEST_ONE_FIELD(OneMatrix, OrmelEngine::Matrix4x4)
FIELDTEST_ONE_FIELD(OneEnemy, Enemy*)
FIELDTEST_ONE_FIELD(OneAsset, OrmelEngine::TextAsset*)
FIELDTEST_ONE_FIELD(OneAssets, Array<OrmelEngine::TextAsset*>*)
FIELDTEST_ONE_FIELD(OneItem, Item*)
FIELDTEST_ONE_FIELD(OneItems, Array<Item*>*)
FIELDTEST_ONE_FIELD(OneStyle, OrmelEngine::GUIStyle*)
FIELDTEST_ONE_FIELD(OneHollows, Array<Hollow*>*)
FIELDTEST_ONE_FIELD(OneHollowList, List<Hollow*>*)
FIELDTEST_ONE_FIELD(OneShells, Array<HollowShell*>*)
FIELDTEST_ONE_FIELD(OneFlags, Array<bool>*)
#undef FIELDTEST_ONE_FIELD

// ---- Running one transfer kind over a script object -----------------------------------------------

using scriptfields::BuildFieldTree;
using scriptfields::Bytes;
using scriptfields::ReadFields;
using scriptfields::WriteFields;

template <class T>
void Append(Bytes& bytes, T value)
{
    const uint8_t* data = reinterpret_cast<const uint8_t*>(&value);
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes.push_back(data[i]);
}
inline std::vector<uint8_t> ToVector(const Bytes& bytes)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// A new script object of the class.
template <class T>
T* NewObject()
{
    return brevix::New<T>();
}
} // namespace fieldtest

BREVIX_ENUM_DECL(fieldtest::SmallMood)
BREVIX_ENUM_DECL(fieldtest::ShortMood)
