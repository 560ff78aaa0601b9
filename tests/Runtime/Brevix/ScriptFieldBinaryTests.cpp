// Script fields in the binary stream and through the reference remap: the bytes of each
// kind of value, arrays and lists reused or replaced on read, references resolved, the
// serialization callbacks, and streams that lie.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Brevix/Serialization/ScriptNativeValues.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Misc/TextAsset.h"
#include "tests/Runtime/Brevix/ScriptFieldTestClasses.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace fieldtest
{
namespace
{
// The array is exactly as long as the values given.
template <class E>
Array<E>* MakeArray(std::initializer_list<E> values)
{
    Array<E>* array = brevix::NewArray<E>(values.size());
    size_t i = 0;
    for (const E& value : values)
        (*array)[i++] = value;
    return array;
}

// Capacity is separate from the number of values, so tests can have spare slots past the size:
// three values with capacity 8 leave five.
template <class E>
List<E>* MakeList(std::initializer_list<E> values, int32_t capacity)
{
    List<E>* list = List<E>::Create(capacity);
    for (const E& value : values)
        list->Add(value);
    return list;
}

String* Text(const char* utf8)
{
    return brevix::NewStringUtf8(utf8);
}

// Builds expected bytes: 32-bit words first, then single bytes. Nothing is padded here, so callers
// spell out the alignment zeros, as in Stream({5}, {1, 2, 3, 4, 5, 0, 0, 0}) for five bytes and
// three of padding.
std::vector<uint8_t> Stream(std::initializer_list<int32_t> words, std::initializer_list<uint8_t> tail = {})
{
    Bytes bytes;
    for (int32_t word : words)
        Append(bytes, word);
    for (uint8_t byte : tail)
        bytes.push_back(byte);
    return ToVector(bytes);
}

Bytes FromVector(const std::vector<uint8_t>& bytes)
{
    Bytes out;
    out.assign(bytes.begin(), bytes.end());
    return out;
}

// The asset is a native object, so the tests that make one end its life with DeleteObject.
TextAsset* NewTextAsset()
{
    return static_cast<TextAsset*>(CreateObjectOfClass(kClassTextAsset, 0, kMemBaseObject, kCreateObjectDefault));
}

// Maps identifiers by a table; others pass unchanged.
class MappingFunctor : public GenerateIDFunctor
{
public:
    InstanceID GenerateInstanceID(InstanceID identifier, TransferMetaFlags metaFlags) override
    {
        // Flags are kept for each call, also for identifiers that are not in the table, so a test
        // can check what the transfer passed along.
        seenFlags.push_back(metaFlags);
        auto found = mapping.find(identifier);
        return found != mapping.end() ? found->second : identifier;
    }
    std::map<InstanceID, InstanceID> mapping;
    std::vector<TransferMetaFlags> seenFlags;
};

// With writeBack false the functor still sees the references but its answers are not stored in the
// object; with true they are.
void RemapFields(ScriptingObject* object, GenerateIDFunctor& functor, bool writeBack)
{
    ReferenceRemapTransfer transfer(kNoTransferFlags, writeBack);
    transfer.SetGenerateIDFunctor(&functor);
    TransferScriptFields(transfer, object, ScriptObjectClass(object), nullptr);
}
} // namespace

TEST(ScriptFieldBinary, ValuesTakeTheirBytesAndNarrowOnesAlign)
{
    OneBool* flag = NewObject<OneBool>();
    flag->value = true;
    // One byte of value and three of padding, so that the next field would start at a multiple of
    // four.
    EXPECT_EQ(ToVector(WriteFields(flag)), (std::vector<uint8_t>{1, 0, 0, 0}));

    OneBytes* bytes = NewObject<OneBytes>();
    bytes->value = MakeArray<uint8_t>({1, 2, 3, 4, 5});
    // The count takes four bytes and the elements are packed one byte each. Padding comes once
    // after the last element, not after each: 5 + 3 = 8.
    EXPECT_EQ(ToVector(WriteFields(bytes)), Stream({5}, {1, 2, 3, 4, 5, 0, 0, 0}));

    OneShortList* shorts = NewObject<OneShortList>();
    shorts->value = MakeList<int16_t>({-1, 2, 3}, 8);
    // The list has capacity 8 but three elements are written, 6 bytes in all, followed by 2 bytes
    // of padding.
    EXPECT_EQ(ToVector(WriteFields(shorts)), Stream({3}, {0xff, 0xff, 2, 0, 3, 0, 0, 0}));

    OneInts* ints = NewObject<OneInts>();
    ints->value = MakeArray<int32_t>({7, 8, 9});
    EXPECT_EQ(ToVector(WriteFields(ints)), Stream({3, 7, 8, 9}));

    // Rows in the stream, columns in the value.
    OneMatrix* matrix = NewObject<OneMatrix>();
    matrix->value.m01 = 1.0f;
    Bytes matrixStream = WriteFields(matrix);
    ASSERT_EQ(matrixStream.size(), 64u);
    float second;
    // The second float of the stream is row 0, column 1. If the value were copied column by
    // column, this position would hold m10, which is 0.
    memcpy(&second, matrixStream.data() + 4, 4);
    EXPECT_EQ(second, 1.0f);
    OneMatrix* matrixBack = NewObject<OneMatrix>();
    ASSERT_TRUE(ReadFields(matrixBack, matrixStream));
    EXPECT_EQ(matrixBack->value.m01, 1.0f);
    // Shows that reading swaps the order back: a one-sided swap would put the 1 into m10.
    EXPECT_EQ(matrixBack->value.m10, 0.0f);
}

TEST(ScriptFieldBinary, StringsAreUtf8WithTheirLengthAndReadBackNeverNull)
{
    OneString* text = NewObject<OneString>();
    // A null string is written like an empty one, as a length of 0, which is why reading cannot
    // bring the null back.
    EXPECT_EQ(ToVector(WriteFields(text)), Stream({0}));
    ASSERT_TRUE(ReadFields(text, WriteFields(text)));
    ASSERT_NE(text->value, nullptr);
    EXPECT_EQ(text->value->length, 0);

    // Half of a surrogate pair, which is not valid UTF-16 on its own. It is still encoded as three
    // bytes, neither dropped nor replaced, and one zero pads it to four.
    const char16_t lone[] = {0xD800};
    text->value = brevix::NewString(std::u16string_view(lone, 1));
    EXPECT_EQ(ToVector(WriteFields(text)), Stream({3}, {0xED, 0xA0, 0x80, 0}));

    // Written whole, read back up to the zero.
    const char16_t withZero[] = {u'a', 0, u'b'};
    text->value = brevix::NewString(std::u16string_view(withZero, 3));
    Bytes stream = WriteFields(text);
    // The length of 3 counts the embedded zero, and the byte after it is kept; the last zero is
    // padding.
    EXPECT_EQ(ToVector(stream), Stream({3}, {'a', 0, 'b', 0}));
    ASSERT_TRUE(ReadFields(text, stream));
    EXPECT_EQ(brevix::ToUtf8(text->value), "a");

    OneNames* names = NewObject<OneNames>();
    names->value = MakeArray<String*>({Text("hi"), nullptr});
    stream = WriteFields(names);
    // Count 2, then length 2 with "hi" and two bytes of padding, then the null element as a length
    // of 0 in the last four bytes.
    EXPECT_EQ(ToVector(stream), Stream({2, 2}, {'h', 'i', 0, 0, 0, 0, 0, 0}));
    OneNames* namesBack = NewObject<OneNames>();
    ASSERT_TRUE(ReadFields(namesBack, stream));
    ASSERT_EQ(namesBack->value->Count(), 2);
    EXPECT_EQ(brevix::ToUtf8((*namesBack->value)[0]), "hi");
    ASSERT_NE((*namesBack->value)[1], nullptr);
}

TEST(ScriptFieldBinary, ListsWriteTheirSizeAndReadsReuseArraysOfTheSameCount)
{
    OneIntList* list = NewObject<OneIntList>();
    list->value = MakeList<int32_t>({4, 5, 6}, 8);
    Bytes stream = WriteFields(list);
    EXPECT_EQ(ToVector(stream), Stream({3, 4, 5, 6}));

    // The same count: the backing array stays, the elements past the size too.
    brevix::Array<int32_t>* backing = list->value->_items;
    (*backing)[5] = 55;
    list->value->_items->data()[0] = 0;
    ASSERT_TRUE(ReadFields(list, stream));
    // What must match is the list's size and the stored count, 3 and 3; the backing array's length
    // of 8 does not matter.
    EXPECT_EQ(list->value->_items, backing);
    EXPECT_EQ((*backing)[0], 4);
    EXPECT_EQ((*backing)[5], 55);

    // Another count: a new backing array of exactly that count.
    ASSERT_TRUE(ReadFields(list, FromVector(Stream({2, 1, 2}))));
    // Two elements would have fitted into the old eight slots, but a differing count still
    // replaces the array.
    EXPECT_NE(list->value->_items, backing);
    EXPECT_EQ(list->value->_size, 2);
    EXPECT_EQ(list->value->_items->Count(), 2);

    // A null list comes back as a new list; a null array as a new array even for count 0.
    OneIntList* empty = NewObject<OneIntList>();
    EXPECT_EQ(ToVector(WriteFields(empty)), Stream({0}));
    // Writing leaves a null list null, in contrast to a nested class, which is made during the
    // write.
    EXPECT_EQ(empty->value, nullptr);
    ASSERT_TRUE(ReadFields(empty, stream));
    ASSERT_NE(empty->value, nullptr);
    EXPECT_EQ(empty->value->_size, 3);
    OneInts* ints = NewObject<OneInts>();
    ASSERT_TRUE(ReadFields(ints, FromVector(Stream({0}))));
    ASSERT_NE(ints->value, nullptr);
    EXPECT_EQ(ints->value->Count(), 0);
    // Keeps the array's address to show that a read of count 2 into an array of two fills it in
    // place. Code that holds on to such an array sees its contents change.
    brevix::Array<int32_t>* kept = ints->value = MakeArray<int32_t>({1, 2});
    ASSERT_TRUE(ReadFields(ints, FromVector(Stream({2, 8, 9}))));
    EXPECT_EQ(ints->value, kept);
    EXPECT_EQ((*kept)[1], 9);
}

TEST(ScriptFieldBinary, NestedClassesAreMadeWhenNullAndStoredInline)
{
    OneItem* holder = NewObject<OneItem>();
    // A write can change the object it is given: the null item is replaced by a new one.
    Bytes stream = WriteFields(holder);
    // Writing made the item (its constructor ran) and wrote its fields.
    ASSERT_NE(holder->value, nullptr);
    // The 7 is the count a new item has after its constructor, and the 0 is the length of its
    // label. No marker for null or for the class is stored.
    EXPECT_EQ(ToVector(stream), Stream({7, 0}));

    OneItems* items = NewObject<OneItems>();
    items->value = MakeArray<Item*>({nullptr, nullptr});
    stream = WriteFields(items);
    // The array's count of 2, then the two fields of each new item in turn.
    EXPECT_EQ(ToVector(stream), Stream({2, 7, 0, 7, 0}));
    ASSERT_NE((*items->value)[1], nullptr);

    OneItems* back = NewObject<OneItems>();
    // One element, whose count is 42 and whose label has length 2: "ok" and two bytes of padding.
    ASSERT_TRUE(ReadFields(back, FromVector(Stream({1, 42, 2}, {'o', 'k', 0, 0}))));
    ASSERT_EQ(back->value->Count(), 1);
    EXPECT_EQ((*back->value)[0]->count, 42);
    EXPECT_EQ(brevix::ToUtf8((*back->value)[0]->label), "ok");
}

TEST(ScriptFieldBinary, EverythingReadsBackAsItWasWritten)
{
    Everything* source = NewObject<Everything>();
    source->flag = true;
    source->small = 200;
    source->number = -5;
    source->ratio = 0.5f;
    source->precise = 2.25;
    source->text = Text("hello");
    source->position = {1.0f, 2.0f, 3.0f};
    source->area = {1.0f, 2.0f, 30.0f, 40.0f};
    source->matrix.m23 = 6.0f;
    source->bounds.m_Extents = {4.0f, 5.0f, 6.0f};
    source->tint = {0.1f, 0.2f, 0.3f, 0.4f};
    source->packed = {1, 2, 3, 4};
    source->mask.m_Mask = 0x81;
    source->span = {0.25f, 0.75f};
    source->bytes = MakeArray<uint8_t>({9, 8});
    source->spans = MakeArray<Span>({{1.0f, 2.0f}});
    source->offsets = MakeArray<OrmelEngine::RectOffset*>({nullptr});
    // Run for its side effect. The result is replaced by the second write below, once the objects
    // made here have been given values of their own.
    Bytes stream = WriteFields(source);
    // Writing made the value-stored objects the fields lacked.
    ScriptNativeValue<GUIStyle>(source->style)->SetName("big");
    Keyframe key;
    key.time = 2.0f;
    key.outSlope = -1.0f;
    ScriptNativeValue<AnimationCurve>(source->curve)->EditKeys().push_back(key);
    ScriptNativeValue<Gradient>(source->gradient)->m_NumColorKeys = 5;
    ScriptNativeValue<RectOffset>(source->offset)->m_Top = -3;
    stream = WriteFields(source);

    Everything* copy = NewObject<Everything>();
    size_t end = 0;
    ASSERT_TRUE(ReadFields(copy, stream, (size_t)-1, &end));
    // The read ends exactly where the write did, so no field took too many or too few bytes.
    EXPECT_EQ(end, stream.size());
    EXPECT_TRUE(copy->flag);
    EXPECT_EQ(copy->small, 200);
    EXPECT_EQ(copy->number, -5);
    // Exact comparison is right for the floating-point values here, since their bits are stored
    // and not converted to text.
    EXPECT_EQ(copy->precise, 2.25);
    EXPECT_EQ(brevix::ToUtf8(copy->text), "hello");
    EXPECT_EQ(copy->position.z, 3.0f);
    EXPECT_EQ(copy->area.m_Height, 40.0f);
    EXPECT_EQ(copy->matrix.m23, 6.0f);
    EXPECT_EQ(copy->bounds.m_Extents.y, 5.0f);
    EXPECT_EQ(copy->tint.a, 0.4f);
    EXPECT_EQ(copy->packed.b, 3);
    EXPECT_EQ(copy->mask.m_Mask, 0x81);
    EXPECT_EQ(copy->span.to, 0.75f);
    EXPECT_EQ((*copy->spans)[0].to, 2.0f);
    EXPECT_EQ(ScriptNativeValue<GUIStyle>(copy->style)->GetName(), "big");
    const AnimationCurve& curve = *ScriptNativeValue<AnimationCurve>(copy->curve);
    ASSERT_EQ(curve.GetKeys().size(), 1u);
    EXPECT_EQ(curve.GetKeys()[0].outSlope, -1.0f);
    // Anything the curve had computed from its former keys must count as stale once new keys have
    // been read.
    EXPECT_FALSE(curve.IsCacheValid());
    EXPECT_EQ(ScriptNativeValue<Gradient>(copy->gradient)->m_NumColorKeys, 5);
    EXPECT_EQ(ScriptNativeValue<RectOffset>(copy->offset)->m_Top, -3);
    ASSERT_EQ(copy->offsets->Count(), 1);
    // The source element was null when the test set it up, but the write made it, so the copy has
    // an object there.
    EXPECT_NE((*copy->offsets)[0], nullptr);
    // Writing the copy again covers the fields that have no check of their own above, such as
    // ratio and packed.r.
    EXPECT_EQ(ToVector(WriteFields(copy)), ToVector(stream));
}

TEST(ScriptFieldBinary, ReferencesResolveOnlyToObjectsOfTheFieldsClass)
{
    TextAsset* asset = NewTextAsset();
    OneAsset* holder = NewObject<OneAsset>();
    holder->value = static_cast<OrmelEngine::TextAsset*>(ScriptObjectFor(asset));
    Bytes stream = WriteFields(holder);
    // A reference takes two words, the instance identifier and a zero, when no reference hooks of
    // the test's own are set.
    EXPECT_EQ(ToVector(stream), Stream({asset->GetInstanceID(), 0}));

    OneAsset* back = NewObject<OneAsset>();
    ASSERT_TRUE(ReadFields(back, stream));
    EXPECT_EQ(back->value, holder->value);
    // As the loading thread reads it: through the map under the registry lock.
    back->value = nullptr;
    ASSERT_TRUE(ReadFields(back, stream, (size_t)-1, nullptr, kTransferResolveReferencesLocked));
    EXPECT_EQ(back->value, holder->value);

    // The same identifier in a field of another class is data of another layout.
    OneEnemy* enemy = NewObject<OneEnemy>();
    ASSERT_TRUE(ReadFields(enemy, stream));
    // The read itself succeeds: a reference to an object of the wrong class becomes null and the
    // stream stays in step. Keeping it would let script code use a text asset as an enemy.
    EXPECT_EQ(enemy->value, nullptr);

    OneAssets* list = NewObject<OneAssets>();
    list->value = MakeArray<OrmelEngine::TextAsset*>({holder->value, nullptr});
    stream = WriteFields(list);
    // The count, then two words per element; the null element is two zeros.
    EXPECT_EQ(ToVector(stream), Stream({2, asset->GetInstanceID(), 0, 0, 0}));

    // A destroyed object is written as no object.
    DeleteObject(asset);
    // The holder still points at the script object, whose native object is gone, so the write has
    // to look at the native side and not just at the pointer.
    EXPECT_EQ(ToVector(WriteFields(holder)), Stream({0, 0}));
    ASSERT_TRUE(ReadFields(back, stream));
    EXPECT_EQ(back->value, nullptr);
}

TEST(ScriptFieldBinary, CountsAndLengthsTheStreamCannotHoldReadAsEmptyAndOutOfBounds)
{
    // A negative count, and a count of 1000 with two bytes behind it. Both must be refused before
    // anything is allocated or read by that count.
    const std::vector<std::vector<uint8_t>> lies = {Stream({-1}), Stream({1000}, {1, 2})};
    for (const std::vector<uint8_t>& lie : lies)
    {
        LogRecorder log;
        OneString* text = NewObject<OneString>();
        EXPECT_FALSE(ReadFields(text, FromVector(lie)));
        ASSERT_NE(text->value, nullptr);
        EXPECT_EQ(text->value->length, 0);

        OneInts* ints = NewObject<OneInts>();
        // Starts with one element, so a count of 0 afterwards shows that the failed read replaced
        // the old contents instead of leaving them.
        ints->value = MakeArray<int32_t>({1});
        EXPECT_FALSE(ReadFields(ints, FromVector(lie)));
        EXPECT_EQ(ints->value->Count(), 0);

        OneItems* items = NewObject<OneItems>();
        EXPECT_FALSE(ReadFields(items, FromVector(lie)));
        EXPECT_EQ(items->value->Count(), 0);

        OneNames* names = NewObject<OneNames>();
        EXPECT_FALSE(ReadFields(names, FromVector(lie)));
        EXPECT_EQ(names->value->Count(), 0);
    }
}

// Elements that store nothing cannot be bounded by their bytes: a short stream may still
// claim a few of them, but not millions.
TEST(ScriptFieldBinary, CountsOfElementsThatStoreNothingAreBoundedToo)
{
    // Three million elements claimed by a stream that holds nothing but the count. Comparing the
    // count with the remaining bytes cannot refuse it by element size, since that size is zero.
    const Bytes claim = FromVector(Stream({3000000}));
    {
        LogRecorder log;
        OneHollows* array = NewObject<OneHollows>();
        EXPECT_FALSE(ReadFields(array, claim));
        ASSERT_NE(array->value, nullptr);
        EXPECT_EQ(array->value->Count(), 0);
        OneHollowList* list = NewObject<OneHollowList>();
        EXPECT_FALSE(ReadFields(list, claim));
        EXPECT_EQ(list->value->get_Count(), 0);
        // A class whose one field is such a class stores nothing either.
        OneShells* shells = NewObject<OneShells>();
        EXPECT_FALSE(ReadFields(shells, claim));
        EXPECT_EQ(shells->value->Count(), 0);
        // One report for each of the three failed reads above, not one per element.
        EXPECT_EQ(log.CountContaining("corrupted"), 3) << log.Texts();
    }
    // What is really written reads back, at the end of a stream as anywhere.
    OneShells* source = NewObject<OneShells>();
    // The five elements are null and are made during the write, yet the stream is just the count,
    // four bytes long.
    source->value = brevix::NewArray<HollowShell*>(5);
    Bytes written = WriteFields(source);
    EXPECT_EQ(ToVector(written), Stream({5}));
    OneShells* back = NewObject<OneShells>();
    EXPECT_TRUE(ReadFields(back, written));
    // The count stands at the very end of the stream with no bytes after it, and 5 is still
    // accepted where 3000000 was not.
    ASSERT_EQ(back->value->Count(), 5);
    for (int32_t i = 0; i < 5; ++i)
        ASSERT_NE((*back->value)[i], nullptr) << "elements are made when null";
}

// Any stored byte but 0 reads as true, one at a time and in arrays.
TEST(ScriptFieldBinary, StoredBooleansReadAsZeroOrOne)
{
    OneBool* flag = NewObject<OneBool>();
    ASSERT_TRUE(ReadFields(flag, FromVector(Stream({}, {0x7f, 0, 0, 0}))));
    uint8_t stored;
    // The byte is copied out and compared with 1, because testing the bool itself would not show a
    // stored 0x7f: C++ assumes that a bool holds 0 or 1.
    memcpy(&stored, &flag->value, 1);
    EXPECT_EQ(stored, 1);
    OneFlags* flags = NewObject<OneFlags>();
    // Three flags and one byte of padding: 2, 0 and 0xff must become 1, 0 and 1, so the array
    // cannot be copied as a plain block of bytes.
    ASSERT_TRUE(ReadFields(flags, FromVector(Stream({3}, {2, 0, 0xff, 0}))));
    ASSERT_EQ(flags->value->Count(), 3);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&(*flags->value)[0]);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 1);
}

