// The UI behaviour base on real script behaviours, the object pools (a plain pool and the list
// pools) and the indexed set, and the property-setting rule.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "scriptapi/ui/IndexedSet.h"
#include "scriptapi/ui/ObjectPool.h"
#include "scriptapi/ui/SetPropertyUtility.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Runtime/Brevix/ObjectTestScene.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"
#include "tests/scriptapi/ui/UITestClasses.h"

namespace
{
using OrmelEngine::Color;
using OrmelEngine::UI::ColorBlock;
using OrmelEngine::UI::SetPropertyUtility;
using uitest::ElementBehaviour;

// The test framework builds a new fixture for each test, so every test starts with its own scene
// and no object made in one is seen by another.
class UIBehaviours : public ::testing::Test
{
protected:
    // Creates the native object with an ElementBehaviour on it, then goes from the native
    // behaviour to its script object. The cast is unchecked and holds only because that same class
    // was passed on creation.
    ElementBehaviour* Make(const char* name, Ormel::GameObject* parent = nullptr, bool active = true)
    {
        Ormel::GameObject* gameObject = m_Scene.NewGameObject(name, ElementBehaviour::StaticClass(), active, parent);
        return static_cast<ElementBehaviour*>(ScriptObjectFor(bridgetest::ObjectTestScene::BehaviourOf(gameObject)));
    }

    bridgetest::ObjectTestScene m_Scene;
};
} // namespace

TEST_F(UIBehaviours, ActiveNeedsTheFlagAndAnActiveHierarchyAndDestroyedFollowsTheNativeObject)
{
    ElementBehaviour* alone = Make("alone");
    EXPECT_TRUE(alone->CallIsActive());
    alone->set_enabled(false);
    EXPECT_FALSE(alone->CallIsActive());

    // Only the parent is inactive here. The child keeps its own active flag and stays enabled, so
    // the hierarchy alone can turn the answer to false.
    Ormel::GameObject* parent = m_Scene.NewGameObject("parent", nullptr, false);
    ElementBehaviour* below = Make("below", parent);
    // Without this precondition the next check could pass just because the behaviour was disabled.
    ASSERT_TRUE(below->get_enabled());
    EXPECT_FALSE(below->CallIsActive());

    // Destroyed while the script reference is still held.
    EXPECT_FALSE(alone->IsDestroyed());
    OrmelEngine::Object::DestroyImmediate(alone);
    EXPECT_TRUE(alone->IsDestroyed());
}

TEST(ObjectPools, ThePoolLendsTheLastReturnedFirstAndRefusesADoubleRelease)
{
    using Pool = OrmelEngine::UI::ObjectPool<brevix::List<int32_t>*>;
    Pool* pool = Pool::Create(nullptr, nullptr);
    brevix::List<int32_t>* first = pool->Get();
    brevix::List<int32_t>* second = pool->Get();
    EXPECT_NE(first, second);
    // Everything made is either lent or waiting: 2 = 2 + 0 here, and with both given back the
    // split is 0 + 2.
    EXPECT_EQ(pool->get_countAll(), 2);
    EXPECT_EQ(pool->get_countActive(), 2);
    EXPECT_EQ(pool->get_countInactive(), 0);
    pool->Release(first);
    pool->Release(second);
    EXPECT_EQ(pool->get_countInactive(), 2);
    EXPECT_EQ(pool->get_countActive(), 0);
    // Released as first, then second, so second lies on top and comes out. First stays inside for
    // the steps below.
    EXPECT_EQ(pool->Get(), second);

    // The one on top given back again: reported, and not stored twice.
    LogRecorder log;
    // First is still waiting, so this release brings the count to 2. The next one finds second
    // already on top and must leave the count at 2, not 3.
    pool->Release(second);
    pool->Release(second);
    EXPECT_EQ(log.CountContaining(OrmelEngine::UI::kDoubleRelease), 1) << log.Texts();
    EXPECT_EQ(pool->get_countInactive(), 2);
    // Draining the pool proves the content and not just the count: a list stored twice would come
    // out again here in place of first.
    EXPECT_EQ(pool->Get(), second);
    EXPECT_EQ(pool->Get(), first);
}

