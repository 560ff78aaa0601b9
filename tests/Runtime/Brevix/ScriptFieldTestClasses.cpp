/*
 * Registers the script-side descriptions of the test classes, value type and enums, which the
 * field serializer reads in place of the C++ declarations. Each definition body adds fields to the
 * builder d under a script name with a member pointer, and the access flags and attributes given
 * there decide whether a field is stored. The order of the AddField calls is the order in which
 * the tests expect the stored fields. Two macros produce the families of classes that differ only
 * in name, and the enums follow at global scope.
 */
#include "tests/Runtime/Brevix/ScriptFieldTestClasses.h"

#include "scriptapi/Core/SerializationAttributes.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"

namespace fieldtest
{
using namespace brevix;
using bridgetest::kImage;

// Storage for the static member, whose address is registered below instead of a member pointer.
int32_t FieldRules::s_Shared;

namespace
{
// A class nested by value needs the serializable flag. Unmarked has kTypePublic alone, and the
// field of that type is left out of the tree.
const uint32_t kSerializable = kTypePublic | kTypeSerializable;

// Registers a field and attaches one attribute without arguments to it. AddField returns the
// registered field's record, so the attribute is appended after the field exists.
template <class C, class M>
void AddMarkedField(ClassBuilder<C>& d, const char* name, M member, uint16_t attributes, Class* attribute)
{
    d.AddField(name, member, attributes).customAttributes.push_back(CustomAttribute{attribute, {}, {}, {}});
}
} // namespace

BREVIX_DEFINE_CLASS(StoredBase, OrmelEngine::BrevixBehaviour, kImage, "FieldTests", "StoredBase", kTypePublic)
{
    // Because it belongs to the base class, this field is stored ahead of everything FieldRules
    // adds.
    d.AddField("baseValue", &StoredBase::baseValue);
}

BREVIX_DEFINE_CLASS(FieldRules, StoredBase, kImage, "FieldTests", "FieldRules", kTypePublic)
{
    d.AddField("publicInt", &FieldRules::publicInt);
    d.AddField("publicFloats", &FieldRules::publicFloats);
    // Same access as plainPrivate below; the SerializeField attribute is the single difference,
    // and it decides that this one is stored.
    AddMarkedField(d, "markedPrivate", &FieldRules::markedPrivate, kFieldPrivate,
                   OrmelEngine::SerializeField::StaticClass());
    d.AddField("plainPrivate", &FieldRules::plainPrivate, kFieldPrivate);
    d.AddField("longField", &FieldRules::longField);
    d.AddField("uintField", &FieldRules::uintField);
    d.AddField("shortField", &FieldRules::shortField);
    d.AddField("charField", &FieldRules::charField);
    // An int64 array is refused, while the int64 list two lines down is accepted, so array and
    // list must both stay registered to show the difference.
    d.AddField("longArray", &FieldRules::longArray);
    d.AddField("ushortList", &FieldRules::ushortList);
    d.AddField("longList", &FieldRules::longList);
    // kFieldPublic is spelled out beside the extra flag, here and in the next line, so that the
    // extra flag alone can be what keeps the field out.
    d.AddField("readOnly", &FieldRules::readOnly, kFieldPublic | kFieldInitOnly);
    d.AddField("notSerialized", &FieldRules::notSerialized, kFieldPublic | kFieldNotSerialized);
    // The script name differs from the C++ member on purpose: the '.' in it excludes the field.
    // Tree paths use the same character to separate levels.
    d.AddField("dotted.name", &FieldRules::dotted);
    d.AddField("callback", &FieldRules::callback);
    // FieldRules is an engine object, so a field of its own type is stored, unlike Item's "next",
    // whose class is an ordinary serializable one.
    d.AddField("self", &FieldRules::self);
    d.AddField("grid", &FieldRules::grid);
    d.AddStaticField("shared", &FieldRules::s_Shared);
    // A constant has a type and a value but no member in the object, so there is nothing to store
    // for it.
    d.AddConstant("Limit", TypeOf<int32_t>(), 5);
}

BREVIX_DEFINE_CLASS(PrivateBase, OrmelEngine::BrevixBehaviour, kImage, "FieldTests", "PrivateBase", kTypePublic)
{
    d.AddField("basePrivate", &PrivateBase::basePrivate, kFieldPrivate);
}

BREVIX_DEFINE_CLASS(PrivateDerived, PrivateBase, kImage, "FieldTests", "PrivateDerived", kTypePublic)
{
    d.AddField("ownPrivate", &PrivateDerived::ownPrivate, kFieldPrivate);
    // The attribute is placed on the class and not on a field, and PrivateBase goes without it, so
    // basePrivate stays unstored.
    d.AddAttribute(CustomAttribute{OrmelEngine::SerializePrivateVariables::StaticClass(), {}, {}, {}});
}

BREVIX_DEFINE_CLASS(Item, Object, kImage, "FieldTests", "Item", kSerializable)
{
    d.AddField("count", &Item::count);
    d.AddField("label", &Item::label);
    // Registered although it is not stored: without it, the tests could not show that a field of
    // the class's own type is skipped.
    d.AddField("next", &Item::next);
    // Building a tree for an object whose Item is null constructs one through this entry, and the
    // tests recognise it by a count of 7.
    d.AddCtor<&Item::ctor>();
}

// The class is serializable but has no fields, so a transfer of it has nothing to store.
BREVIX_DEFINE_CLASS(Hollow, Object, kImage, "FieldTests", "Hollow", kSerializable)
{
}

BREVIX_DEFINE_CLASS(HollowShell, Object, kImage, "FieldTests", "HollowShell", kSerializable)
{
    // The one field is of a class that stores nothing, which leaves this class without stored
    // content too.
    d.AddField("inner", &HollowShell::inner);
}

BREVIX_DEFINE_CLASS(Unmarked, Object, kImage, "FieldTests", "Unmarked", kTypePublic)
{
    d.AddField("count", &Unmarked::count);
}

BREVIX_DEFINE_CLASS(Enemy, OrmelEngine::BrevixBehaviour, kImage, "FieldTests", "Enemy", kTypePublic)
{
}

BREVIX_DEFINE_VALUETYPE(Span, kImage, "FieldTests", "Span", kSerializable)
{
    d.AddField("from", &Span::from);
    d.AddField("to", &Span::to);
}

BREVIX_DEFINE_CLASS(Everything, OrmelEngine::BrevixBehaviour, kImage, "FieldTests", "Everything", kTypePublic)
{
    d.AddField("flag", &Everything::flag);
    d.AddField("small", &Everything::small);
    // An int16 between two stored fields; the tests expect the neighbours and not this one.
    d.AddField("pad", &Everything::pad);
    d.AddField("number", &Everything::number);
    d.AddField("ratio", &Everything::ratio);
    d.AddField("precise", &Everything::precise);
    d.AddField("text", &Everything::text);
    d.AddField("position", &Everything::position);
    d.AddField("area", &Everything::area);
    d.AddField("matrix", &Everything::matrix);
    d.AddField("bounds", &Everything::bounds);
    d.AddField("tint", &Everything::tint);
    d.AddField("packed", &Everything::packed);
    d.AddField("mask", &Everything::mask);
    d.AddField("span", &Everything::span);
    d.AddField("item", &Everything::item);
    d.AddField("unmarked", &Everything::unmarked);
    d.AddField("target", &Everything::target);
    d.AddField("asset", &Everything::asset);
    d.AddField("bytes", &Everything::bytes);
    d.AddField("signedBytes", &Everything::signedBytes);
    d.AddField("shorts", &Everything::shorts);
    d.AddField("ints", &Everything::ints);
    d.AddField("names", &Everything::names);
    d.AddField("items", &Everything::items);
    d.AddField("spans", &Everything::spans);
    d.AddField("assets", &Everything::assets);
    d.AddField("curve", &Everything::curve);
    d.AddField("gradient", &Everything::gradient);
    d.AddField("offset", &Everything::offset);
    d.AddField("style", &Everything::style);
    d.AddField("offsets", &Everything::offsets);
}

BREVIX_DEFINE_CLASS(Recorder, OrmelEngine::BrevixBehaviour, kImage, "FieldTests", "Recorder", kTypePublic)
{
    d.AddField("value", &Recorder::value);
    // The private access keeps this and the next three fields out of the stream, so reading an
    // object back does not overwrite what its callbacks recorded.
    d.AddField("calls", &Recorder::calls, kFieldPrivate);
    d.AddField("beforeAt", &Recorder::beforeAt, kFieldPrivate);
    d.AddField("afterAt", &Recorder::afterAt, kFieldPrivate);
    d.AddField("valueSeenAfter", &Recorder::valueSeenAfter, kFieldPrivate);
    // The interface goes together with the two methods below; the remap list then begins with a
    // before-serialize command and ends with an after-deserialize one.
    d.AddInterface(OrmelEngine::ISerializationCallbackReceiver::StaticClass());
    d.AddMethod<&Recorder::OnBeforeSerialize>("OnBeforeSerialize", kMethodPublic | kMethodVirtual | kMethodFinal);
    d.AddMethod<&Recorder::OnAfterDeserialize>("OnAfterDeserialize", kMethodPublic | kMethodVirtual | kMethodFinal);
}

// N is pasted into the type name and turned into text for the script name: 3 gives the type
// Level3, registered as "Level3".
#define FIELDTEST_DEFINE_LEVEL(N)                                                               \
    BREVIX_DEFINE_CLASS(Level##N, Object, kImage, "FieldTests", "Level" #N, kSerializable)     \
    {                                                                                           \
        d.AddField("value", &Level##N::value);                                                  \
        d.AddField("child", &Level##N::child);                                                  \
        d.AddField("values", &Level##N::values);                                                \
    }
// Nine levels are needed because the limit shows at Level8, which must still have a class field to
// be refused. Level9's own child is again a Level9.
FIELDTEST_DEFINE_LEVEL(1)
FIELDTEST_DEFINE_LEVEL(2)
FIELDTEST_DEFINE_LEVEL(3)
FIELDTEST_DEFINE_LEVEL(4)
FIELDTEST_DEFINE_LEVEL(5)
FIELDTEST_DEFINE_LEVEL(6)
FIELDTEST_DEFINE_LEVEL(7)
FIELDTEST_DEFINE_LEVEL(8)
FIELDTEST_DEFINE_LEVEL(9)
#undef FIELDTEST_DEFINE_LEVEL

BREVIX_DEFINE_CLASS(DeepRoot, OrmelEngine::BrevixBehaviour, kImage, "FieldTests", "DeepRoot", kTypePublic)
{
    // The behaviour is the root, so the class LevelN is reached at depth N.
    d.AddField("child", &DeepRoot::child);
}

BREVIX_DEFINE_CLASS(Moods, OrmelEngine::BrevixBehaviour, kImage, "FieldTests", "Moods", kTypePublic)
{
    d.AddField("small", &Moods::small);
    // The enum with the unsupported base sits between two stored fields, which shows that refusing
    // it affects neither.
    d.AddField("wide", &Moods::wide);
    d.AddField("after", &Moods::after);
}

// Each class gets a single field with the script name "value", so whatever a transfer stores for
// the object comes from that one type.
#define FIELDTEST_DEFINE_ONE_FIELD(Name)                                                                      \
    BREVIX_DEFINE_CLASS(Name, OrmelEngine::BrevixBehaviour, kImage, "FieldTests", #Name, kTypePublic)          \
    {                                                                                                       \
        d.AddField("value", &Name::value);                                                                  \
    }
FIELDTEST_DEFINE_ONE_FIELD(OneBool)
FIELDTEST_DEFINE_ONE_FIELD(OneString)
FIELDTEST_DEFINE_ONE_FIELD(OneBytes)
FIELDTEST_DEFINE_ONE_FIELD(OneShortList)
FIELDTEST_DEFINE_ONE_FIELD(OneInts)
FIELDTEST_DEFINE_ONE_FIELD(OneIntList)
FIELDTEST_DEFINE_ONE_FIELD(OneNames)
FIELDTEST_DEFINE_ONE_FIELD(OneMatrix)
FIELDTEST_DEFINE_ONE_FIELD(OneEnemy)
FIELDTEST_DEFINE_ONE_FIELD(OneAsset)
FIELDTEST_DEFINE_ONE_FIELD(OneAssets)
FIELDTEST_DEFINE_ONE_FIELD(OneItem)
FIELDTEST_DEFINE_ONE_FIELD(OneItems)
FIELDTEST_DEFINE_ONE_FIELD(OneStyle)
FIELDTEST_DEFINE_ONE_FIELD(OneHollows)
FIELDTEST_DEFINE_ONE_FIELD(OneHollowList)
FIELDTEST_DEFINE_ONE_FIELD(OneShells)
FIELDTEST_DEFINE_ONE_FIELD(OneFlags)
#undef FIELDTEST_DEFINE_ONE_FIELD

} // namespace fieldtest

// Defined outside the namespace with full names, matching the declarations at the end of the
// header.
BREVIX_DEFINE_ENUM(fieldtest::SmallMood, bridgetest::kImage, "FieldTests", "SmallMood")
{
    BREVIX_ENUM_VALUE(fieldtest::SmallMood, Calm);
    BREVIX_ENUM_VALUE(fieldtest::SmallMood, Glad);
}

// Its int16 base is what makes the enum unsupported; the value itself plays no part.
BREVIX_DEFINE_ENUM(fieldtest::ShortMood, bridgetest::kImage, "FieldTests", "ShortMood")
{
    BREVIX_ENUM_VALUE(fieldtest::ShortMood, Calm);
}
