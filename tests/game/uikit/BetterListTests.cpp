// The kit's list: growth by doubling from 32 slots, ToArray handing out the trimmed buffer
// itself, insertion and removal keeping order and resetting vacated slots, stale slots after
// Clear, the indexer over the whole buffer, the stable bubble sort and its comparer calls, the
// walk, searches over null entries, and lists that only a static holds across collections.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/uikit/BetterList.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace
{
using IntList = Game::BetterList<int32_t>;
using TextList = Game::BetterList<brevix::String*>;

// Copies the live part of the list, the first `size` slots, and leaves out the spare slots behind
// them. A list that has no buffer yet has size 0, so the loop ends before the null pointer is
// read.
std::vector<int32_t> Used(IntList* list)
{
    std::vector<int32_t> values;
    for (int32_t i = 0; i < list->size; ++i)
        values.push_back((*list->buffer)[i]);
    return values;
}

IntList* ListOf(std::initializer_list<int32_t> values)
{
    IntList* list = IntList::Create();
    for (int32_t value : values)
        list->Add(value);
    return list;
}

// The -1 keeps "no buffer at all" apart from a buffer with zero slots.
int32_t Capacity(IntList* list)
{
    return list->buffer != nullptr ? list->buffer->Count() : -1;
}

// The list the test keeps only in a static, as the kit keeps its pools.
TextList* s_KeptOnlyByAStatic = nullptr;

// Kept out of line so that the pointers to the list and its strings live in this function's own
// frame. Inlined, copies could stay in the test's frame, and the list might then survive for a
// reason other than the static.
[[gnu::noinline]] void FillKeptList()
{
    // A hundred entries need two growths, from 32 to 64 to 128 slots, so the buffer that must
    // survive is a replaced one and not the first.
    s_KeptOnlyByAStatic = TextList::Create();
    for (int i = 0; i < 100; ++i)
        s_KeptOnlyByAStatic->Add(Text("entry " + std::to_string(i)));
}

// Clears the stack below the caller, so that no stale copy of a dropped pointer keeps it.
[[gnu::noinline]] void ScrubStack()
{
    // `volatile` makes the compiler keep writes that nothing reads. Staying out of line puts the
    // array below the caller's frame, over the stack that `FillKeptList` has just used.
    volatile char scratch[32 * 1024];
    for (size_t i = 0; i < sizeof(scratch); ++i)
        scratch[i] = 0;
}
} // namespace

TEST(BetterList, GrowsFrom32SlotsByDoublingAndATrimmedBufferGrowsTo32Again)
{
    // Creation allocates nothing; the first Add brings the buffer.
    IntList* list = IntList::Create();
    EXPECT_EQ(list->buffer, nullptr);
    EXPECT_EQ(list->size, 0);
    list->Add(0);
    EXPECT_EQ(Capacity(list), 32);
    for (int32_t i = 1; i < 32; ++i)
        list->Add(i);
    EXPECT_EQ(Capacity(list), 32);
    // The 33rd element finds all 32 slots taken, which is the only moment an Add has to replace
    // the buffer here.
    list->Add(32);
    EXPECT_EQ(Capacity(list), 64);
    std::vector<int32_t> expected;
    for (int32_t i = 0; i <= 32; ++i)
        expected.push_back(i);
    EXPECT_EQ(Used(list), expected);
    // Growth must leave the new slots at the default value: 33 elements in 64 slots leave 31 that
    // nobody wrote.
    for (int32_t i = 33; i < 64; ++i)
        EXPECT_EQ((*list->buffer)[i], 0) << "a slot never written, " << i;

    // Trimming leaves five elements in exactly five slots, so the next Add must grow. Doubling
    // alone would give 10; the expected 32 shows that growth has a lower bound.
    IntList* five = ListOf({1, 2, 3, 4, 5});
    brevix::Array<int32_t>* trimmed = five->ToArray();
    EXPECT_EQ(trimmed->Count(), 5);
    EXPECT_EQ(trimmed, five->buffer);
    five->Add(6);
    EXPECT_EQ(Capacity(five), 32);
    EXPECT_EQ(Used(five), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));

    // Insert grows as Add does.
    IntList* inserted = IntList::Create();
    inserted->Insert(0, 7);
    EXPECT_EQ(Capacity(inserted), 32);
}

TEST(BetterList, ToArrayHandsOutTheTrimmedBufferItselfAndNullWhenEmpty)
{
    IntList* list = ListOf({1, 2, 3});
    // The old pointer is kept to show that trimming 32 slots down to 3 swaps the list's buffer for
    // a new array, instead of returning a copy and leaving the list as it was.
    brevix::Array<int32_t>* before = list->buffer;
    brevix::Array<int32_t>* array = list->ToArray();
    ASSERT_NE(array, nullptr);
    EXPECT_NE(array, before);
    EXPECT_EQ(array->Count(), 3);
    EXPECT_EQ(array, list->buffer);
    EXPECT_EQ((std::vector<int32_t>(array->begin(), array->end())), (std::vector<int32_t>{1, 2, 3}));
    // Size and capacity are now both 3, so there is nothing to trim. Caller and list share this
    // array, and a write through one is seen by the other.
    EXPECT_EQ(list->ToArray(), array) << "a full buffer is not copied";

    // Clear alone keeps the buffer; it is ToArray on an empty list that lets it go, and it returns
    // null, not an array of length zero.
    list->Clear();
    EXPECT_EQ(list->ToArray(), nullptr);
    EXPECT_EQ(list->buffer, nullptr);
    EXPECT_EQ(IntList::Create()->ToArray(), nullptr);
}