TEST(ScriptFieldBinary, TruncatedStreamsReadZerosAndNeverPastTheirEnd)
{
    Everything* source = NewObject<Everything>();
    source->flag = true;
    source->number = 12;
    source->ints = MakeArray<int32_t>({1, 2, 3});
    source->text = Text("words");
    Bytes stream = WriteFields(source);
    // The cuts fall inside the first value, a little further on, in the middle, and one byte
    // before the end, where nearly everything has been read already.
    for (size_t cut : {(size_t)1, (size_t)30, stream.size() / 2, stream.size() - 1})
    {
        LogRecorder log;
        // A buffer of exactly the cut bytes: a read beyond them is a memory fault.
        Bytes prefix;
        for (size_t i = 0; i < cut; ++i)
            prefix.push_back(stream[i]);
        Everything* copy = NewObject<Everything>();
        EXPECT_FALSE(ReadFields(copy, prefix)) << cut;
        // The flag is the first byte of the stream, so it survives even the cut to one byte.
        EXPECT_TRUE(copy->flag);
        // With one byte the number lies past the end and reads as 0; the longer cuts contain it
        // and give 12.
        EXPECT_EQ(copy->number, cut > 8 ? 12 : 0);
        // Many fields may lie past the cut, but the stream is reported once.
        EXPECT_EQ(log.CountContaining("corrupted"), 1) << log.Texts();
    }
}

