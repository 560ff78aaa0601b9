// System.Collections.Generic.List`1: layout, editing, searching, sorting, enumeration
// and what the collector sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/script_runtime/corlib/Collections/List.h"
#include "tests/platform/script_runtime/CollectionsTestSupport.h"
#include "tests/platform/script_runtime/TestClasses.h"

namespace rtest {
using namespace brevix;

// Registers the class with the script runtime. Finalize is entered as a virtual method beside the
// id field; the collection test at the end reads the ids of finalized objects back through
// Tracked::Finalized().
BREVIX_DEFINE_CLASS(Tracked, Object, kImage, "Tests.Collections", "Tracked", kTypePublic) {
    d.AddField("id", &Tracked::id);
    d.AddMethod<&Tracked::Finalize>("Finalize", kMethodFamily | kMethodVirtual);
}

// Kept out of line so that the buffer gets a frame of its own instead of becoming part of the
// caller's.
[[gnu::noinline]] static void WipeStack() {
    volatile char buffer[64 * 1024];
    for (char& c : const_cast<char(&)[sizeof(buffer)]>(buffer)) c = 0;
}

// Runs the finalizers between collections, so that whatever one round's finalizers let go of can
// be found by the next round's Collect.
void CollectThoroughly() {
    WipeStack();
    for (int i = 0; i < 3; ++i) {
        Collect();
        RunPendingFinalizers();
    }
}

// Script methods that the tests bind delegates to.
struct ListProbe : Object {
    int32_t rank;
    static bool IsEven(int32_t v) { return v % 2 == 0; }
    // Compares instead of subtracting, so no pair of values can overflow. For a = 5 and b = 3, b <
    // a gives -1, which puts the 5 first.
    static int32_t Descending(int32_t a, int32_t b) { return b < a ? -1 : (a < b ? 1 : 0); }
    // Has no return statement, so it relies on RaiseInvalidOperation never coming back. The sort
    // test looks for this message in the inner exception.
    static int32_t Broken(int32_t, int32_t) { RaiseInvalidOperation("comparer broke"); }
    // Other must be a non-null ListProbe, since the cast checks nothing. The difference is a valid
    // order for the small ranks used here: 1 against 5 gives -4, so 1 sorts first.
    int32_t CompareTo(Object* other) { return rank - static_cast<ListProbe*>(other)->rank; }
    static ListProbe* Make(int32_t rank) {
        auto* p = New<ListProbe>();
        p->rank = rank;
        return p;
    }
    BREVIX_CLASS(ListProbe)
};

BREVIX_DEFINE_CLASS(ListProbe, Object, kImage, "Tests.Collections", "ListProbe", kTypePublic) {
    d.AddField("rank", &ListProbe::rank);
    // The names given here are the keys that Bind looks up, so renaming one means changing the
    // tests that bind it too.
    d.AddMethod<&ListProbe::IsEven>("IsEven", kMethodPublic, {"v"});
    d.AddMethod<&ListProbe::Descending>("Descending", kMethodPublic, {"a", "b"});
    d.AddMethod<&ListProbe::Broken>("Broken", kMethodPublic, {"a", "b"});
    // Takes a plain Object and is public and virtual. The default Sort of a list of probes depends
    // on this entry, as no comparison interface is declared here.
    d.AddMethod<&ListProbe::CompareTo>("CompareTo", kMethodPublic | kMethodVirtual, {"obj"});
}

namespace {

// Makes a delegate of type D over one of the static ListProbe methods; the target is null because
// they have no instance. D must match the signature of the named method, for example
// Predicate<int32_t> for IsEven.
template <class D>
D* Bind(const char* name) {
    return NewDelegate<D>(nullptr, ClassFindMethod(ListProbe::StaticClass(), name));
}

// Adds the values one by one, so the list passes through the ordinary growth steps: three values
// leave a capacity of 4, not 3.
List<int32_t>* ListOf(std::initializer_list<int32_t> values) {
    auto* list = List<int32_t>::Create();
    for (int32_t v : values) list->Add(v);
    return list;
}

// Copies the elements out as UTF-8 for comparison. A null element becomes "<null>", which keeps it
// distinct from an empty string.
std::vector<std::string> Texts(List<String*>* list) {
    std::vector<std::string> out;
    for (String* s : *list) out.push_back(s ? ToUtf8(s) : "<null>");
    return out;
}

} // namespace

TEST(List, DescribedWithTheFixedLayout) {
    // Registered at start-up: found by its arguments before any code here named it.
    Class* definition = List<int32_t>::StaticClass()->genericClass;
    // Going from the generic definition to List<bool> must give the very Class that the C++
    // template reports. Pointers are compared, so a second Class for the same argument would fail.
    Class* bools = MakeGenericType(definition, {ClassOf<bool>()});
    ASSERT_NE(bools, nullptr);
    EXPECT_EQ(bools, List<bool>::StaticClass());
    for (Class* argument : {ClassOf<int32_t>(), ClassOf<float>(), String::StaticClass(), Object::StaticClass()})
        EXPECT_NE(MakeGenericType(definition, {argument}), nullptr) << ClassTypeName(argument);

    Class* k = List<String*>::StaticClass();
    EXPECT_EQ(ClassTypeName(k), "System.Collections.Generic.List`1<System.String>");
    EXPECT_EQ(k->image, CorlibImage());
    const std::vector<Field*>& fields = ClassFields(k);
    // Stops the test on a mismatch, because the lines below index the fields by position. The
    // constant counts as a field and comes first.
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[0]->name, "DefaultCapacity");
    EXPECT_TRUE(fields[0]->hasConstant);
    EXPECT_EQ(fields[0]->constantValue, 4);
    EXPECT_EQ(fields[1]->name, "_items");
    // The offsets are fixed: the 8-byte array reference at 16 ends where _size begins, at 24. A
    // field added or moved ahead of them would break this.
    EXPECT_EQ(fields[1]->offset, 16);
    // The buffer is typed by the list's own argument, a String array here and not an Object array.
    EXPECT_EQ(fields[1]->type->klass, ArrayClassOf(String::StaticClass()));
    EXPECT_EQ(fields[2]->name, "_size");
    EXPECT_EQ(fields[2]->offset, 24);
    EXPECT_EQ(fields[3]->name, "_version");

