// System.Collections.ArrayList through the non-generic list interface IList: its description,
// editing by interface dispatch, boxed elements and their enumeration.
#include <gtest/gtest.h>

#include "platform/script_runtime/Call.h"
#include "platform/script_runtime/corlib/Collections/ArrayList.h"
#include "tests/platform/script_runtime/CollectionsTestSupport.h"
#include "tests/platform/script_runtime/TestClasses.h"

namespace rtest {
using namespace brevix;

namespace {
// Looks the method up on the interface and not on the list's class, so a call through it works
// only if dispatch finds the list's own implementation. Overloads are told apart by the number of
// parameters.
const Method* ListMethod(const char* name, int32_t parameters) {
    return ClassFindMethod(IList::StaticClass(), name, parameters);
}
} // namespace

TEST(ArrayList, IsAnIListWhoseMembersDispatchToTheList) {
    Class* k = ArrayList::StaticClass();
    EXPECT_EQ(ClassTypeName(k), "System.Collections.ArrayList");
    for (Class* iface : {IList::StaticClass(), ICollection::StaticClass(), IEnumerable::StaticClass()})
        EXPECT_TRUE(ClassIsSubclassOf(k, iface)) << ClassTypeName(iface);
    EXPECT_FALSE(ClassIsSubclassOf(Hashtable::StaticClass(), IList::StaticClass()));
    EXPECT_FALSE(ClassIsSubclassOf(k, IDictionary::StaticClass()));

    // Created as script code would, then edited only through the interfaces.
    auto* list = New<ArrayList>();
    // New makes the object without running a constructor, so it is called separately, as a
    // script's creation would do.
    list->ctor();
    Object* self = list;
    // Add answers the index of the new element. A null is an element like any other and gets index
    // 2.
    EXPECT_EQ((CallVirtual<int32_t, Object*>(self, ListMethod("Add", 1), BoxValue(int32_t{7}))), 0);
    EXPECT_EQ((CallVirtual<int32_t, Object*>(self, ListMethod("Add", 1), NewStringUtf8("kart"))), 1);
    EXPECT_EQ((CallVirtual<int32_t, Object*>(self, ListMethod("Add", 1), nullptr)), 2);
    // Inserting at the front shifts the rest, so the list now reads 200, 7, "kart", null.
    CallVirtual<void, int32_t, Object*>(self, ListMethod("Insert", 2), 0, BoxValue(uint8_t{200}));
    EXPECT_EQ((CallVirtual<int32_t>(self, ClassFindMethod(ICollection::StaticClass(), "get_Count", 0))), 4);

    Object* first = CallVirtual<Object*, int32_t>(self, ListMethod("get_Item", 1), 0);
    ASSERT_NE(first, nullptr);
    // The byte keeps its own type in the box and is not widened to an int.
    EXPECT_EQ(first->klass, ClassOf<uint8_t>());
    EXPECT_EQ(*static_cast<uint8_t*>(Unbox(first)), 200);
    // Equal boxed values are found, the first of them removed.
    EXPECT_EQ((CallVirtual<int32_t, Object*>(self, ListMethod("IndexOf", 1), BoxValue(int32_t{7}))), 1);
    EXPECT_TRUE((CallVirtual<bool, Object*>(self, ListMethod("Contains", 1), nullptr)));
    CallVirtual<void, Object*>(self, ListMethod("Remove", 1), BoxValue(int32_t{7}));
    // There is no 8 in the list, and removing what is missing changes nothing and raises nothing.
    // Together with the 7 and then the 200 at index 0, two elements go and two stay.
    CallVirtual<void, Object*>(self, ListMethod("Remove", 1), BoxValue(int32_t{8}));
    CallVirtual<void, int32_t>(self, ListMethod("RemoveAt", 1), 0);
    EXPECT_EQ(list->get_Count(), 2);

    std::vector<std::string> seen;
    ForEachInEnumerable(self, [&](Object* item) { seen.push_back(item ? ToUtf8(ObjectToString(item)) : "<null>"); });
    EXPECT_EQ(seen, (std::vector<std::string>{"kart", "<null>"}));

    // Index 2 equals the count, the first position past the end.
    Raised outside = RaisedBy([&] { CallVirtual<Object*, int32_t>(self, ListMethod("get_Item", 1), 2); });
    EXPECT_EQ(outside.klass, ArgumentOutOfRangeException::StaticClass());
    CallVirtual<void>(self, ListMethod("Clear", 0));
    EXPECT_EQ(list->get_Count(), 0);
}

TEST(ArrayList, EnumerationNoticesAChange) {
    ArrayList* list = ArrayList::Create();
    list->Add(BoxValue(int32_t{1}));
    list->Add(BoxValue(int32_t{2}));
    // The callback adds during the first element, and the move to the second one notices. The
    // count of 3 shows that it ran once; without the check each pass would add another element and
    // the loop would not end.
    Raised changed = RaisedBy([&] { ForEachInEnumerable(list, [&](Object*) { list->Add(nullptr); }); });
    EXPECT_EQ(changed.klass, InvalidOperationException::StaticClass());
    EXPECT_EQ(list->get_Count(), 3);
}

} // namespace rtest