TEST_F(UIBehaviours, TheComponentListPoolEmptiesWhatComesBack)
{
    brevix::List<OrmelEngine::Component*>* list = OrmelEngine::UI::ComponentListPool::Get();
    for (const char* name : {"a", "b", "c"})
        list->Add(Make(name));
    OrmelEngine::UI::ComponentListPool::Release(list);
    // The list is read through the old pointer straight after the release, which shows that it is
    // emptied on the way in and not at the next Get.
    EXPECT_EQ(list->get_Count(), 0);
    EXPECT_EQ(OrmelEngine::UI::ComponentListPool::Get(), list);
    // The pool is reached through static calls and outlives this test, so the list is given back.
    OrmelEngine::UI::ComponentListPool::Release(list);

    brevix::List<OrmelEngine::Canvas*>* canvases = OrmelEngine::UI::CanvasListPool::Get();
    // A null entry is enough, since only the count is checked afterwards.
    canvases->Add(nullptr);
    OrmelEngine::UI::CanvasListPool::Release(canvases);
    EXPECT_EQ(canvases->get_Count(), 0);
}

namespace
{
using Set = OrmelEngine::UI::Collections::IndexedSet<int32_t>;

// Adds in the order given, so an element's index is its position in the braces as long as the
// values are distinct.
Set* SetOf(std::initializer_list<int32_t> elements)
{
    Set* set = Set::Create();
    for (int32_t element : elements)
        set->Add(element);
    return set;
}

// Reads by index, because the set raises on GetEnumerator. Each element is also looked up again,
// so every caller checks both directions after its change.
std::vector<int32_t> Elements(Set* set)
{
    std::vector<int32_t> elements;
    for (int32_t i = 0; i < set->get_Count(); ++i)
    {
        elements.push_back(set->get_Item(i));
        EXPECT_EQ(set->IndexOf(set->get_Item(i)), i) << "the map agrees with the list";
    }
    return elements;
}
} // namespace

TEST(IndexedSets, RemovalsMoveTheLastElementIntoTheHole)
{
    Set* set = SetOf({1, 2, 3, 4});
    // 2 sits at index 1; the last element, 4, takes that place and the order becomes 1, 4, 3.
    EXPECT_TRUE(set->Remove(2));
    EXPECT_EQ(Elements(set), (std::vector<int32_t>{1, 4, 3}));
    EXPECT_TRUE(set->Remove(4));
    EXPECT_EQ(Elements(set), (std::vector<int32_t>{1, 3}));
    EXPECT_FALSE(set->Remove(7));
    EXPECT_EQ(set->IndexOf(7), -1);

    // A present element added again stays where it is.
    set->Add(1);
    EXPECT_EQ(Elements(set), (std::vector<int32_t>{1, 3}));

    Set* matched = SetOf({1, 2, 3, 4});
    // Removing 1 brings 4 to index 0, giving 4, 2, 3. Index 0 has to be tested again, since 4
    // matches too; 3 then fills it and 3, 2 remain. Stepping on after the first removal would
    // leave 4 behind.
    matched->RemoveAll([](int32_t element) { return element == 1 || element == 4; });
    EXPECT_EQ(Elements(matched), (std::vector<int32_t>{3, 2}));

    Set* sorted = SetOf({3, 1, 4, 2});
    // The comparison gives descending order. Sorting moves elements, so their stored indices have
    // to follow, which Elements checks.
    sorted->Sort([](int32_t a, int32_t b) { return b - a; });
    EXPECT_EQ(Elements(sorted), (std::vector<int32_t>{4, 3, 2, 1}));
}