    EXPECT_TRUE(ClassIsSubclassOf(k, IEnumerable::StaticClass()));
    EXPECT_NE(ClassFindMethod(k, ".ctor", 0), nullptr);
    EXPECT_NE(ClassFindMethod(k, ".ctor", 1), nullptr);
    // Parameter types must have the type argument filled in: Add takes a String, and RemoveAll a
    // Predicate of String.
    EXPECT_EQ(ClassFindMethod(k, "Add", 1)->parameters[0].type->klass, String::StaticClass());
    EXPECT_EQ(ClassFindMethod(k, "RemoveAll", 1)->parameters[0].type->klass, Predicate<String*>::StaticClass());
    // Looks up by name alone, so this shows that a method of each name exists, not which overloads
    // do.
    for (const char* name : {"get_Count", "get_Capacity", "set_Capacity", "get_Item", "set_Item", "AddRange", "Insert",
                             "Remove", "RemoveAt", "RemoveRange", "Clear", "Contains", "IndexOf", "Find", "FindIndex",
                             "FindAll", "Exists", "Sort", "Reverse", "ToArray", "GetRange", "GetEnumerator"})
        EXPECT_NE(ClassFindMethod(k, name), nullptr) << name;
}

TEST(List, GrowsInsertsAndRemoves) {
    auto* list = List<int32_t>::Create();
    EXPECT_EQ(list->get_Capacity(), 0);
    for (int32_t v = 1; v <= 5; ++v) {
        list->Add(v);
        // Nothing is allocated until the first Add, which makes room for 4, the DefaultCapacity
        // constant. The fifth Add doubles that to 8.
        EXPECT_EQ(list->get_Capacity(), v <= 4 ? 4 : 8);
    }
    // Covers the front, the end and the middle. Inserting at 6 when the count is 6 is legal and
    // appends; 42 then lands before the 3 and fills the eighth and last slot.
    list->Insert(0, 0);
    list->Insert(6, 6);
    list->Insert(3, 42);
    EXPECT_EQ(Items(list), (std::vector<int32_t>{0, 1, 2, 42, 3, 4, 5, 6}));
    EXPECT_TRUE(list->Remove(42));
    EXPECT_FALSE(list->Remove(42));
    // With 42 gone the list is 0 to 6. RemoveAt(0) leaves 1 to 6, and RemoveRange takes a start
    // and a count, so (1, 2) drops the 2 and the 3.
    list->RemoveAt(0);
    list->RemoveRange(1, 2);
    EXPECT_EQ(Items(list), (std::vector<int32_t>{1, 4, 5, 6}));
    list->set_Item(0, 9);
    EXPECT_EQ(list->get_Item(0), 9);
    EXPECT_TRUE(list->Contains(5));
    EXPECT_EQ(list->IndexOf(6), 3);
    EXPECT_EQ(list->IndexOf(7), -1);
    list->Reverse();
    EXPECT_EQ(Items(list), (std::vector<int32_t>{6, 5, 4, 9}));
    EXPECT_EQ(Items(list->GetRange(1, 2)), (std::vector<int32_t>{5, 4}));
    Array<int32_t>* array = list->ToArray();
    EXPECT_EQ(std::vector<int32_t>(array->begin(), array->end()), (std::vector<int32_t>{6, 5, 4, 9}));
    // Four is exactly the count, the smallest capacity accepted. The elements must survive the
    // move to the smaller buffer.
    list->set_Capacity(4);
    EXPECT_EQ(list->get_Capacity(), 4);
    EXPECT_EQ(Items(list), (std::vector<int32_t>{6, 5, 4, 9}));

    // Removed slots are cleared so that the collector does not keep what they held.
    auto* strings = List<String*>::Create();
    strings->Add(NewStringUtf8("a"));
    strings->Add(NewStringUtf8("b"));
    strings->RemoveAt(0);
    // RemoveAt(0) moves "b" down to slot 0. The buffer is read directly because get_Item(1) would
    // be out of range now.
    EXPECT_EQ((*strings->_items)[1], nullptr);
    strings->Clear();
    EXPECT_EQ(strings->get_Count(), 0);
    EXPECT_EQ((*strings->_items)[0], nullptr);

    // AddRange from an array, from another list and from the list itself.
    auto* grown = ListOf({1, 2});
    auto* extra = NewArray<int32_t>(2);
    (*extra)[0] = 3;
    (*extra)[1] = 4;
    grown->AddRange(extra);
    grown->AddRange(ListOf({5}));
    // The source grows while it is being appended, so the number of elements to copy has to be
    // settled first: five are added to the five already there.
    grown->AddRange(grown);
    EXPECT_EQ(Items(grown), (std::vector<int32_t>{1, 2, 3, 4, 5, 1, 2, 3, 4, 5}));
    // Takes the route through IEnumerable instead of the typed array overload; the two elements
    // bring the count from 10 to 12.
    grown->AddRange(reinterpret_cast<IEnumerable*>(extra)); // as script code passes an array
    EXPECT_EQ(grown->get_Count(), 12);
}