TEST(BetterList, InsertRemoveAndPopKeepTheOrderAndResetVacatedSlots)
{
    // One edit applied to a fresh list of {1, 2}, with the live elements expected afterwards.
    struct Case
    {
        const char* what;
        std::function<void(IntList*)> change;
        std::vector<int32_t> expected;
    };
    // An Insert index equal to the size, or a negative one, appends. RemoveAt outside the live
    // elements changes nothing and raises nothing, even for index 5, which does exist in the
    // 32-slot buffer.
    const Case cases[] = {
        {"Insert(0, 9)", [](IntList* l) { l->Insert(0, 9); }, {9, 1, 2}},
        {"Insert(2, 9)", [](IntList* l) { l->Insert(2, 9); }, {1, 2, 9}},
        {"Insert(-1, 9)", [](IntList* l) { l->Insert(-1, 9); }, {1, 2, 9}},
        {"RemoveAt(5)", [](IntList* l) { l->RemoveAt(5); }, {1, 2}},
        {"RemoveAt(-1)", [](IntList* l) { l->RemoveAt(-1); }, {1, 2}},
        {"RemoveAt(0)", [](IntList* l) { l->RemoveAt(0); }, {2}},
        {"Remove(7)", [](IntList* l) { EXPECT_FALSE(l->Remove(7)); }, {1, 2}},
        {"Pop()", [](IntList* l) { EXPECT_EQ(l->Pop(), 2); }, {1}},
    };
    for (const Case& c : cases)
    {
        IntList* list = ListOf({1, 2});
        c.change(list);
        EXPECT_EQ(Used(list), c.expected) << c.what;
        // Checks the slots behind the live ones too: after RemoveAt(0) the 2 has moved to slot 0,
        // and slot 1 must read 0, not a leftover 2.
        for (int32_t i = list->size; i < list->buffer->Count(); ++i)
            EXPECT_EQ((*list->buffer)[i], 0) << c.what << ": slot " << i;
    }

    // Only the first match goes. From {5, 6, 5} the 6 and the second 5 move down to slots 0 and 1,
    // and slot 2 is reset.
    IntList* twice = ListOf({5, 6, 5});
    EXPECT_TRUE(twice->Remove(5));
    EXPECT_EQ(Used(twice), (std::vector<int32_t>{6, 5}));
    EXPECT_EQ((*twice->buffer)[2], 0) << "the vacated last slot";
    // These lists have never had a buffer, so each call has to cope with a null one. Pop then
    // returns the default value, which a caller can't tell from a stored 0.
    EXPECT_EQ(IntList::Create()->Pop(), 0);
    EXPECT_FALSE(IntList::Create()->Remove(1));
    EXPECT_FALSE(IntList::Create()->Contains(1));
    EXPECT_EQ(IntList::Create()->IndexOf(1), -1);
}

TEST(BetterList, TheIndexerReachesTheWholeBufferAndClearLeavesStaleElements)
{
    IntList* list = ListOf({4, 5, 6});
    list->Clear();
    EXPECT_EQ(list->size, 0);
    // The index is checked against the buffer and not against `size`, so an emptied list still
    // answers with its old element.
    EXPECT_EQ(list->get_Item(0), 4) << "the stale first element";
    // Writing slot 31, the last of 32, does not make it a live element: the size stays 0.
    list->set_Item(31, 8);
    EXPECT_EQ(list->get_Item(31), 8);
    EXPECT_EQ(list->size, 0);
    EXPECT_EQ(RaisedBy([&] { list->get_Item(32); }), "IndexOutOfRangeException: Array index is out of range.");
    EXPECT_EQ(RaisedBy([&] { list->set_Item(-1, 1); }), "IndexOutOfRangeException: Array index is out of range.");
    // With no buffer there are no bounds to check, so the error is a null reference and not an
    // index out of range.
    EXPECT_EQ(RaisedBy([&] { IntList::Create()->get_Item(0); }), "NullReferenceException: ");
}