TEST(IndexedSets, TheIndexerReplacesAndRefusesADuplicateInsertionAndEnumerationAreNotOffered)
{
    Set* set = SetOf({1, 2, 3});
    set->set_Item(1, 9);
    EXPECT_TRUE(set->Contains(9));
    EXPECT_FALSE(set->Contains(2));
    EXPECT_EQ(set->IndexOf(9), 1);
    // Writing what another index holds would keep it twice.
    EXPECT_EQ(coretest::RaisedBy([&] { set->set_Item(0, 3); }).rfind("ArgumentException", 0), 0u);
    // The refused write must leave no trace: 1 is still at index 0 and can still be found there.
    EXPECT_EQ(Elements(set), (std::vector<int32_t>{1, 9, 3}));
    // Index 2 already holds 3, so writing it there is no duplicate and is accepted.
    set->set_Item(2, 3);
    EXPECT_EQ(Elements(set), (std::vector<int32_t>{1, 9, 3}));

    // RaisedBy yields the exception's type and message as text. This case compares all of it; the
    // rfind checks with position 0 compare only the start, leaving the message free.
    EXPECT_EQ(coretest::RaisedBy([&] { set->Insert(0, 5); }),
              std::string("NotSupportedException: ") + OrmelEngine::UI::Collections::kRandomInsertion);
    EXPECT_EQ(coretest::RaisedBy([&] { set->GetEnumerator(); }).rfind("NotImplementedException", 0), 0u);
    // The set holds three elements, so 3 is the first index past the end.
    EXPECT_EQ(coretest::RaisedBy([&] { set->get_Item(3); }).rfind("ArgumentOutOfRangeException", 0), 0u);

    // Four places with a start of 1 leave exactly room for the three elements, at 1 to 3.
    brevix::Array<int32_t>* copy = brevix::NewArray<int32_t>(4);
    set->CopyTo(copy, 1);
    EXPECT_EQ((*copy)[1], 1);
    EXPECT_EQ((*copy)[3], 3);
    set->Clear();
    EXPECT_EQ(set->get_Count(), 0);
    EXPECT_FALSE(set->Contains(1));
}

TEST_F(UIBehaviours, SettersStoreOnlyRealChanges)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct ColourCase
    {
        Color current, next;
        bool changed;
    };
    // The second case differs in alpha alone, so alpha counts. In the third, NaN is unequal even
    // to itself, so the same colour is reported as a change.
    for (const ColourCase& c : {ColourCase{{1, 0.5f, 0, 1}, {1, 0.5f, 0, 1}, false},
                                ColourCase{{1, 0.5f, 0, 1}, {1, 0.5f, 0, 0.9f}, true},
                                ColourCase{{nan, 0, 0, 1}, {nan, 0, 0, 1}, true}})
    {
        Color field = c.current;
        EXPECT_EQ(SetPropertyUtility::SetColor(field, c.next), c.changed);
        // Alpha is compared because a NaN red would fail an equality check even when stored
        // correctly.
        EXPECT_EQ(field.a, c.next.a);
    }

    // Negative and positive zero compare equal, so only the sign bit can show whether the field
    // was written.
    float number = -0.0f;
    EXPECT_FALSE(SetPropertyUtility::SetStruct(number, 0.0f));
    EXPECT_TRUE(std::signbit(number)) << "an equal value is not stored";
    EXPECT_TRUE(SetPropertyUtility::SetStruct(number, 2.0f));
    EXPECT_EQ(number, 2.0f);

    ColorBlock block = ColorBlock::get_defaultColorBlock();
    EXPECT_FLOAT_EQ(block.m_HighlightedColor.r, 0.9607843f);
    EXPECT_FLOAT_EQ(block.m_DisabledColor.a, 0.5019608f);
    ColorBlock same = block;
    EXPECT_FALSE(SetPropertyUtility::SetStruct(block, same));
    ColorBlock slower = block;
    // One differing member is enough for the whole block to be stored.
    slower.m_FadeDuration = 0.2f;
    EXPECT_TRUE(SetPropertyUtility::SetStruct(block, slower));
    EXPECT_EQ(block.m_FadeDuration, 0.2f);

    ElementBehaviour* element = Make("element");
    ElementBehaviour* field = nullptr;
    // The cast gives the null a pointer type that matches the field. The four calls cover null to
    // null, null to object, the same object again, and object to null.
    EXPECT_FALSE(SetPropertyUtility::SetClass(field, (ElementBehaviour*)nullptr));
    EXPECT_TRUE(SetPropertyUtility::SetClass(field, element));
    EXPECT_FALSE(SetPropertyUtility::SetClass(field, element));
    EXPECT_TRUE(SetPropertyUtility::SetClass(field, (ElementBehaviour*)nullptr));
    EXPECT_EQ(field, nullptr);
}