TEST(ScriptFieldRemap, ReferencesGoThroughTheFunctorWithTheFieldsFlags)
{
    TextAsset* first = NewTextAsset();
    TextAsset* second = NewTextAsset();
    // Gives the script object of a native asset. The checks below compare these pointers, relying
    // on the asset keeping the same one.
    auto twin = [](TextAsset* asset) { return static_cast<OrmelEngine::TextAsset*>(ScriptObjectFor(asset)); };
    Everything* object = NewObject<Everything>();
    object->asset = twin(first);
    object->assets = MakeArray<OrmelEngine::TextAsset*>({twin(first), twin(second)});
    object->style = static_cast<OrmelEngine::GUIStyle*>(ScriptNewObject(OrmelEngine::GUIStyle::StaticClass()));
    // ScriptNewObject does not run the constructor, so it is run here before the native style is
    // used.
    ScriptObjectRunConstructorLogged(object->style);
    ScriptNativeValue<GUIStyle>(object->style)->m_Font.reference.SetInstanceID(first->GetInstanceID());

    MappingFunctor functor;
    // The table forms a chain, first to second and second to none, so mapping an identifier twice
    // would show up as a null where the second asset is expected.
    functor.mapping = {{first->GetInstanceID(), second->GetInstanceID()}, {second->GetInstanceID(), 0}};
    // Without write-back the references are visited and the object stays as it was, as the next
    // checks and the one on the style's font show.
    RemapFields(object, functor, false);
    EXPECT_EQ(object->asset, twin(first));
    EXPECT_EQ((*object->assets)[1], twin(second));
    ASSERT_FALSE(functor.seenFlags.empty());
    // The flag must arrive with each reference that was visited, whether it sits in a field or in
    // an array.
    for (TransferMetaFlags flags : functor.seenFlags)
        EXPECT_NE(flags & (TransferMetaFlags)kScriptFieldMetaFlag, 0u);

    EXPECT_EQ(ScriptNativeValue<GUIStyle>(object->style)->m_Font.reference.GetInstanceID(), first->GetInstanceID());

    RemapFields(object, functor, true);
    // The remap also reaches references inside a native value that a script field holds.
    EXPECT_EQ(ScriptNativeValue<GUIStyle>(object->style)->m_Font.reference.GetInstanceID(), second->GetInstanceID());
    // Mapped once: first became second and did not go on to none.
    EXPECT_EQ(object->asset, twin(second));
    EXPECT_EQ((*object->assets)[0], twin(second));
    // An identifier mapped to 0 ends up as a null element; the array keeps its length of two.
    EXPECT_EQ((*object->assets)[1], nullptr);

    // A null array is visited as empty: it stays null without write-back and becomes an
    // empty array with it.
    OneAssets* missing = NewObject<OneAssets>();
    RemapFields(missing, functor, false);
    EXPECT_EQ(missing->value, nullptr);
    RemapFields(missing, functor, true);
    ASSERT_NE(missing->value, nullptr);
    EXPECT_EQ(missing->value->Count(), 0);
    DeleteObject(first);
    DeleteObject(second);
}

