// Metadata, objects and layouts: the operations the engine's scripting bridge relies on.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/script_runtime/Call.h"
#include "platform/script_runtime/corlib/Reflection.h"
#include "tests/platform/script_runtime/TestClasses.h"

namespace rtest {
using namespace brevix;

// A class is found by the exact pair of namespace and name: "Counter" under an empty namespace
// misses, and a miss gives null. The checks compare pointers, because a class has one Class object
// whether it is reached by name, through StaticClass or through ClassOf.
TEST(ObjectModel, ClassLookUpNamesAndImages) {
    Image* image = FindImage(kImage);
    ASSERT_NE(image, nullptr);
    Class* counter = ClassFromName(image, "Tests", "Counter");
    EXPECT_EQ(counter, Counter::StaticClass());
    EXPECT_EQ(ClassFromName(image, "Tests", "Missing"), nullptr);
    EXPECT_EQ(ClassFromName(image, "", "Counter"), nullptr);
    EXPECT_EQ(counter->name, "Counter");
    EXPECT_EQ(counter->nameSpace, "Tests");
    EXPECT_EQ(counter->image->name, kImage);
    EXPECT_EQ(counter->parent, Object::StaticClass());
    EXPECT_EQ(Object::StaticClass()->parent, nullptr);
    EXPECT_EQ(ClassFromName(CorlibImage(), "System", "Int32"), ClassOf<int32_t>());
    EXPECT_EQ(ClassFromName(CorlibImage(), "System.Collections", "IEnumerator"), IEnumerator::StaticClass());
    // The core library comes first among the images.
    EXPECT_EQ(LoadedImages().front(), CorlibImage());
    // FindClass takes no image, so the namespace and name alone must lead to the class in the test
    // image.
    EXPECT_EQ(FindClass("Tests", "LoudCounter"), LoudCounter::StaticClass());
}

TEST(ObjectModel, ClassQuestions) {
    Class* counter = Counter::StaticClass();
    EXPECT_TRUE(ClassIsSubclassOf(LoudCounter::StaticClass(), counter));
    // A class counts as a subclass of itself, so a caller that needs a strict descendant has to
    // rule out equality first.
    EXPECT_TRUE(ClassIsSubclassOf(counter, counter));
    EXPECT_FALSE(ClassIsSubclassOf(counter, LoudCounter::StaticClass()));
    // Interfaces count as bases too, although IEnumerator is not the parent of a class in the way
    // Counter is.
    EXPECT_TRUE(ClassIsSubclassOf(CoroutineEnumerator::StaticClass(), IEnumerator::StaticClass()));
    EXPECT_TRUE(ClassHasAttribute(counter, Attribute::StaticClass()));
    EXPECT_FALSE(ClassHasAttribute(LoudCounter::StaticClass(), Attribute::StaticClass())); // exact class, not inherited
    EXPECT_EQ(counter->flags & kTypeSerializable, kTypeSerializable);
    EXPECT_TRUE(Vec2::StaticClass()->valueType);
    EXPECT_TRUE(ClassOf<Mood>()->enumType);
    // For an enum this gives the integer class that stores it; a class that is no enum gives null.
    EXPECT_EQ(EnumBaseClass(ClassOf<Mood>()), ClassOf<int32_t>());
    EXPECT_EQ(EnumBaseClass(counter), nullptr);
    EXPECT_TRUE(IEnumerator::StaticClass()->interface);
    EXPECT_TRUE(ArrayBase::StaticClass()->flags & kTypeAbstract);
}

// elementSize is the room one element takes in an array. References take a pointer, hence 8 for
// String, Counter and both array classes, which ties the table to 64-bit pointers. An enum takes
// the size of its underlying integer (Mood 4, Small 1) but reports ValueType as its kind.
// One-dimensional arrays are SzArray and print "[]"; with rank 2 the kind is Array and the name
// "[,]".
TEST(ObjectModel, SizesAndElementKinds) {
    struct Case {
        Class* klass;
        uint32_t elementSize;
        ElementKind kind;
        const char* typeName;
    };
    const Case cases[] = {
        {ClassOf<bool>(), 1, ElementKind::Boolean, "System.Boolean"},
        {ClassOf<char16_t>(), 2, ElementKind::Char, "System.Char"},
        {ClassOf<int8_t>(), 1, ElementKind::I1, "System.SByte"},
        {ClassOf<uint16_t>(), 2, ElementKind::U2, "System.UInt16"},
        {ClassOf<int32_t>(), 4, ElementKind::I4, "System.Int32"},
        {ClassOf<uint64_t>(), 8, ElementKind::U8, "System.UInt64"},
        {ClassOf<float>(), 4, ElementKind::R4, "System.Single"},
        {ClassOf<double>(), 8, ElementKind::R8, "System.Double"},
        {String::StaticClass(), 8, ElementKind::String, "System.String"},
        {Object::StaticClass(), 8, ElementKind::Object, "System.Object"},
        {Counter::StaticClass(), 8, ElementKind::Class, "Tests.Counter"},
        {Vec2::StaticClass(), 8, ElementKind::ValueType, "Tests.Vec2"},
        {ClassOf<Mood>(), 4, ElementKind::ValueType, "Tests.Mood"},
        {ClassOf<Small>(), 1, ElementKind::ValueType, "Tests.Small"},
        {ArrayClassOf(ClassOf<int32_t>()), 8, ElementKind::SzArray, "System.Int32[]"},
        {ArrayClassOf(String::StaticClass(), 2), 8, ElementKind::Array, "System.String[,]"},
    };
    for (const Case& c : cases) {
        // Every row runs the same three checks, so the trace is what tells which class a failure
        // belongs to.
        SCOPED_TRACE(c.typeName);
        EXPECT_EQ(c.klass->elementSize, c.elementSize);
        EXPECT_EQ(ClassElementKind(c.klass), c.kind);
        EXPECT_EQ(ClassTypeName(c.klass), c.typeName);
    }
    // instanceSize includes the 16-byte object header, elementSize does not: Vec2 is 24 bytes as
    // an object but 8 inside an array.
    EXPECT_EQ(Vec2::StaticClass()->instanceSize, 16u + 8u);
    EXPECT_EQ(Counter::StaticClass()->instanceSize, sizeof(Counter));
    EXPECT_EQ(TypeName(&Vec2::StaticClass()->byrefType), "Tests.Vec2&");
}

// The position in the list matters: the indices used below (0 count, 1 label, 4 s_created, 6
// Limit) rest on this order, in which static and constant fields share the list with instance
// fields.
TEST(ObjectModel, FieldsInDeclarationOrderWithOffsetsAndAttributes) {
    const std::vector<Field*>& fields = ClassFields(Counter::StaticClass());
    std::vector<std::string> names;
    for (Field* f : fields) names.push_back(f->name);
    EXPECT_EQ(names, (std::vector<std::string>{"count", "label", "scale", "next", "s_created", "s_kept", "Limit"}));
    EXPECT_EQ(fields[0]->offset, 16);
    // count ends at byte 20, but label is a pointer and is aligned to eight bytes, so it starts at
    // 24.
    EXPECT_EQ(fields[1]->offset, 24);
    // Access is a value within the mask, not a flag of its own, so the masked bits are compared as
    // a whole.
    EXPECT_EQ(fields[0]->attributes & kFieldAccessMask, kFieldPublic);
    EXPECT_EQ(fields[1]->attributes & kFieldAccessMask, kFieldPrivate);
    EXPECT_TRUE(fields[4]->attributes & kFieldStatic);
    // A constant carries both bits, and its value is read from the field's metadata instead of
    // from an object.
    EXPECT_EQ(fields[6]->attributes & (kFieldStatic | kFieldLiteral), kFieldStatic | kFieldLiteral);
    EXPECT_EQ(fields[6]->constantValue, 99);
    // Value-type field offsets count the header too.
    EXPECT_EQ(ClassFieldByName(Vec2::StaticClass(), "y")->offset, 16 + 4);
    EXPECT_EQ(ClassFieldByName(Holder::StaticClass(), "counters")->type->kind, ElementKind::SzArray);
    EXPECT_EQ(ClassFieldByName(Counter::StaticClass(), "missing"), nullptr);
}

// A parameter count of -1, also the default, accepts any number of parameters. Each filter then
// removes candidates: Twice is static, so rejecting static methods hides it and rejecting instance
// methods leaves it; Add takes one parameter, so it fails the filter that Nothing passes.
TEST(ObjectModel, MethodLookUpFilters) {
    Class* k = Counter::StaticClass();
    EXPECT_EQ(ClassFindMethod(k, "Add", 1)->name, "Add");
    EXPECT_EQ(ClassFindMethod(k, "Add", 2), nullptr);
    EXPECT_NE(ClassFindMethod(k, "Add", -1), nullptr);
    EXPECT_EQ(ClassFindMethod(k, "Twice", -1, kFilterRejectStatic), nullptr);
    EXPECT_NE(ClassFindMethod(k, "Twice", -1, kFilterRejectInstance), nullptr);
    EXPECT_EQ(ClassFindMethod(k, "Add", -1, kFilterRejectWithParameters), nullptr);
    EXPECT_NE(ClassFindMethod(k, "Nothing", -1, kFilterRejectWithParameters), nullptr);
    // Declared methods only; the hierarchy walk continues unless told not to.
    EXPECT_EQ(ClassFindMethod(LoudCounter::StaticClass(), "Add"), nullptr);
    EXPECT_NE(ClassFindMethodInHierarchy(LoudCounter::StaticClass(), "Add"), nullptr);
    EXPECT_EQ(ClassFindMethodInHierarchy(LoudCounter::StaticClass(), "Add", -1, kFilterNoParents), nullptr);
    const Method* add3 = ClassFindMethod(k, "AddThree");
    // Asserted, not just expected, since parameters[1] is read next.
    ASSERT_EQ(add3->ParameterCount(), 3);
    EXPECT_EQ(add3->parameters[1].type->klass, ClassOf<float>());
    EXPECT_EQ(add3->returnType->klass, ClassOf<int32_t>());
    EXPECT_TRUE(ClassFindMethod(k, "Describe")->IsVirtual());
}

// VirtualMethod takes an object and a method and gives the method that object's class would run;
// ClassVirtualMethod answers the same from a class, with no object needed. Resolving and invoking
// are separate steps: a caller who wants the override must resolve first and invoke the result.
TEST(ObjectModel, VirtualAndInterfaceDispatch) {
    const Method* base = ClassFindMethod(Counter::StaticClass(), "Describe");
    auto* loud = New<LoudCounter>();
    const Method* resolved = VirtualMethod(loud, base);
    EXPECT_EQ(resolved->klass, LoudCounter::StaticClass());
    EXPECT_EQ(VirtualMethod(New<Counter>(), base), base);
    const Method* add = ClassFindMethod(Counter::StaticClass(), "Add");
    EXPECT_EQ(VirtualMethod(loud, add), add); // not virtual: unchanged
    const Method* moveNext = ClassFindMethod(IEnumerator::StaticClass(), "MoveNext");
    EXPECT_EQ(ClassVirtualMethod(CoroutineEnumerator::StaticClass(), moveNext)->klass, CoroutineEnumerator::StaticClass());
    Object* exception = nullptr;
    // The 0 is the zeroed count, as New runs no constructor. An override would have answered "LOUD
    // 0".
    Object* text = Invoke(base, loud, nullptr, &exception);
    EXPECT_EQ(ToUtf8(static_cast<String*>(text)), "counter 0"); // Invoke runs the exact method it is given
}

// Allocation and construction are two steps. NewObject leaves each field read here at zero or
// null, and count becomes 7 only once RunDefaultConstructor has run; a null result is the normal
// outcome.
TEST(ObjectModel, ObjectsStartZeroedAndConstructorsRunOnRequest) {
    Object* o = NewObject(Counter::StaticClass());
    auto* c = static_cast<Counter*>(o);
    EXPECT_EQ(c->count, 0);
    EXPECT_EQ(c->label, nullptr);
    EXPECT_EQ(RunDefaultConstructor(o), nullptr);
    EXPECT_EQ(c->count, 7);
    // The static constructor ran before the first object.
    EXPECT_EQ(Counter::s_created, 100);
}

TEST(ObjectModel, BoxingKeepsTheValueAfterTheHeader) {
    Vec2 v{3, 4};
    Object* boxed = Box(Vec2::StaticClass(), &v);
    EXPECT_EQ(boxed->klass, Vec2::StaticClass());
    // Unbox points into the box itself, 16 bytes past its start, so the pointer is only good for
    // as long as the box is.
    EXPECT_EQ(static_cast<uint8_t*>(Unbox(boxed)) - reinterpret_cast<uint8_t*>(boxed), 16);
    EXPECT_EQ(static_cast<Vec2*>(Unbox(boxed))->y, 4);
    int32_t i = 42;
    EXPECT_EQ(*static_cast<int32_t*>(Unbox(Box(ClassOf<int32_t>(), &i))), 42);
    // Value-type methods run on the value.
    Object* r = Invoke(ClassFindMethod(Vec2::StaticClass(), "Length2"), Unbox(boxed), nullptr, nullptr);
    // 3 * 3 + 4 * 4 = 25. The float result comes back boxed, so it has to be unboxed as well.
    EXPECT_EQ(*static_cast<float*>(Unbox(r)), 25.0f);
    // Two boxes made separately from one value are equal by content, though they are different
    // objects.
    EXPECT_TRUE(ObjectEquals(boxed, Box(Vec2::StaticClass(), &v)));
}

// Each row is converted both ways, so the encodings have to be exact inverses, even for a lone
// surrogate. A pair becomes one four-byte sequence: U+1F600 is the units D83D DE00 in UTF-16 and
// f0 9f 98 80 in UTF-8.
TEST(ObjectModel, StringsRoundTripUtf8AndUtf16) {
    struct Case {
        std::u16string utf16;
        std::string utf8;
    };
    const Case cases[] = {
        {u"", ""},
        {u"abc", "abc"},
        {u"\u00e9t\u00e9", "\xc3\xa9t\xc3\xa9"},
        {u"\u20ac", "\xe2\x82\xac"},
        {u"\U0001F600", "\xf0\x9f\x98\x80"},
        {std::u16string(1, char16_t(0xD800)), "\xed\xa0\x80"}, // a lone surrogate keeps its own three bytes
        {u"\u20ac\u0800\uffff", "\xe2\x82\xac\xe0\xa0\x80\xef\xbf\xbf"}, // three bytes for every unit
        {u"a\U0001F600\u00e9\U0010FFFFz", "a\xf0\x9f\x98\x80\xc3\xa9\xf4\x8f\xbf\xbfz"},
        {u"Driver_Gameplay_Idle_Loop", "Driver_Gameplay_Idle_Loop"},
        {u"Driver_Gameplay_\u00e9", "Driver_Gameplay_\xc3\xa9"},
    };
    // Into a kept buffer, whatever it held before (a longer text, a shorter one).
    std::string kept = "a text longer than any of the cases above, left in the buffer";
    for (const Case& c : cases) {
        String* s = NewString(c.utf16);
        EXPECT_EQ(ToUtf8(s), c.utf8);
        // This overload must replace the buffer's contents, not append. The buffer is carried from
        // row to row: the empty first row has to clear the long starting text, and later rows meet
        // both longer and shorter leftovers.
        ToUtf8(c.utf16, kept);
        EXPECT_EQ(kept, c.utf8);
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(NewStringUtf8(c.utf8)->View(), c.utf16);
    }
    EXPECT_EQ(ToUtf8(static_cast<String*>(nullptr)), "");
    // The literal is split because a hex escape swallows every hex digit after it: written
    // together, the b would become part of the escape. The same holds for the "a" two lines down.
    EXPECT_EQ(Utf8ToUtf16("a\xff" "b"), u"a\ufffdb"); // a malformed byte does not swallow the next
    EXPECT_EQ(Utf8ToUtf16("\xe2\x82"), u"\ufffd");        // a truncated sequence is one replacement
    EXPECT_EQ(Utf8ToUtf16("\xe2\x82" "a"), u"\ufffda");
    // Equal text interns to one object, so the pointers themselves are compared.
    EXPECT_EQ(Intern(u"same"), Intern(u"same"));
    // A view is looked up by its own length, not up to a terminator.
    EXPECT_EQ(Intern(std::u16string_view(u"samesuffix", 4)), Intern(u"same"));
    EXPECT_NE(Intern(u"samesuffix"), Intern(u"same"));
    // The characters run on past the declared one-element array, with their terminator.
    const char16_t* chars = NewString(u"xy")->chars;
    EXPECT_EQ(chars[2], u'\0');
}

// The length sits at byte 24 and the elements start at 32. A one-dimensional array has null bounds
// and relies on its length alone; an array of higher rank has one bounds entry for each dimension.
TEST(ObjectModel, ArrayLayouts) {
    auto* ints = NewArray<int32_t>(3);
    EXPECT_EQ(ints->bounds, nullptr);
    EXPECT_EQ(ints->Length(), 3u);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(ints->data()) - reinterpret_cast<uint8_t*>(ints), 32);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(&ints->maxLength) - reinterpret_cast<uint8_t*>(ints), 24);
    (*ints)[2] = 5;
    // Element 2 of a four-byte type lies 2 * 4 = 8 bytes past the start of the elements.
    EXPECT_EQ(*reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(ints) + 32 + 8), 5);
    auto* vecs = NewArray<Vec2>(2);
    // Value types are stored inline without a header, so the stride is 8 for Vec2 and 1 for Small.
    EXPECT_EQ(ArrayElementSize(vecs), 8u);
    auto* moods = NewArray<Small>(4);
    EXPECT_EQ(ArrayElementSize(moods), 1u);
    ArrayBase* grid = NewArray2D(ClassOf<int32_t>(), 2, 3);
    ASSERT_NE(grid->bounds, nullptr);
    // For a 2 by 3 grid, bounds[1] is the second dimension, 3, while Length counts all the
    // elements: 2 * 3 = 6.
    EXPECT_EQ(grid->bounds[1].length, 3u);
    EXPECT_EQ(grid->Length(), 6u);
    EXPECT_EQ(grid->klass->rank, 2);
    // Arrays of references are covariant: an array of strings is also an array of objects.
    EXPECT_TRUE(IsInstanceOf(NewArray<String*>(1), ArrayClassOf(Object::StaticClass())));
}

