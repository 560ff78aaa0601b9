// The small classes around assets and coroutines: yield instructions, handles of native
// objects that compare by address, and the menu attributes of component classes.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/script_runtime/corlib/AttributeUsage.h"
#include "platform/script_runtime/corlib/Core.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Coroutine.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/TrackedReference.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

namespace smallclasstest
{
using namespace OrmelEngine;

namespace
{
// Sets m_Ptr directly and runs no constructor. The addresses passed in are made-up numbers with no
// object behind them, so a test may compare or hash these handles but must not read through the
// pointer.
TrackedReference* Handle(uintptr_t address)
{
    auto* handle = brevix::New<TrackedReference>();
    handle->m_Ptr = reinterpret_cast<void*>(address);
    return handle;
}

// Builds the attribute object from its recorded class and arguments. The cast is unchecked, so T
// has to be the class named in the record.
template <class T>
T* Attribute(const brevix::CustomAttribute& recorded)
{
    return static_cast<T*>(brevix::InstantiateAttribute(recorded));
}
} // namespace

TEST(YieldInstructions, WaitForSecondsKeepsItsSecondsEvenNegativeOnes)
{
    // A negative wait has to come back as given, neither clamped to zero nor refused. The value is
    // only stored, so exact float comparison holds.
    for (float seconds : {-1.0f, 0.0f, 2.5f})
    {
        auto* wait = brevix::New<WaitForSeconds>();
        wait->ctor(seconds);
        EXPECT_EQ(wait->m_Seconds, seconds);
    }
}

TEST(TrackedReferences, HandlesCompareByTheirAddressAndAZeroAddressIsNull)
{
    TrackedReference* a = Handle(0x1234);
    // A second object with the same address as the first, so equality here can't come from
    // comparing the objects themselves.
    TrackedReference* same = Handle(0x1234);
    TrackedReference* other = Handle(0x5678);
    // A real object whose address is zero. It has to behave like nullptr on either side of the
    // operators and in the conversion to bool.
    TrackedReference* empty = Handle(0);
    EXPECT_TRUE(TrackedReference::op_Equality(a, same));
    EXPECT_FALSE(TrackedReference::op_Equality(a, other));
    EXPECT_TRUE(TrackedReference::op_Inequality(a, other));
    EXPECT_TRUE(TrackedReference::op_Equality(nullptr, nullptr));
    EXPECT_TRUE(TrackedReference::op_Equality(empty, nullptr));
    EXPECT_TRUE(TrackedReference::op_Equality(nullptr, empty));
    EXPECT_FALSE(TrackedReference::op_Equality(a, nullptr));
    EXPECT_FALSE(TrackedReference::op_Implicit(empty));
    EXPECT_FALSE(TrackedReference::op_Implicit(nullptr));
    EXPECT_TRUE(TrackedReference::op_Implicit(a));

    // Through the virtual Equals: an object of another class is null to it.
    EXPECT_TRUE(brevix::ObjectEquals(a, same));
    EXPECT_FALSE(brevix::ObjectEquals(a, brevix::NewStringUtf8("x")));
    // The string counts as null, and so does a zero address, so the two are equal. The handle at
    // 0x1234 above is not null and differs from the same kind of string.
    EXPECT_TRUE(brevix::ObjectEquals(empty, brevix::NewStringUtf8("x")));
    EXPECT_FALSE(brevix::ObjectEquals(a, nullptr));
    EXPECT_TRUE(brevix::ObjectEquals(empty, nullptr));

    // The hash is the address cut to 32 bits.
    EXPECT_EQ(brevix::ObjectGetHashCode(a), 0x1234);
    // The upper half 0x7fff is dropped and 0x00000005 remains.
    EXPECT_EQ(brevix::ObjectGetHashCode(Handle(0x7fff00000005u)), 5);
    // All 32 low bits are set, which reads as -1 because the hash is signed.
    EXPECT_EQ(brevix::ObjectGetHashCode(Handle(0xffffffffu)), -1);
}

TEST(ComponentMenus, AddComponentMenuOrdersZeroUnlessGivenAndContextMenuKeepsItsItem)
{
    auto* menu = Attribute<AddComponentMenu>({AddComponentMenu::StaticClass(), {"Karts/Wheel"}, {}, {}, {}});
    EXPECT_EQ(brevix::ToUtf8(menu->m_AddComponentMenu), "Karts/Wheel");
    EXPECT_EQ(menu->m_Ordering, 0);
    // The list after the menu path carries the order. Left empty, as in the record above, it gives
    // 0; here it gives -4, so negative orders are kept.
    auto* ordered = Attribute<AddComponentMenu>({AddComponentMenu::StaticClass(), {"Karts/Seat"}, {-4}, {}, {}});
    EXPECT_EQ(ordered->m_Ordering, -4);
    auto* item = Attribute<ContextMenu>({ContextMenu::StaticClass(), {"Reset Wheel"}, {}, {}, {}});
    EXPECT_EQ(brevix::ToUtf8(item->m_ItemName), "Reset Wheel");

    auto* former = static_cast<Serialization::FormerlySerializedAsAttribute*>(
        brevix::InstantiateAttribute(Serialization::FormerlySerializedAs("m_Listeners")));
    EXPECT_EQ(brevix::ToUtf8(former->get_oldName()), "m_Listeners");
    brevix::AttributeUsage usage = brevix::AttributeUsageOf(Serialization::FormerlySerializedAsAttribute::StaticClass());
    EXPECT_EQ(usage.validOn, 256);
    EXPECT_TRUE(usage.allowMultiple);
    EXPECT_FALSE(usage.inherited);
}
} // namespace smallclasstest