TEST(ScriptFieldCallbacks, BeforeSerializeRunsBeforeAWriteAndAfterDeserializeAfterARead)
{
    Recorder* recorder = NewObject<Recorder>();
    Bytes stream = WriteFields(recorder);
    // The numbers are places in the order of this object's callbacks, starting at 1, and 0 means
    // that the callback has not run. A write therefore runs the first callback and leaves the
    // other alone.
    EXPECT_EQ(recorder->beforeAt, 1);
    EXPECT_EQ(ToVector(stream), Stream({99}));
    EXPECT_EQ(recorder->afterAt, 0);

    Recorder* reader = NewObject<Recorder>();
    ASSERT_TRUE(ReadFields(reader, FromVector(Stream({5}))));
    EXPECT_EQ(reader->afterAt, 1);
    // The callback already sees the 5 from the stream, so it runs after the fields are filled, not
    // before.
    EXPECT_EQ(reader->valueSeenAfter, 5);
    EXPECT_EQ(reader->beforeAt, 0);

    MappingFunctor functor;
    RemapFields(reader, functor, false);
    // A remap without write-back counts as reading from the object: the callback before
    // serialization runs as number 2, and the other stays at 1.
    EXPECT_EQ(reader->beforeAt, 2);
    EXPECT_EQ(reader->afterAt, 1);
    RemapFields(reader, functor, true);
    // With write-back both run, as numbers 3 and 4, since the fields are first read and then
    // stored again.
    EXPECT_EQ(reader->afterAt, 4);
}