// Values with no matching member fall back to the number, read with the enum's own size and sign.
// Mood is a signed int32 and prints -7; Small is one unsigned byte, since 200 read as signed would
// print -56.
TEST(ObjectModel, ABoxedEnumPrintsItsMembersNameOrItsNumber) {
    EXPECT_EQ(ToUtf8(ObjectToString(BoxValue(Mood::Happy))), "Happy");
    EXPECT_EQ(ToUtf8(ObjectToString(BoxValue(Mood::Calm))), "Calm");
    EXPECT_EQ(ToUtf8(ObjectToString(BoxValue(static_cast<Mood>(-7)))), "-7");
    EXPECT_EQ(ToUtf8(ObjectToString(BoxValue(static_cast<Small>(200)))), "200");
}

} // namespace rtest

// An interface met through a parent's interface's interface, for subclass tests and dispatch.
namespace objectmodeldispatch {
using namespace brevix;
// The C++ type only supplies StaticClass; its one method exists in the metadata that the
// definition block below adds.
struct IGreeter : Object {
    BREVIX_CLASS(IGreeter)
};
// It does not derive from IGreeter in C++. The link between the two interfaces is made by
// AddInterface in its definition block.
struct ILoudGreeter : Object {
    BREVIX_CLASS(ILoudGreeter)
};
// The two methods return different numbers, so a call that lands on the wrong one shows. They are
// ordinary C++ members, virtual only through the flag given when they are registered.
struct BaseGreeter : Object {
    int32_t Greet() { return 1; }
    int32_t Shout() { return 2; }
    BREVIX_CLASS(BaseGreeter)
};
struct ChildGreeter : BaseGreeter {
    BREVIX_CLASS(ChildGreeter)
};
} // namespace objectmodeldispatch