TEST(BetterList, SearchesTreatANullEntryAsEqualToANullItemOnly)
{
    brevix::String* a = Text("a");
    TextList* list = TextList::Create();
    list->Add(nullptr);
    list->Add(a);
    list->Add(nullptr);
    EXPECT_EQ(list->IndexOf(Text("a")), 1) << "strings compare by their characters";
    EXPECT_TRUE(list->Contains(a));
    EXPECT_FALSE(list->Contains(Text("b")));
    EXPECT_EQ(list->IndexOf(nullptr), 0);
    EXPECT_TRUE(list->Contains(nullptr));
    // Removing the null at index 0 moves "a" to slot 0 and the second null to slot 1, which leaves
    // two live entries.
    EXPECT_TRUE(list->Remove(nullptr));
    EXPECT_EQ(list->size, 2);
    EXPECT_EQ((*list->buffer)[0], a);
    EXPECT_EQ((*list->buffer)[2], nullptr);

    // Vectors are equal when every component is.
    auto* vectors = Game::BetterList<OrmelEngine::Vector3>::Create();
    // The comparison is exact enough that a difference of 0.0001 in one component makes two
    // vectors unequal.
    vectors->Add({1, 2, 3});
    EXPECT_TRUE(vectors->Contains({1, 2, 3}));
    EXPECT_FALSE(vectors->Contains({1, 2, 3.0001f}));
}

TEST(BetterList, SortIsStableAndCallsTheComparerOncePerPairOnOrderedInput)
{
    int calls = 0;
    // Counts through a captured reference, so `calls` has to be set back to 0 before each sort
    // whose calls are checked.
    auto ascending = [&calls](int32_t left, int32_t right) {
        ++calls;
        return left - right;
    };
    // Fewer than two elements make no pair, so the comparer must stay unused; the empty list has
    // no buffer either.
    for (std::initializer_list<int32_t> few : {std::initializer_list<int32_t>{}, {7}})
    {
        IntList* list = ListOf(few);
        calls = 0;
        list->Sort(ascending);
        EXPECT_EQ(calls, 0);
    }
    // Eight elements have seven neighbouring pairs. One pass without a swap has to end the sort; a
    // second pass would raise the count above 7.
    IntList* ordered = ListOf({1, 2, 3, 4, 5, 6, 7, 8});
    calls = 0;
    ordered->Sort(ascending);
    EXPECT_EQ(calls, 7);

    IntList* shuffled = ListOf({3, 1, 2});
    shuffled->Sort(ascending);
    EXPECT_EQ(Used(shuffled), (std::vector<int32_t>{1, 2, 3}));

    // Keys in the tens, order in the units: equal keys keep their order.
    IntList* keyed = ListOf({31, 12, 32, 11, 33, 13, 21});
    // Dividing by ten makes 12, 11 and 13 equal, so they must stay in that order although 11 is
    // the smallest. Swapping on a result of 0 would break this.
    keyed->Sort([](int32_t left, int32_t right) { return left / 10 - right / 10; });
    EXPECT_EQ(Used(keyed), (std::vector<int32_t>{12, 11, 13, 21, 31, 32, 33}));

    // Every pair is out of order here, 36 in all for nine elements, so one pass is not enough.
    IntList* reversed = ListOf({9, 8, 7, 6, 5, 4, 3, 2, 1});
    reversed->Sort(ascending);
    EXPECT_EQ(Used(reversed), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(BetterList, TheWalkReadsTheSizeAtEveryStepAndCannotBeReset)
{
    IntList* list = ListOf({1, 2});
    auto* walk = list->GetEnumerator();
    std::vector<int32_t> seen;
    while (walk->MoveNext())
    {
        seen.push_back(walk->get_Current());
        // Adds while the walk stands on the first element. The walk must then also give the 3,
        // which it would miss had it stored the size 2 at the start.
        if (seen.size() == 1)
            list->Add(3);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_FALSE(walk->MoveNext());

    auto* stopped = list->GetEnumerator();
    EXPECT_TRUE(stopped->MoveNext());
    // Three elements are in the list and only one has been visited, so the false below comes from
    // Dispose and not from reaching the end.
    stopped->Dispose();
    EXPECT_FALSE(stopped->MoveNext());
    EXPECT_EQ(RaisedBy([&] { stopped->Reset(); }), "NotSupportedException: Specified method is not supported.");
    EXPECT_FALSE(IntList::Create()->GetEnumerator()->MoveNext());
}

TEST(BetterList, AListKeptOnlyByAStaticSurvivesAFullCollection)
{
    FillKeptList();
    ScrubStack();
    // Several rounds give a wrongly freed block the chance to be overwritten by new strings before
    // the contents are compared.
    for (int pass = 0; pass < 3; ++pass)
    {
        // Garbage between the collections, so that freed blocks would be reused.
        for (int i = 0; i < 2000; ++i)
            Text("garbage " + std::to_string(i));
        brevix::Collect();
    }
    ASSERT_NE(s_KeptOnlyByAStatic, nullptr);
    ASSERT_EQ(s_KeptOnlyByAStatic->size, 100);
    // Comparing every string shows that the collector followed the whole path from the static to
    // the list, its buffer and each entry.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(Utf8((*s_KeptOnlyByAStatic->buffer)[i]), "entry " + std::to_string(i));
    // Lets the list go; the static would otherwise keep it reachable after the test.
    s_KeptOnlyByAStatic = nullptr;
}
} // namespace uikittest