TEST(List, BadArgumentsRaiseArgumentErrors) {
    auto* list = ListOf({1, 2, 3});
    Class* outOfRange = ArgumentOutOfRangeException::StaticClass();
    // One failing call with the exception class and parameter name it must raise. An empty
    // paramName means that the exception names no parameter.
    struct Case {
        const char* what;
        std::function<void()> call;
        Class* klass;
        const char* paramName;
    };
    // All the list calls share one list of three elements. Insert accepts index 3 but not 4,
    // whereas get, set and RemoveAt already reject 3. RemoveRange(2, 2) has two plausible
    // arguments that together pass the end, 2 + 2 > 3, hence the plain ArgumentException. The
    // casts on nullptr pick the overload.
    const Case cases[] = {
        {"get -1", [&] { list->get_Item(-1); }, outOfRange, "index"},
        {"get count", [&] { list->get_Item(3); }, outOfRange, "index"},
        {"set count", [&] { list->set_Item(3, 0); }, outOfRange, "index"},
        {"insert past end", [&] { list->Insert(4, 0); }, outOfRange, "index"},
        {"remove at count", [&] { list->RemoveAt(3); }, outOfRange, "index"},
        {"remove range negative", [&] { list->RemoveRange(-1, 1); }, outOfRange, "index"},
        {"remove range too long", [&] { list->RemoveRange(2, 2); }, ArgumentException::StaticClass(), ""},
        {"range negative count", [&] { list->GetRange(0, -1); }, outOfRange, "count"},
        {"capacity below count", [&] { list->set_Capacity(2); }, outOfRange, "value"},
        {"negative capacity", [&] { List<int32_t>::Create(-1); }, outOfRange, "capacity"},
        {"null predicate", [&] { list->Find(static_cast<Predicate<int32_t>*>(nullptr)); },
         ArgumentNullException::StaticClass(), "match"},
        {"null comparison", [&] { list->Sort(static_cast<Comparison<int32_t>*>(nullptr)); },
         ArgumentNullException::StaticClass(), "comparison"},
        {"null collection", [&] { list->AddRange(static_cast<IEnumerable*>(nullptr)); },
         ArgumentNullException::StaticClass(), "collection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Raised r = RaisedBy(c.call);
        EXPECT_EQ(r.klass, c.klass);
        EXPECT_EQ(r.paramName, c.paramName);
    }
    EXPECT_EQ(RaisedBy([&] { list->get_Item(5); }).message,
              "Index was out of range. Must be non-negative and less than the size of the collection.");
    // A rejected call must leave the list untouched, so arguments have to be checked before
    // anything is moved.
    EXPECT_EQ(Items(list), (std::vector<int32_t>{1, 2, 3}));
}

TEST(List, SearchesWithDelegatesAndCallables) {
    auto* list = ListOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    auto* even = Bind<Predicate<int32_t>>("IsEven");
    // Find returns the element and FindIndex its position, so the first even number gives 2 and 1.
    EXPECT_EQ(list->Find(even), 2);
    EXPECT_EQ(list->FindIndex(even), 1);
    EXPECT_EQ(Items(list->FindAll(even)), (std::vector<int32_t>{2, 4, 6, 8, 10}));
    EXPECT_TRUE(list->Exists(even));
    // Zero is not in the list, so it can only be the default value. Exists is what tells a missing
    // match from a found zero.
    EXPECT_EQ(list->Find([](int32_t v) { return v > 100; }), 0); // default when none matches
    EXPECT_FALSE(list->Exists([](int32_t v) { return v > 100; }));
    EXPECT_EQ(list->RemoveAll(even), 5);
    EXPECT_EQ(Items(list), (std::vector<int32_t>{1, 3, 5, 7, 9}));
    EXPECT_EQ(list->RemoveAll([](int32_t v) { return v == 1 || v == 9; }), 2);
    EXPECT_EQ(Items(list), (std::vector<int32_t>{3, 5, 7}));
    EXPECT_EQ((*list->_items)[3], 0); // the vacated tail is cleared

    // A predicate that empties the list while it runs does not take the list out of range.
    auto* shrinking = ListOf({1, 2, 3, 4});
    // Clear runs at the second element. RemoveAll must not write back the count it started with,
    // or the list would come out with four elements again.
    EXPECT_EQ(shrinking->RemoveAll([&](int32_t v) {
        if (v == 2) shrinking->Clear();
        return false;
    }), 0);
    EXPECT_EQ(shrinking->get_Count(), 0);

    // Strings compare by text, not identity; null is a value like any other.
    auto* names = List<String*>::Create();
    names->Add(NewStringUtf8("kart"));
    names->Add(nullptr);
    names->Add(NewStringUtf8("track"));
    // Each lookup builds a new string object, so a comparison of references would miss it.
    EXPECT_TRUE(names->Contains(NewStringUtf8("track")));
    EXPECT_EQ(names->IndexOf(nullptr), 1);
    EXPECT_FALSE(names->Contains(NewStringUtf8("Kart")));
    EXPECT_TRUE(names->Remove(NewStringUtf8("kart")));
    EXPECT_EQ(Texts(names), (std::vector<std::string>{"<null>", "track"}));
}

TEST(List, SortsByDefaultOrderAndComparison) {
    // Enough elements to leave the insertion sort, with many duplicates.
    auto* numbers = List<int32_t>::Create();
    std::vector<int32_t> expected;
    uint32_t seed = 12345;
    for (int i = 0; i < 500; ++i) {
        seed = seed * 1103515245u + 12345u;
        // The shifted seed is 0 to 65535, so the remainder is 0 to 96 and v runs from -48 to 48.
        // With 500 draws from 97 values, duplicates are certain. The fixed seed repeats the same
        // data on each run.
        int32_t v = static_cast<int32_t>(seed >> 16) % 97 - 48;
        numbers->Add(v);
        expected.push_back(v);
    }
    numbers->Sort();
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Items(numbers), expected);
    numbers->Sort(Bind<Comparison<int32_t>>("Descending"));
    // Reversing the ascending result is a fair reference even though the sort may not be stable,
    // as equal integers cannot be told apart.
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(Items(numbers), expected);

    auto* doubles = List<double>::Create();
    // NaN is neither less than, greater than nor equal to any number, so the default order needs a
    // rule of its own for it.
    for (double v : {3.0, std::nan(""), -1.0, 2.0}) doubles->Add(v);
    doubles->Sort();
    EXPECT_TRUE(std::isnan(doubles->get_Item(0))); // NaN first
    EXPECT_EQ(doubles->get_Item(1), -1.0);
    EXPECT_EQ(doubles->get_Item(3), 3.0);

    auto* strings = List<String*>::Create();
    // The element type is spelled out because it cannot be deduced from string literals mixed with
    // nullptr.
    for (const char* s : std::initializer_list<const char*>{"b", "B", nullptr, "ab", "a"}) strings->Add(s ? NewStringUtf8(s) : nullptr);
    strings->Sort();
    // Null sorts first, then by character code: "B" (66) comes before "a" (97), and "a" before the
    // longer "ab".
    EXPECT_EQ(Texts(strings), (std::vector<std::string>{"<null>", "B", "a", "ab", "b"})); // ordinal

    // Objects through CompareTo(object); boxed numbers by value.
    auto* probes = List<Object*>::Create();
    for (int32_t rank : {5, 1, 4, 2, 3}) probes->Add(ListProbe::Make(rank));
    probes->Sort();
    std::vector<int32_t> ranks;
    for (Object* o : *probes) ranks.push_back(static_cast<ListProbe*>(o)->rank);
    EXPECT_EQ(ranks, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    auto* boxed = List<Object*>::Create();
    for (int32_t v : {30, -2, 7}) boxed->Add(BoxValue(v));
    boxed->Sort();
    EXPECT_EQ(*static_cast<int32_t*>(Unbox(boxed->get_Item(0))), -2);
    EXPECT_EQ(*static_cast<int32_t*>(Unbox(boxed->get_Item(2))), 30);
}

TEST(List, SortSurvivesBadComparers) {
    auto* list = List<int32_t>::Create();
    for (int32_t i = 0; i < 1000; ++i) list->Add(i % 37);
    std::vector<int32_t> before = Items(list);
    uint32_t noise = 7;
    list->Sort([&](int32_t, int32_t) {
        noise = noise * 1664525u + 1013904223u;
        // The top two bits give 0 to 3, so the result is -1 to 2 and has nothing to do with the
        // arguments. The sort must still end and stay inside the buffer.
        return static_cast<int32_t>(noise >> 30) - 1; // -1, 0, 1 or 2 at random
    });
    std::vector<int32_t> after = Items(list);
    // The final order is arbitrary, so both copies are sorted and only the contents are compared.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before); // reordered, nothing lost or duplicated

    // What the comparer raises does not come out bare: Sort wraps it in an exception with a fixed
    // message and keeps the original as inner.
    Raised thrown = RaisedBy([&] { list->Sort(Bind<Comparison<int32_t>>("Broken")); });
    EXPECT_EQ(thrown.klass, InvalidOperationException::StaticClass());
    EXPECT_EQ(thrown.message, "Failed to compare two elements in the array.");
    ASSERT_NE(thrown.inner, nullptr);
    EXPECT_EQ(ToUtf8(thrown.inner->_message), "comparer broke");

    auto* plain = List<Object*>::Create();
    // Two elements give the sort a pair to compare. Plain objects have no order, which is reported
    // as an ArgumentException inside the same wrapper.
    plain->Add(New<Object>());
    plain->Add(New<Object>());
    Raised incomparable = RaisedBy([&] { plain->Sort(); });
    EXPECT_EQ(incomparable.klass, InvalidOperationException::StaticClass());
    ASSERT_NE(incomparable.inner, nullptr);
    EXPECT_EQ(incomparable.inner->klass, ArgumentException::StaticClass());
}

TEST(List, EnumerationNoticesChanges) {
    auto* list = ListOf({1, 2, 3});
    Object* e = list->GetEnumerator();
    int32_t sum = 0;
    while (EnumeratorMoveNext(e)) sum += *static_cast<int32_t*>(Unbox(EnumeratorCurrent(e)));
    EXPECT_EQ(sum, 6);

    const std::string modified = "Collection was modified; enumeration operation may not execute.";
    // The enumerator is tied to the state of the list when it is created, not when it is first
    // moved.
    Object* early = list->GetEnumerator();
    list->Add(4); // before the first MoveNext
    EXPECT_EQ(RaisedBy([&] { EnumeratorMoveNext(early); }).message, modified);

    Object* midway = list->GetEnumerator();
    EXPECT_TRUE(EnumeratorMoveNext(midway));
    // Replacing an element counts as a change although the count stays the same.
    list->set_Item(0, 10);
    Raised r = RaisedBy([&] { EnumeratorMoveNext(midway); });
    EXPECT_EQ(r.klass, InvalidOperationException::StaticClass());
    EXPECT_EQ(r.message, modified);

    // A change in the last step is noticed too.
    Object* last = list->GetEnumerator();
    // Four moves use up the four elements. The fifth would normally return false, but the removal
    // has to be reported instead.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(EnumeratorMoveNext(last));
    list->RemoveAt(0);
    EXPECT_EQ(RaisedBy([&] { EnumeratorMoveNext(last); }).message, modified);

    // The C++ range loop is held to the same rule. The list now starts with 2, so the Add happens
    // at once and the next step raises.
    EXPECT_EQ(RaisedBy([&] {
        for (int32_t v : *list)
            if (v == 2) list->Add(5);
    }).message, modified);

    // AddRange through the script interface, from another collection's enumerator.
    auto* target = List<int32_t>::Create();
    target->AddRange(reinterpret_cast<IEnumerable*>(ListOf({7, 8})));
    EXPECT_EQ(Items(target), (std::vector<int32_t>{7, 8}));
    auto* objects = List<Object*>::Create();
    objects->Add(NewStringUtf8("x"));
    auto* ints = List<int32_t>::Create();
    // A string cannot be unboxed to an int32, so the mismatch shows up as a failed cast while
    // elements are being copied.
    EXPECT_EQ(RaisedBy([&] { ints->AddRange(reinterpret_cast<IEnumerable*>(objects)); }).klass,
              InvalidCastException::StaticClass());
}

TEST(List, ScriptCallsThroughMetadata) {
    Class* k = List<int32_t>::StaticClass();
    Object* list = NewObject(k);
    Object* exception = nullptr;
    // NewObject is followed by an explicit constructor call, as allocation and construction are
    // separate steps when going through metadata.
    Invoke(ClassFindMethod(k, ".ctor", 0), list, nullptr, &exception);
    ASSERT_EQ(exception, nullptr);
    for (int32_t v : {4, 5}) {
        // Invoke takes an array of pointers to the arguments, so an int32 is passed by the address
        // of the local.
        void* args[] = {&v};
        Invoke(ClassFindMethod(k, "Add", 1), list, args, &exception);
    }
    Object* count = Invoke(ClassFindMethod(k, "get_Count", 0), list, nullptr, &exception);
    EXPECT_EQ(*static_cast<int32_t*>(Unbox(count)), 2);
    // Index 2 equals the count, one past the last element. The error comes back through the
    // exception pointer with a null result, not as a C++ throw.
    int32_t index = 2;
    void* args[] = {&index};
    EXPECT_EQ(Invoke(ClassFindMethod(k, "get_Item", 1), list, args, &exception), nullptr);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(exception->klass, ArgumentOutOfRangeException::StaticClass());

    // Through IEnumerable, as the bridge enumerates any collection.
    Object* e = GetEnumerator(list);
    ASSERT_TRUE(EnumeratorMoveNext(e));
    EXPECT_EQ(*static_cast<int32_t*>(Unbox(EnumeratorCurrent(e))), 4);
}

namespace {
// Fills a list with tracked objects and strings, and hands back a handle to it (or
// nothing), so that no pointer to the list or its elements stays in the test's frame.
[[gnu::noinline]] uint32_t FillTracked(int32_t firstId, int32_t count, bool keep) {
    auto* list = List<Object*>::Create();
    for (int32_t i = 0; i < count; ++i) {
        // Each step adds an object and then a string, so element 2 * i is the object and 2 * i + 1
        // its id as text.
        list->Add(Tracked::Make(firstId + i));
        list->Add(NewStringUtf8(std::to_string(firstId + i)));
    }
    // The handle is the one thing that keeps the list reachable after the return; 0 stands for no
    // handle.
    return keep ? GCHandleNew(list) : 0;
}
} // namespace

TEST(List, KeepsItsElementsAliveAcrossCollections) {
    uint32_t handle = FillTracked(1000, 200, true);
    // Between and after the collections, lists like it that nothing holds: memory the collector
    // took back from the held list would be handed out to these and written over.
    for (int32_t garbage : {5000, 6000}) {
        // The garbage uses ids from 5000 and 6000, outside the range checked below, so its own
        // finalization is not mistaken for a loss. Filling after each collection, including the
        // last, gives freed memory a chance to be reused before the list is read.
        CollectThoroughly();
        FillTracked(garbage, 200, false);
    }
    for (int32_t id : Tracked::Finalized())
        EXPECT_FALSE(id >= 1000 && id < 1200) << "held by the list, yet finalized: " << id;
    auto* list = static_cast<List<Object*>*>(GCHandleTarget(handle));
    ASSERT_EQ(list->get_Count(), 400);
    for (int32_t i = 0; i < 200; ++i) {
        // Checks contents as well as the count, since reused memory could leave the count right
        // and the elements wrong.
        EXPECT_EQ(static_cast<Tracked*>(list->get_Item(2 * i))->id, 1000 + i);
        EXPECT_EQ(ToUtf8(static_cast<String*>(list->get_Item(2 * i + 1))), std::to_string(1000 + i));
    }
    // Released only after the last read, as the list is held by nothing else on purpose.
    GCHandleFree(handle);
}

} // namespace rtest