BREVIX_DEFINE_INTERFACE(objectmodeldispatch::IGreeter, rtest::kImage, "Tests", "IGreeter") {
    d.AddAbstractMethod<int32_t()>("Greet");
}
BREVIX_DEFINE_INTERFACE(objectmodeldispatch::ILoudGreeter, rtest::kImage, "Tests", "ILoudGreeter") {
    d.AddInterface(objectmodeldispatch::IGreeter::StaticClass());
    d.AddAbstractMethod<int32_t()>("Shout");
}
BREVIX_DEFINE_CLASS(objectmodeldispatch::BaseGreeter, brevix::Object, rtest::kImage, "Tests", "BaseGreeter",
                    brevix::kTypePublic) {
    // Only ILoudGreeter is listed. IGreeter must be reached through it, although Greet below is
    // what implements its method.
    d.AddInterface(objectmodeldispatch::ILoudGreeter::StaticClass());
    d.AddMethod<&objectmodeldispatch::BaseGreeter::Greet>("Greet", brevix::kMethodPublic | brevix::kMethodVirtual);
    d.AddMethod<&objectmodeldispatch::BaseGreeter::Shout>("Shout", brevix::kMethodPublic | brevix::kMethodVirtual);
}
// The empty body is deliberate test data: with no interfaces or methods of its own, ChildGreeter
// has to get everything through BaseGreeter.
BREVIX_DEFINE_CLASS(objectmodeldispatch::ChildGreeter, objectmodeldispatch::BaseGreeter, rtest::kImage, "Tests",
                    "ChildGreeter", brevix::kTypePublic) {}