TEST(ScriptFieldBuiltins, ANullStyleIsWrittenAsTheDefaultAndOffsetsReplaceOrReuseArrays)
{
    OneStyle* holder = NewObject<OneStyle>();
    Bytes stream = WriteFields(holder);
    ASSERT_NE(holder->value, nullptr);
    // The expected bytes come from a native default style written directly, so the test follows
    // the style's own transfer instead of repeating its contents.
    GUIStyle defaults;
    Bytes expected;
    {
        MemoryCacheWriter sink(expected);
        BinaryWriteTransfer transfer;
        transfer.GetCachedWriter().Begin(sink);
        defaults.TransferWrite(transfer);
        // The writer has to be ended before the bytes are compared, as it caches what it is given.
        transfer.GetCachedWriter().End();
    }
    EXPECT_EQ(ToVector(stream), ToVector(expected));
    // Pins the stored size, so a field added to or dropped from the style is noticed even though
    // both sides of the comparison above would change together.
    EXPECT_EQ(stream.size(), 312u);

    Everything* object = NewObject<Everything>();
    object->offsets = MakeArray<OrmelEngine::RectOffset*>({nullptr, nullptr, nullptr, nullptr, nullptr});
    Everything* source = NewObject<Everything>();
    source->offsets = MakeArray<OrmelEngine::RectOffset*>({nullptr, nullptr, nullptr});
    // The round trip gives the null offsets their objects; the third one needs a native value
    // before its bottom can be set.
    ReadFields(source, WriteFields(source));
    ScriptNativeValue<RectOffset>((*source->offsets)[2])->m_Bottom = 9;
    stream = WriteFields(source);
    ASSERT_TRUE(ReadFields(object, stream));
    // Five elements against a stored count of 3: the array is replaced by one of three.
    ASSERT_EQ(object->offsets->Count(), 3);
    EXPECT_EQ(ScriptNativeValue<RectOffset>((*object->offsets)[2])->m_Bottom, 9);
    auto* kept = object->offsets;
    OrmelEngine::RectOffset* keptElement = (*kept)[0];
    ASSERT_TRUE(ReadFields(object, stream));
    // The second read finds the count already matching, so it keeps the array and the offset
    // objects in it and just refreshes their native values.
    EXPECT_EQ(object->offsets, kept);
    EXPECT_EQ((*kept)[0], keptElement);
}
} // namespace fieldtest