namespace objectmodeldispatch {
// The longest path runs from ChildGreeter to BaseGreeter, then ILoudGreeter, then IGreeter. The
// relation goes one way, hence the rows that swap a true pair and expect false.
TEST(ObjectModel, SubclassTestsReachInterfacesThroughParentsAndOtherInterfaces) {
    Class* child = ChildGreeter::StaticClass();
    struct Case {
        Class* klass;
        Class* base;
        bool expected;
    } cases[] = {
        {child, IGreeter::StaticClass(), true},
        {child, ILoudGreeter::StaticClass(), true},
        {child, BaseGreeter::StaticClass(), true},
        {child, Object::StaticClass(), true},
        {child, child, true},
        {child, rtest::Counter::StaticClass(), false},
        {child, IEnumerator::StaticClass(), false},
        {BaseGreeter::StaticClass(), child, false},
        {ILoudGreeter::StaticClass(), IGreeter::StaticClass(), true},
        {IGreeter::StaticClass(), ILoudGreeter::StaticClass(), false},
        {IGreeter::StaticClass(), IGreeter::StaticClass(), true},
        {rtest::LoudCounter::StaticClass(), IGreeter::StaticClass(), false},
    };
    // Asked twice: once as the classes come to be described, once with what they then know.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases)
            EXPECT_EQ(ClassIsSubclassOf(c.klass, c.base), c.expected)
                << c.klass->name << " of " << c.base->name << " round " << round;
}

TEST(ObjectModel, InterfaceDispatchFromManyThreadsFindsTheSameOverrides) {
    // Each thread resolves the two interface methods on a class none resolved before, so the
    // first resolutions race with the lock-free reads of the others.
    const Method* greet = ClassFindMethod(IGreeter::StaticClass(), "Greet");
    const Method* shout = ClassFindMethod(ILoudGreeter::StaticClass(), "Shout");
    ASSERT_NE(greet, nullptr);
    ASSERT_NE(shout, nullptr);
    Class* child = ChildGreeter::StaticClass();
    // The threads only count mismatches; the total is checked once, on the main thread.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                const Method* g = ClassVirtualMethod(child, greet);
                const Method* s = ClassVirtualMethod(child, shout);
                // ChildGreeter declares no methods, so the right answer belongs to BaseGreeter.
                // The name is checked as well, because a mix-up of Greet and Shout would still
                // give the right class.
                if (g == nullptr || g->klass != BaseGreeter::StaticClass() || g->name != "Greet") ++wrong;
                if (s == nullptr || s->klass != BaseGreeter::StaticClass() || s->name != "Shout") ++wrong;
            }
        });
    // All threads must be joined before the count is read and before the locals they capture by
    // reference go away.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
    auto* greeter = New<ChildGreeter>();
    // The call starts from the interface's abstract method, so 1 and 2 can only come from
    // BaseGreeter's bodies.
    EXPECT_EQ(CallVirtual<int32_t>(greeter, greet), 1);
    EXPECT_EQ(CallVirtual<int32_t>(greeter, shout), 2);
}

// One type object per class means type objects can be compared by pointer. A null class gives a
// null type object.
TEST(ObjectModel, ATypeObjectIsTheSameForEveryAsk) {
    SystemType* first = TypeOfClass(BaseGreeter::StaticClass());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TypeOfClass(BaseGreeter::StaticClass()), first);
    EXPECT_EQ(first->GetClass(), BaseGreeter::StaticClass());
    EXPECT_NE(TypeOfClass(ChildGreeter::StaticClass()), first);
    EXPECT_EQ(TypeOfClass(nullptr), nullptr);
}
} // namespace objectmodeldispatch
