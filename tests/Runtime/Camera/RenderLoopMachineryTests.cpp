// What the render loops share: the four draw orders of pass entries on a table of entry
// pairs, the per-pass state comparison that decides batching, the inverse scale and LOD fade
// set before each pass, camera renderables interleaved with the passes by queue, and the
// render objects made from cull results.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/PerObjectLights.h"
#include "Runtime/Camera/Renderable.h"
#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/RenderLoops/ReplacementRendering.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "support/CurrentRecordingDevice.h"
#include "support/EngineAllocationCounter.h"
#include "support/OperatorNewCounter.h"
#include "tests/Runtime/Camera/DrawingTestSupport.h"

namespace
{
// ---------------------------------------------------------------- sort orders

struct SortCase
{
    // Printed with each failed check together with the order's number, so a failure names both the
    // table row and the column of aFirst.
    const char* name;
    // Changes to the two objects and entries from the shared base.
    void (*change)(RenderObjectData& a, RenderObjectData& b, int& passA, int& passB, bool& firstA, bool& firstB);
    // Whether A draws first, per order: forward opaque, forward transparent, vertex-lit
    // opaque, vertex-lit transparent.
    bool aFirst[4];
};

// Holds two materials and two shaders, each pair arranged by instance id, plus a base object for
// the tests to vary. Since every object from Base() starts out identical, the only sort keys that
// can decide a pair are the ones a test changes, and after those the object index.
class RenderPassSorting : public ::testing::Test
{
protected:
    RenderPassSorting()
    {
        Ormel::Material* m1 = MakeObject<Ormel::Material>();
        Ormel::Material* m2 = MakeObject<Ormel::Material>();
        Shader* s1 = MakeObject<Shader>();
        Shader* s2 = MakeObject<Shader>();
        // Which of two new objects gets the smaller instance id is not assumed: the ids are
        // compared and the pair is named by the result. The table's expectations for material and
        // shader depend on this ordering.
        lowMaterial = m1->GetInstanceID() < m2->GetInstanceID() ? m1 : m2;
        highMaterial = lowMaterial == m1 ? m2 : m1;
        lowShader = s1->GetInstanceID() < s2->GetInstanceID() ? s1 : s2;
        highShader = lowShader == s1 ? s2 : s1;
        // The same pointers are copied to statics because the table's change functions are plain
        // function pointers. Their lambdas cannot capture anything, so they have no other way to
        // reach the fixture's objects.
        s_Low = lowMaterial;
        s_High = highMaterial;
        s_LowShader = lowShader;
        s_HighShader = highShader;
    }
    ~RenderPassSorting() override
    {
        // One list can hold both materials and shaders because each pointer converts to Object*.
        // The materials go first, then the shaders.
        for (Object* object : std::initializer_list<Object*>{lowMaterial, highMaterial, lowShader, highShader})
            DestroyObjectHighLevel(object);
    }

    // The shared starting point of every pair: low material, low shader, queue 2000, no sorting
    // word, no static batch. Distance is a negative key, so -5 is nearer than -10, while
    // distanceAlongView is the positive depth.
    RenderObjectData Base() const
    {
        RenderObjectData data{};
        data.material = lowMaterial;
        data.queue = 2000;
        data.subShaderIndex = -1;
        data.lightmapIndex = 255;
        data.distance = -10.0f;
        data.distanceAlongView = 10.0f;
        data.shader = lowShader;
        return data;
    }

    Ormel::Material* lowMaterial;
    Ormel::Material* highMaterial;
    Shader* lowShader;
    Shader* highShader;

public:
    // Public because the lambdas in the table live outside the class. The values belong to the
    // fixture that is currently alive, as each constructor sets them again.
    static Ormel::Material* s_Low;
    static Ormel::Material* s_High;
    static Shader* s_LowShader;
    static Shader* s_HighShader;
};
Ormel::Material* RenderPassSorting::s_Low;
Ormel::Material* RenderPassSorting::s_High;
Shader* RenderPassSorting::s_LowShader;
Shader* RenderPassSorting::s_HighShader;

using O = RenderObjectData;
using S = RenderPassSorting;

// Each row changes just enough to set one key against the ones below it. In the lower queue row,
// for example, B has queue 1999 against 2000 while A moves to distance -50: far-first order alone
// would put A in front, so B winning in the transparent columns shows that queue ranks above
// distance. The lambdas read the static materials and shaders when they are called, not when the
// table is built, so it does not matter that those are still null at start-up.
const SortCase kSortCases[] = {
    {"sorting layer is signed", [](O& a, O&, int&, int&, bool&, bool&) { a.sortingWord = 0xFFFFu; },
     {true, true, true, true}},
    {"sorting order is signed", [](O& a, O& b, int&, int&, bool&, bool&) {
         a.sortingWord = 1u << 16;
         b.sortingWord = 0xFFFEu << 16;
     },
     {false, false, false, false}},
    {"lower queue first", [](O& a, O& b, int&, int&, bool&, bool&) { b.queue = 1999; a.distance = -50.0f; },
     {false, false, false, false}},
    {"first pass before far in opaque, far before first pass in transparent",
     [](O& a, O& b, int&, int&, bool& fa, bool&) {
         fa = true;
         a.distance = -5.0f;
         b.distance = -10.0f;
     },
     {true, false, true, false}},
    {"lightmap ascending; transparent by distance first", [](O& a, O& b, int&, int&, bool&, bool&) {
         a.lightmapIndex = 3;
         b.distance = -20.0f;
     },
     {true, false, true, false}},
    {"lightmap ascending", [](O& a, O&, int&, int&, bool&, bool&) { a.lightmapIndex = 3; }, {true, true, true, true}},
    {"static batch descending forward, ascending vertex-lit", [](O& a, O& b, int&, int&, bool&, bool&) {
         a.staticBatchIndex = 5;
         b.staticBatchIndex = 7;
     },
     {false, false, true, true}},
    {"static batch ids are signed", [](O& a, O& b, int&, int&, bool&, bool&) {
         a.staticBatchIndex = -5;
         b.staticBatchIndex = 7;
     },
     {false, false, true, true}},
    {"material index when neither is batched", [](O& a, O& b, int&, int&, bool&, bool&) {
         a.materialIndex = 2;
         b.materialIndex = 1;
     },
     {false, false, false, false}},
    {"material index skipped within one static batch", [](O& a, O& b, int&, int&, bool&, bool&) {
         a.materialIndex = 2;
         b.materialIndex = 1;
         a.staticBatchIndex = b.staticBatchIndex = 9;
     },
     {true, true, true, true}},
    {"forward by shader before material, vertex-lit by material", [](O& a, O& b, int&, int&, bool&, bool&) {
         a.shader = S::s_HighShader;
         b.material = S::s_High;
     },
     {false, false, true, true}},
    {"material instance id", [](O&, O& b, int&, int&, bool&, bool&) { b.material = S::s_High; },
     {true, true, true, true}},
    {"material before pass", [](O&, O& b, int& pa, int&, bool&, bool&) {
         pa = 1;
         b.material = S::s_High;
     },
     {true, true, true, true}},
    {"pass index before distance", [](O& a, O&, int& pa, int&, bool&, bool&) {
         pa = 1;
         a.distance = -1.0f;
     },
     {false, false, false, false}},
    {"near first in opaque, far first in transparent", [](O& a, O&, int&, int&, bool&, bool&) { a.distance = -5.0f; },
     {true, false, true, false}},
    {"distance sort order descending in opaque, ascending in transparent",
     [](O& a, O& b, int&, int&, bool&, bool&) {
         a.distanceSortOrder = 2;
         b.distanceSortOrder = 1;
     },
     {true, false, true, false}},
    {"object index last", [](O&, O&, int&, int&, bool&, bool&) {}, {true, true, true, true}},
};

// Checks every row in all four orders in three ways: the comparison A against B, the comparison B
// against A, and the sort itself. The column index o follows the order of this array, which has to
// match the order documented for aFirst.
TEST_F(RenderPassSorting, EachOrderOnTableOfPairs)
{
    const RenderPassSortOrder orders[] = {kSortForwardOpaque, kSortForwardTransparent, kSortVertexLitOpaque,
                                          kSortVertexLitTransparent};
    for (const SortCase& c : kSortCases)
    {
        // Both objects are rebuilt for each row, so no change leaks into the next one.
        RenderObjectData objects[2] = {Base(), Base()};
        int passA = 0, passB = 0;
        bool firstA = false, firstB = false;
        c.change(objects[0], objects[1], passA, passB, firstA, firstB);
        for (int o = 0; o < 4; ++o)
        {
            const bool forward = o < 2;
            // The forward and vertex-lit loops mark a first pass with different bits, so the same
            // firstA flag has to be encoded according to the order being tested.
            const uint32_t firstBit = forward ? kForwardFirstPassBit : kVertexFirstPassBit;
            // The first field is the index into objects and the second packs the pass index with
            // the flag bits. A is always object 0 and B object 1, so a full tie goes to A.
            const RenderPassEntry a{0, (uint32_t)passA | (firstA ? firstBit : 0u)};
            const RenderPassEntry b{1, (uint32_t)passB | (firstB ? firstBit : 0u)};
            EXPECT_EQ(c.aFirst[o], RenderPassEntryLess(orders[o], objects, a, b)) << c.name << ", order " << o;
            // Exactly one direction may hold. Two entries of different objects never compare
            // equal, because the object index settles what the other keys leave open.
            EXPECT_EQ(!c.aFirst[o], RenderPassEntryLess(orders[o], objects, b, a)) << c.name << ", order " << o;
            // The sort's packed keys agree, whichever way round the pair starts.
            for (bool swapped : {false, true})
            {
                // Starting from both arrangements catches a sort that merely leaves its input
                // alone: with the pair already in the right order, doing nothing would pass.
                RenderPassEntry pair[2] = {swapped ? b : a, swapped ? a : b};
                SortRenderPassEntries(orders[o], objects, pair, pair + 2);
                EXPECT_EQ(pair[0].roIndex, c.aFirst[o] ? 0 : 1) << c.name << ", sorted in order " << o;
            }
        }
    }
}

// Uses the pairwise comparison as the reference for the sort on 400 random objects. The generator
// has a fixed seed, so a failure repeats on each run.
TEST_F(RenderPassSorting, SortingAgreesWithTheComparisonOnManyTies)
{
    // Few values per key, so that every key decides somewhere; signed and zero-crossing ones.
    std::mt19937 random(5);
    // Returns one of the listed values at random; listing a value twice doubles its chance. The
    // list must not be empty, since its size is the divisor.
    auto pick = [&](std::initializer_list<int> values) { return *(values.begin() + random() % values.size()); };
    std::vector<RenderObjectData> objects;
    for (int i = 0; i < 400; ++i)
    {
        RenderObjectData data = Base();
        // The sorting layer sits in the low 16 bits and the sorting order in the high 16. Going
        // through uint16_t keeps a negative layer in its half: -1 becomes 0xFFFF, whereas a direct
        // cast to uint32_t would give 0xFFFFFFFF and overwrite the order as well.
        data.sortingWord = (uint32_t)(uint16_t)pick({-1, 0, 3}) | (uint32_t)(uint16_t)pick({-2, 0, 1}) << 16;
        data.queue = (int16_t)pick({-5, 2000, 2500, 3000});
        data.lightmapIndex = (uint16_t)pick({0, 1, 255});
        // Zero is listed twice so that about half of the objects are unbatched. The material index
        // is compared between those and skipped inside a shared batch, so both situations need to
        // be common.
        data.staticBatchIndex = pick({-7, 0, 0, 9});
        data.materialIndex = (uint16_t)pick({0, 1, 2});
        data.material = random() % 2 ? lowMaterial : highMaterial;
        data.shader = random() % 2 ? lowShader : highShader;
        // Gives -1.5, -1, 0, 1 and 1.5, with zero in both signs, since 0 times -1 is -0.0f. The
        // two zeros compare equal as floats but differ in their bits, which matters to a sort
        // working on packed keys.
        data.distance = (float)pick({-3, 0, 2}) * (random() % 2 ? 1.0f : -1.0f) * 0.5f;
        // 65535 has the top bit set, so a key treated as signed would land on the wrong side of 0
        // and 1.
        data.distanceSortOrder = (uint16_t)pick({0, 1, 65535});
        objects.push_back(data);
    }
    for (RenderPassSortOrder order :
         {kSortForwardOpaque, kSortForwardTransparent, kSortVertexLitOpaque, kSortVertexLitTransparent})
    {
        const uint32_t firstBit =
            order == kSortForwardOpaque || order == kSortForwardTransparent ? kForwardFirstPassBit : kVertexFirstPassBit;
        std::vector<RenderPassEntry> entries;
        // One entry per object, with pass 0 to 2 and a first-pass bit drawn independently of the
        // pass.
        for (int i = 0; i < (int)objects.size(); ++i)
            entries.push_back({i, (uint32_t)(random() % 3) | (random() % 2 ? firstBit : 0u)});
        std::vector<RenderPassEntry> expected = entries;
        // std::sort is not stable, but the expected order is still unique: every entry has its own
        // object index and that index breaks the last tie.
        std::sort(expected.begin(), expected.end(), [&](const RenderPassEntry& a, const RenderPassEntry& b) {
            return RenderPassEntryLess(order, objects.data(), a, b);
        });
        SortRenderPassEntries(order, objects.data(), entries.data(), entries.data() + entries.size());
        // Comparing the object index is enough to identify an entry here, as each object occurs
        // once. The assertion stops at the first mismatch, because one misplaced entry shifts
        // those after it.
        for (size_t i = 0; i < entries.size(); ++i)
            ASSERT_EQ(entries[i].roIndex, expected[i].roIndex) << "order " << order << ", position " << i;
    }
}

TEST_F(RenderPassSorting, LargeFramesWithFewVaryingKeysAgreeWithTheComparison)
{
    // A frame's worth of entries whose keys differ in a few bytes only (pass, first-pass bit,
    // distance and distance sort order), as most frames are: many equal distances leave the
    // object index to decide, signed and both zero distances among them. Entries come in
    // object order, as the loops build them, and also shuffled.
    std::mt19937 random(11);
    std::vector<RenderObjectData> objects;
    for (int i = 0; i < 700; ++i)
    {
        RenderObjectData data = Base();
        // Whole steps from -20 to 20, which become distances from -15 to 15. With 700 objects on
        // 41 steps, about 17 share each distance.
        const int step = (int)(random() % 41) - 20;
        // A step of zero picks its sign at random. Both zeros have to count as the same distance,
        // so that the later keys decide between them.
        data.distance = step == 0 ? (random() % 2 ? 0.0f : -0.0f) : (float)step * 0.75f;
        data.distanceSortOrder = (uint16_t)(random() % 2);
        objects.push_back(data);
    }
    for (RenderPassSortOrder order :
         {kSortForwardOpaque, kSortForwardTransparent, kSortVertexLitOpaque, kSortVertexLitTransparent})
        for (bool shuffled : {false, true})
        {
            const uint32_t firstBit = order == kSortForwardOpaque || order == kSortForwardTransparent
                                          ? kForwardFirstPassBit
                                          : kVertexFirstPassBit;
            std::vector<RenderPassEntry> entries;
            for (int i = 0; i < (int)objects.size(); ++i)
            {
                // One to three passes per object, numbered from 0, with the first-pass bit on pass
                // 0. The list therefore holds several entries with the same object index.
                const int passes = 1 + (int)(random() % 3);
                for (int pass = 0; pass < passes; ++pass)
                    entries.push_back({i, (uint32_t)pass | (pass == 0 ? firstBit : 0u)});
            }
            if (shuffled)
                std::shuffle(entries.begin(), entries.end(), random);
            // Copied after the shuffle, so the reference and the tested sort start from the same
            // arrangement.
            std::vector<RenderPassEntry> expected = entries;
            std::sort(expected.begin(), expected.end(), [&](const RenderPassEntry& a, const RenderPassEntry& b) {
                return RenderPassEntryLess(order, objects.data(), a, b);
            });
            SortRenderPassEntries(order, objects.data(), entries.data(), entries.data() + entries.size());
            for (size_t i = 0; i < entries.size(); ++i)
            {
                ASSERT_EQ(entries[i].roIndex, expected[i].roIndex)
                    << "order " << order << (shuffled ? ", shuffled" : "") << ", position " << i;
                // The object index alone no longer identifies an entry when an object has several
                // passes. The flags show which of its passes landed in this position.
                ASSERT_EQ(entries[i].flags, expected[i].flags)
                    << "order " << order << (shuffled ? ", shuffled" : "") << ", position " << i;
            }
        }
}

TEST_F(RenderPassSorting, FirstPassBitOfTheOtherLoopIsIgnored)
{
    // Both objects are equal, so if the foreign bit counted, entry 1 would go ahead of entry 0 and
    // the comparison would return true. False means that it was masked out and object 0 stays in
    // front.
    RenderObjectData objects[2] = {Base(), Base()};
    // The vertex-lit bit on a forward entry and the forward bit on a vertex-lit entry mean
    // nothing: the object index decides.
    EXPECT_FALSE(RenderPassEntryLess(kSortForwardOpaque, objects, {1, kVertexFirstPassBit}, {0, 0}));
    EXPECT_FALSE(RenderPassEntryLess(kSortVertexLitOpaque, objects, {1, kForwardFirstPassBit}, {0, 0}));
}

TEST_F(RenderPassSorting, SortGroupsPassesOfOneMaterial)
{
    // Opaque forward: two objects with two passes each draw every first pass before the
    // second passes, near object first within a pass.
    RenderObjectData objects[2] = {Base(), Base()};
    // Object 1 is now nearer than object 0, at -2 against -10, so near-first order has to reverse
    // the object order.
    objects[1].distance = -2.0f;
    std::vector<RenderPassEntry> entries = {
        {0, 0 | kForwardFirstPassBit | kForwardMultiPassBit},
        {0, 1 | kForwardMultiPassBit},
        {1, 0 | kForwardFirstPassBit | kForwardMultiPassBit},
        {1, 1 | kForwardMultiPassBit},
    };
    // First-pass entries come out ahead, then distance orders each group: (1,0), (0,0), then
    // (1,1), (0,1). Sorting by distance before pass would give (1,0), (1,1), (0,0), (0,1) instead.
    SortRenderPassEntries(kSortForwardOpaque, objects, entries.data(), entries.data() + entries.size());
    std::vector<std::pair<int, int>> order;
    // GetPassIndex strips the first-pass and multi-pass bits from the flags, so plain pass numbers
    // can be compared.
    for (const RenderPassEntry& e : entries)
        order.emplace_back(e.roIndex, e.GetPassIndex());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 0}, {0, 0}, {1, 1}, {0, 1}}), order);
}

// ---------------------------------------------------------------- pass state

struct ForwardLightRecord
{
    ObjectForwardLights head;
    // The state holds only the address of head, yet changing a pointer in this array changes the
    // result of the comparison. The light pointers are thus read from the memory right behind the
    // head, so this array must stay directly after it.
    const ActiveLight* lights[2];
};

struct VertexLightRecord
{
    ObjectVertexLights head;
    // Storage for the pointers that follow the vertex light head, laid out like the forward record
    // above; lightCount tells how many of them are compared.
    const ActiveLight* lights[2];
};

// Builds a state with ordinary values in its fields. Reset comes first, but its values match
// nothing, so the fields that are compared have to be filled in before two states can be equal.
// The light record is kept by address and must outlive the state.
ForwardPassDrawState ForwardState(const ObjectForwardLights* lights)
{
    ForwardPassDrawState state;
    state.Reset();
    state.rendererType = 1;
    state.transformType = 0;
    state.invScale = 1.0f;
    state.lodFade = 0.0f;
    state.material = nullptr;
    state.shader = nullptr;
    state.subShaderIndex = 0;
    state.lightMode = 4;
    state.passIndex = 0;
    state.lights = lights;
    state.receiveShadows = 1;
    state.lightmapIndex = 255;
    const float st[4] = {1, 1, 0, 0};
    std::copy(st, st + 4, state.lightmapST);
    state.customPropsHash = 7;
    return state;
}

// Compares a base state with a copy that differs in one respect per row. The two light records
// have the same contents at different addresses, so the first row shows that records are compared
// by value and not by address.
TEST(PassDrawState, ForwardEqualityRules)
{
    ActiveLight lightA{}, lightB{};
    ForwardLightRecord recordA{}, recordB{};
    for (ForwardLightRecord* r : {&recordA, &recordB})
    {
        r->head.mainLight = &lightA;
        // One pixel light and one vertex light make two pointers in total, which is the size of
        // the record's array. A row that raises one count has to lower the other to stay inside
        // it.
        r->head.pixelLightCount = 1;
        r->head.vertexLightCount = 1;
        r->head.sh[5] = 0.25f;
        r->lights[0] = &lightA;
        r->lights[1] = &lightB;
    }
    const ForwardPassDrawState base = ForwardState(&recordA.head);

    struct Case
    {
        const char* name;
        // The light argument is lightB, whose address serves as a different pointer value. The
        // material and shader rows cast it to their own types, which works only as long as the
        // comparison looks at the address and does not follow it.
        void (*change)(ForwardPassDrawState& s, ForwardLightRecord& other, const ActiveLight* light);
        bool equal;
    };
    using F = ForwardPassDrawState;
    using R = ForwardLightRecord;
    using L = const ActiveLight*;
    // Tolerances differ by field. Inverse scale and the last light fades accept a difference below
    // 1e-6, so 5e-7 passes and 2e-6 does not. LOD fade accepts less than 0.0625, with the limit
    // itself already unequal; 0.0625 is exact in binary, so that row tests the boundary. Lightmap
    // offset and harmonics are exact: even 1e-9 separates two states. The pixel light count row
    // moves one light from vertex to pixel, keeping the total and the pointers, so only the split
    // differs.
    const Case cases[] = {
        {"same values in another record", [](F&, R&, L) {}, true},
        {"inverse scale within 1e-6", [](F& s, R&, L) { s.invScale = 1.0f + 5e-7f; }, true},
        {"inverse scale 2e-6 apart", [](F& s, R&, L) { s.invScale = 1.0f + 2e-6f; }, false},
        {"LOD fade within 0.0625", [](F& s, R&, L) { s.lodFade = 0.06f; }, true},
        {"LOD fade 0.0625 apart", [](F& s, R&, L) { s.lodFade = 0.0625f; }, false},
        {"renderer type", [](F& s, R&, L) { s.rendererType = 2; }, false},
        {"transform type", [](F& s, R&, L) { s.transformType = 1; }, false},
        {"material", [](F& s, R&, L l) { s.material = reinterpret_cast<const Ormel::Material*>(l); }, false},
        {"shader", [](F& s, R&, L l) { s.shader = reinterpret_cast<const Shader*>(l); }, false},
        {"sub-shader", [](F& s, R&, L) { s.subShaderIndex = 1; }, false},
        {"pass", [](F& s, R&, L) { s.passIndex = 1; }, false},
        {"light mode", [](F& s, R&, L) { s.lightMode = 5; }, false},
        {"receives shadows", [](F& s, R&, L) { s.receiveShadows = 0; }, false},
        {"lightmap index", [](F& s, R&, L) { s.lightmapIndex = 0; }, false},
        {"lightmap offset exact", [](F& s, R&, L) { s.lightmapST[3] = 1e-7f; }, false},
        {"custom properties", [](F& s, R&, L) { s.customPropsHash = 8; }, false},
        {"absent light record", [](F& s, R&, L) { s.lights = nullptr; }, false},
        {"main light", [](F&, R& r, L l) { r.head.mainLight = l; }, false},
        {"pixel light count", [](F&, R& r, L) { r.head.pixelLightCount = 2, r.head.vertexLightCount = 0; }, false},
        {"light pointer", [](F&, R& r, L l) { r.lights[0] = l; }, false},
        {"harmonics", [](F&, R& r, L) { r.head.sh[26] = 1e-9f; }, false},
        {"last pixel light fade within 1e-6", [](F&, R& r, L) { r.head.lastPixelLightFade = 5e-7f; }, true},
        {"last vertex light fade 1e-5 apart", [](F&, R& r, L) { r.head.lastVertexLightFade = 1e-5f; }, false},
    };
    for (const Case& c : cases)
    {
        // A fresh copy per row keeps the changes apart. The state points into this copy, so a row
        // may edit the record after the state was built and the comparison still sees it.
        ForwardLightRecord other = recordB;
        ForwardPassDrawState state = ForwardState(&other.head);
        c.change(state, other, &lightB);
        EXPECT_EQ(c.equal, ArePassDrawStatesEqual(base, state)) << c.name;
        // The result must not depend on which state is the earlier one, so each row is checked in
        // both directions.
        EXPECT_EQ(c.equal, ArePassDrawStatesEqual(state, base)) << c.name;
    }

    ForwardPassDrawState reset;
    // Equality is deliberately not reflexive here: a reset state differs even from itself, so
    // nothing can be taken as continuing from it.
    reset.Reset();
    EXPECT_FALSE(ArePassDrawStatesEqual(reset, reset)) << "the reset state matches nothing";
    ForwardPassDrawState noLights = base;
    // Two missing light records do not count as a match either, even though all other fields are
    // the same.
    noLights.lights = nullptr;
    EXPECT_FALSE(ArePassDrawStatesEqual(noLights, noLights));
}

TEST(PassDrawState, VertexLitComparesLightCountAndPointers)
{
    ActiveLight lightA{}, lightB{};
    VertexLightRecord a{}, b{};
    a.head.lightCount = b.head.lightCount = 2;
    a.lights[0] = b.lights[0] = &lightA;
    a.lights[1] = b.lights[1] = &lightB;
    VertexLitPassDrawState sa;
    sa.Reset();
    sa.rendererType = 1;
    sa.transformType = 0;
    sa.invScale = 1.0f;
    sa.subShaderIndex = 0;
    sa.passIndex = 0;
    sa.lights = &a.head;
    // Everything except the light record is copied, so the checks below depend on the records
    // alone. The first passes because both hold the same count and pointers at different
    // addresses.
    VertexLitPassDrawState sb = sa;
    sb.lights = &b.head;
    EXPECT_TRUE(ArePassDrawStatesEqual(sa, sb));
    // The states are left as they are and the record behind sb is edited, which shows that the
    // comparison reads through the pointer each time.
    b.lights[1] = &lightA;
    EXPECT_FALSE(ArePassDrawStatesEqual(sa, sb));
    b.lights[1] = &lightB;
    // The pointers match again at this point, so the count alone, 1 against 2, makes the states
    // unequal.
    b.head.lightCount = 1;
    EXPECT_FALSE(ArePassDrawStatesEqual(sa, sb));
    sb.lights = nullptr;
    EXPECT_FALSE(ArePassDrawStatesEqual(sa, sb));
}

// ---------------------------------------------------------------- inverse scale and LOD fade

std::vector<float> Components(const Vector4f& v)
{
    // A vector of floats compares with exact equality and prints its elements when a check fails.
    return {v.x, v.y, v.z, v.w};
}

TEST(InverseScaleAndLODFade, ScaleVectorAndKeyword)
{
    CurrentRecordingDevice device;
    const int keyword = GetShaderKeywordIndex("ENABLE_LOD_FADE");
    ShaderKeywordSet& keywords = GetGlobalShaderKeywords();
    // A copy, while keywords is a reference to the global set. The calls below switch a keyword
    // that outlives this test, so the old set is put back at the end.
    const ShaderKeywordSet saved = keywords;

    // The first number is the fade and the second the inverse scale. They end up in z and w of the
    // instance scale, with x and y at zero.
    SetInverseScaleAndLODFade(*device, 0.0f, 0.5f);
    EXPECT_EQ((std::vector<float>{0, 0, 0, 0.5f}), Components(device->GetBuiltinParamValues().GetInstanceScale()));
    EXPECT_TRUE(keywords.IsEnabled(keyword)) << "culling's fade of 0 differs from 0.999";

    SetInverseScaleAndLODFade(*device, 0.999f, 2.0f);
    EXPECT_EQ((std::vector<float>{0, 0, 0.999f, 2.0f}), Components(device->GetBuiltinParamValues().GetInstanceScale()));
    EXPECT_FALSE(keywords.IsEnabled(keyword));

    // A value just below 0.999 turns the keyword back on, after the previous call had switched it
    // off, so the call changes the keyword in both directions.
    SetInverseScaleAndLODFade(*device, 0.9989f, 1.0f);
    EXPECT_TRUE(keywords.IsEnabled(keyword)) << "off only at exactly 0.999";
    SetInverseScaleAndLODFade(*device, 1.0f, 1.0f);
    EXPECT_TRUE(keywords.IsEnabled(keyword));
    keywords = saved;
}

// ---------------------------------------------------------------- renderables by queue

// Walks one half the way a loop does, logging its objects' queues between the renderables.
std::vector<std::string> WalkHalf(const RenderableQueueWalker::Renderables& renderables, int start, int end,
                                  const std::vector<int>& objectQueues, std::vector<std::string>& log)
{
    // Empty results are enough, as the walker needs them only to be constructed and the
    // renderables here just log their names.
    CullResults results;
    RenderableQueueWalker walker(renderables, results, start, end);
    for (int queue : objectQueues)
    {
        // The pending objects have to be flushed before the walker advances, because advancing
        // draws renderables at once. In the other order a renderable would appear ahead of objects
        // with a lower queue.
        if (walker.NeedsAdvance(queue))
        {
            log.push_back("flush");
            walker.AdvanceTo(queue);
        }
        log.push_back("object " + std::to_string(queue));
    }
    log.push_back("flush");
    // Draws the renderables that are left in this half after the last object. Without it, one with
    // a queue above that of every object would be lost.
    walker.Finish();
    return log;
}

TEST(RenderableInterleaving, RenderablesDrawBeforeTheirQueueAndOnlyInTheirHalf)
{
    std::vector<std::string> log;
    // All of them write to the same log as WalkHalf, so the log shows the real interleaving of
    // objects, flushes and renderables.
    LoggingRenderable r1000(log, "r1000"), r2500(log, "r2500"), r3000(log, "r3000"), r4999(log, "r4999"),
        r5000(log, "r5000"), rNegative(log, "r-1");
    // Listed out of queue order, with one below and one above the queues that get drawn, to show
    // that both the order and the limits come from the queue numbers.
    RenderableQueueWalker::Renderables renderables = {{3000, &r3000}, {1000, &r1000}, {5000, &r5000},
                                                      {2500, &r2500}, {4999, &r4999}, {-1, &rNegative}};

    // For queue 2000, r1000 is due and draws first; for 2500, r2500 draws before the object of the
    // same queue. Nothing is left for Finish, as 3000 belongs to the other half, and -1 lies below
    // the start.
    WalkHalf(renderables, kQueueOpaqueStart, kQueueTransparentStart, {2000, 2500}, log);
    EXPECT_EQ((std::vector<std::string>{"flush", "r1000", "object 2000", "flush", "r2500", "object 2500", "flush"}),
              log);

    log.clear();
    // The flush before object 2999 has no renderable after it, since 3000 is not due yet. The
    // second object of queue 3000 causes no further flush, and Finish draws r4999.
    WalkHalf(renderables, kQueueTransparentStart, kQueueRangeEnd, {2999, 3000, 3000}, log);
    EXPECT_EQ((std::vector<std::string>{"flush", "object 2999", "flush", "r3000", "object 3000", "object 3000",
                                        "flush", "r4999"}),
              log)
        << "r3000 draws after 2999's objects and before 3000's; 5000 never draws";
}

TEST(RenderQueues, HalvesSplitAbove2500)
{
    EXPECT_FALSE(IsTransparentQueue(2500));
    EXPECT_TRUE(IsTransparentQueue(2501));
    // A negative queue counts as opaque.
    EXPECT_FALSE(IsTransparentQueue(-1));
}
// ---------------------------------------------------------------- render objects

const char kOpaqueText[] = R"(Shader "Test/Opaque" { SubShader { Tags { "RenderType" = "Opaque" } Pass { } } })";
const char kUntaggedText[] = R"(Shader "Test/Untagged" { SubShader { Pass { } } })";
// The two sub-shaders differ in tag, queue and number of passes. A test can therefore tell from
// the queue, the sub-shader index or the number of logged draws which one was chosen.
const char kReplacementText[] = R"(Shader "Test/Replacement" {
    SubShader { Tags { "RenderType" = "Transparent" } Pass { } Pass { } }
    SubShader { Tags { "RenderType" = "Opaque" "Queue" = "Overlay" } Pass { } }
})";

// Supplies hand-made cull results and a render loop, so that render objects can be built without
// running any culling. Materials made through it are destroyed together with their shaders.
class RenderObjects : public ::testing::Test
{
protected:
    ~RenderObjects() override
    {
        for (Ormel::Material* material : made)
        {
            // The shader has to be fetched while the material still exists. Each material is
            // created from source with a shader of its own, so destroying one shader per material
            // destroys none twice.
            Shader* shader = material->GetShader();
            DestroyObjectHighLevel(material);
            DestroyObjectHighLevel(shader);
        }
    }

    // A queue of -1 means no custom queue: the object then takes the queue of its shader.
    Ormel::Material* MakeMaterial(const char* text, int queue = -1)
    {
        Ormel::Material* material = Ormel::Material::CreateFromShaderSource(text, 0);
        made.push_back(material);
        material->SetCustomRenderQueue(queue);
        return material;
    }

    // Adds a node with an identity world matrix, a box around the given centre and no LOD fade.
    // The node keeps a plain pointer to the renderer, which must outlive its use, and render
    // objects point back at nodes, so nodes are added before the objects are built.
    void AddNode(BaseRenderer& renderer, const Vector3f& center, float invScale = 1.0f)
    {
        VisibleNode& node = results.nodes.emplace_back();
        node.transformInfo = TransformInfo{};
        Matrix4x4SetIdentity(node.transformInfo.worldMatrix);
        node.transformInfo.worldAABB = AABB(center, Vector3f(1, 1, 1));
        node.transformInfo.invScale = invScale;
        node.renderer = &renderer;
        node.renderLoopData = 0;
        node.lodFade = 0.0f;
    }

    // Shaders parse against the current device's abilities.
    CurrentRecordingDevice device;
    std::vector<Ormel::Material*> made;
    CullResults results;
    RenderLoop loop{nullptr};
};

TEST_F(RenderObjects, QueuesSplitTheHalvesAndBadScalesAreLeftOut)
{
    Ormel::Material* at2500 = MakeMaterial(kOpaqueText, 2500);
    Ormel::Material* at2501 = MakeMaterial(kOpaqueText, 2501);
    Ormel::Material* byShader = MakeMaterial(kOpaqueText);
    SlotsRenderer renderer({at2500, at2501, byShader});
    // Both use a valid material, so the scale of their nodes is the only reason for them to be
    // left out.
    SlotsRenderer infinite({at2500}), notANumber({at2500});
    AddNode(renderer, Vector3f(0, 0, -5));
    AddNode(infinite, Vector3f(0, 0, -5), std::numeric_limits<float>::infinity());
    AddNode(notANumber, Vector3f(0, 0, -5), std::numeric_limits<float>::quiet_NaN());

    BuildRenderObjects(loop, results);
    // Of five slots, the two on the badly scaled nodes drop out. Queue 2500 and the shader's 2000
    // go to the opaque list and 2501 to the transparent one.
    ASSERT_EQ(2u, loop.opaqueObjects.size());
    ASSERT_EQ(1u, loop.transparentObjects.size());
    EXPECT_EQ(at2500, loop.opaqueObjects[0].material);
    EXPECT_EQ(2500, loop.opaqueObjects[0].queue);
    EXPECT_EQ(byShader, loop.opaqueObjects[1].material);
    EXPECT_EQ(2000, loop.opaqueObjects[1].queue) << "the shader's Geometry queue";
    // The material index is the slot number in the renderer and not the position in the list: this
    // object is second in the list but comes from slot 2.
    EXPECT_EQ(2, loop.opaqueObjects[1].materialIndex);
    EXPECT_EQ(-1, loop.opaqueObjects[1].subShaderIndex);
    EXPECT_EQ(at2501, loop.transparentObjects[0].material);
    EXPECT_EQ(2501, loop.transparentObjects[0].queue);
    EXPECT_EQ(at2501->GetShader(), loop.transparentObjects[0].shader);
    EXPECT_EQ(&results.nodes[0], loop.transparentObjects[0].visibleNode);
    EXPECT_EQ(255, loop.transparentObjects[0].lightmapIndex);

    BuildRenderObjects(loop, results);
    // If the second call appended to the lists, there would be four objects here.
    EXPECT_EQ(2u, loop.opaqueObjects.size()) << "the lists start empty on each call";
}

// The three nodes are chosen so that distance and depth disagree: the first is far to the side but
// shallow, the other two are straight ahead and differ only in their fudge of 4.
TEST_F(RenderObjects, DistanceKeysBySortModeAndFudge)
{
    Ormel::Material* material = MakeMaterial(kOpaqueText, 3000);
    SlotsRenderer aside({material}), ahead({material}), particles({material}, 4.0f);
    AddNode(aside, Vector3f(10, 0, -1));
    AddNode(ahead, Vector3f(0, 0, -5));
    AddNode(particles, Vector3f(0, 0, -5));

    // The camera at the origin looking down -z: view matrix identity.
    BuildRenderObjects(loop, results);
    ASSERT_EQ(3u, loop.transparentObjects.size());
    // The key is the negated squared distance to the camera: 10 squared plus 1 squared gives -101,
    // and 5 squared gives -25. The fudge is subtracted, so -25 becomes -29. The depth along the
    // view leaves out the sideways offset and stays 1 for the first object.
    EXPECT_FLOAT_EQ(-101.0f, loop.transparentObjects[0].distance);
    EXPECT_FLOAT_EQ(-25.0f, loop.transparentObjects[1].distance);
    EXPECT_FLOAT_EQ(-29.0f, loop.transparentObjects[2].distance) << "a positive fudge sorts farther away";
    EXPECT_FLOAT_EQ(1.0f, loop.transparentObjects[0].distanceAlongView);
    EXPECT_FLOAT_EQ(5.0f, loop.transparentObjects[1].distanceAlongView);

    loop.orthoSort = true;
    BuildRenderObjects(loop, results);
    EXPECT_FLOAT_EQ(-1.0f, loop.transparentObjects[0].distance) << "camera-space z";
    EXPECT_FLOAT_EQ(-5.0f, loop.transparentObjects[1].distance);
    // The fudge is subtracted in this mode too: -5 less 4 is -9.
    EXPECT_FLOAT_EQ(-9.0f, loop.transparentObjects[2].distance);

    // Sorted far to near: by distance the aside object is farthest; by z it is the nearest.
    auto farToNear = [&] {
        std::vector<RenderPassEntry> entries;
        // All three share queue, material and pass, so the distance key decides. Most negative
        // comes first.
        for (int i = 0; i < 3; ++i)
            entries.push_back({i, 0});
        SortRenderPassEntries(kSortForwardTransparent, loop.transparentObjects.data(), entries.data(),
                              entries.data() + entries.size());
        std::vector<int> order;
        for (const RenderPassEntry& e : entries)
            order.push_back(e.roIndex);
        return order;
    };
    // By z the keys are -1, -5 and -9, which gives 2, 1, 0. After switching back they are -101,
    // -25 and -29, which gives 0, 2, 1. The objects must be rebuilt after changing the flag,
    // because the keys are computed at build time.
    EXPECT_EQ((std::vector<int>{2, 1, 0}), farToNear());
    loop.orthoSort = false;
    BuildRenderObjects(loop, results);
    EXPECT_EQ((std::vector<int>{0, 2, 1}), farToNear());
}

TEST(RenderObjectsSortMode, TransparencySortModeChoosesOrthographicSort)
{
    // Mode 2 sorts orthographically even when the second argument is false, and mode 1 does not
    // even when it is true. Mode 0 follows that argument.
    EXPECT_TRUE(UsesOrthographicSort(2, false));
    EXPECT_FALSE(UsesOrthographicSort(1, true));
    EXPECT_TRUE(UsesOrthographicSort(0, true));
    EXPECT_FALSE(UsesOrthographicSort(0, false));
}

TEST_F(RenderObjects, ReplacementShaderChoosesSubShadersByTag)
{
    Ormel::Material* opaque = MakeMaterial(kOpaqueText);
    Ormel::Material* untagged = MakeMaterial(kUntaggedText);
    Ormel::Material* replacementMaterial = MakeMaterial(kReplacementText);
    Shader* replacement = replacementMaterial->GetShader();
    SlotsRenderer renderer({opaque, untagged});
    AddNode(renderer, Vector3f(0, 0, -5));

    // The replacement is described by three fields that work together: the shader, the tag to
    // match on, and whether a tag is used at all.
    results.shaderReplace = replacement;
    results.replacementTagID = GetShaderTagID("RenderType");
    results.replacementHasTag = true;
    BuildRenderObjects(loop, results);
    EXPECT_TRUE(loop.hasReplacement);
    EXPECT_EQ(0u, loop.opaqueObjects.size()) << "the shader without the tag is left out";
    ASSERT_EQ(1u, loop.transparentObjects.size()) << "the replacement's Overlay queue";
    EXPECT_EQ(opaque, loop.transparentObjects[0].material);
    // The material's shader has RenderType Opaque, which matches the second sub-shader of the
    // replacement. That one is in the Overlay queue, 4000, so an object whose own queue is opaque
    // moves to the transparent list. The material stays the original one.
    EXPECT_EQ(1, loop.transparentObjects[0].subShaderIndex);
    EXPECT_EQ(replacement, loop.transparentObjects[0].shader);
    EXPECT_EQ(4000, loop.transparentObjects[0].queue);

    results.replacementHasTag = false;
    BuildRenderObjects(loop, results);
    EXPECT_EQ(2u, loop.opaqueObjects.size() + loop.transparentObjects.size()) << "without a tag every slot draws";
    for (const RenderObjectData& data : loop.opaqueObjects)
        EXPECT_EQ(0, data.subShaderIndex);
    // Cleared before the fixture destroys the replacement shader, so the results are not left
    // pointing at it.
    results.shaderReplace = nullptr;
}
TEST_F(RenderObjects, ReplacementDrawingNearestFirstWithEveryPass)
{
    Ormel::Material* opaque = MakeMaterial(kOpaqueText);
    Ormel::Material* untagged = MakeMaterial(kUntaggedText);
    Shader* replacement = MakeMaterial(kReplacementText)->GetShader();
    std::vector<std::string> log;
    SlotsRenderer far({opaque}), near({opaque}), plain({untagged, opaque});
    far.name = "far", near.name = "near", plain.name = "plain";
    // The log is declared before the renderers and so outlives them. Each draw adds the renderer's
    // name and the material slot.
    for (SlotsRenderer* r : {&far, &near, &plain})
        r->log = &log;
    AddNode(far, Vector3f(0, 0, -5));
    AddNode(near, Vector3f(0, 0, -2));
    AddNode(plain, Vector3f(0, 0, -8));

    // With no current camera the view is the identity: depth is the centre's z.
    RenderNodesWithReplacement(results.nodes.data(), results.nodes.size(), *replacement, "RenderType");
    EXPECT_EQ((std::vector<std::string>{"near 0", "far 0", "plain 1"}), log)
        << "the untagged slot is left out; the Opaque sub-shader has one pass";

    log.clear();
    // Four slots times the two passes of sub-shader 0 make eight draws.
    RenderNodesWithReplacement(results.nodes.data(), results.nodes.size(), *replacement, "");
    // The two slots of one renderer tie; their order is free.
    ASSERT_EQ(8u, log.size()) << "without a tag every slot draws every pass of sub-shader 0";
    // Only the last four entries are sorted, as they belong to the renderer whose slots tie. The
    // first four keep their drawn order, so near before far is still checked.
    std::sort(log.begin() + 4, log.end());
    EXPECT_EQ((std::vector<std::string>{"near 0", "near 0", "far 0", "far 0", "plain 0", "plain 0", "plain 1",
                                        "plain 1"}),
              log);

    // Objects sort by their distance key, larger nearer.
    BuildRenderObjects(loop, results);
    // The objects were built without a replacement in the results, so all four slots are in the
    // opaque list with their own shaders. The replacement is applied only by the call below.
    // Squared distances 4, 25 and 64 give the keys -4, -25 and -64.
    log.clear();
    RenderObjectsWithReplacement(loop.opaqueObjects.data(), loop.opaqueObjects.size(), *replacement, "RenderType");
    EXPECT_EQ((std::vector<std::string>{"near 0", "far 0", "plain 1"}), log);
}
TEST_F(RenderObjects, RebuildingAndSortingTakesNoMemoryAfterWarmUp)
{
    Ormel::Material* opaque = MakeMaterial(kOpaqueText);
    Ormel::Material* transparent = MakeMaterial(kOpaqueText, 3000);
    std::vector<std::unique_ptr<SlotsRenderer>> renderers;
    for (int i = 0; i < 2000; ++i)
    {
        // Nodes hold plain pointers to the renderers. Allocating each one separately keeps its
        // address fixed while the vector grows.
        renderers.push_back(std::make_unique<SlotsRenderer>(std::vector<Ormel::Material*>{i % 3 ? opaque : transparent}));
        AddNode(*renderers.back(), Vector3f((float)(i % 40), 0, -(float)(i / 40)));
    }
    std::vector<RenderPassEntry> entries;
    // Room for every object up front, so the test's own list does not add to the counts.
    entries.reserve(renderers.size());
    auto frame = [&] {
        BuildRenderObjects(loop, results);
        entries.clear();
        for (int i = 0; i < (int)loop.opaqueObjects.size(); ++i)
            entries.push_back({i, kForwardFirstPassBit});
        SortRenderPassEntries(kSortForwardOpaque, loop.opaqueObjects.data(), entries.data(),
                              entries.data() + entries.size());
    };
    // The first run grows the lists and any scratch memory to the size this scene needs. The
    // counters are read after it, and the second run must leave them unchanged.
    frame();
    const int64_t heap = OperatorNewCount();
    const int64_t engine = EngineAllocationCount();
    frame();
    EXPECT_EQ(OperatorNewCount(), heap);
    EXPECT_EQ(EngineAllocationCount(), engine);
    // Indices divisible by 3 use the transparent material: 0 to 1998 in steps of 3 is 667 of 2000,
    // which leaves 1333 opaque. This also shows that the second run still did its full work.
    EXPECT_EQ(1333u, loop.opaqueObjects.size());
    EXPECT_EQ(667u, loop.transparentObjects.size());
}
TEST_F(RenderObjects, AWholeFrameOfTheRenderLoopTakesNoMemoryAfterWarmUp)
{
    Ormel::GameObject* gameObject = CreateGameObjectWithComponents("Cam", "Transform", nullptr);
    std::string error;
    Camera* camera = static_cast<Camera*>(AddComponentByClassName(*gameObject, "Camera", error));
    ASSERT_NE(camera, nullptr) << error;
    camera->SetClearFlags(Camera::kSolidColor);
    // The recording device would otherwise store the calls of the frame, and that memory would be
    // counted along with the render loop's.
    device->SetCallKeeping(RecordingGfxDevice::kKeepNoCalls);
    Ormel::Material* opaque = MakeMaterial(kOpaqueText);
    Ormel::Material* transparent = MakeMaterial(kOpaqueText, 3000);
    std::vector<std::unique_ptr<SlotsRenderer>> renderers;
    for (int i = 0; i < 2000; ++i)
    {
        renderers.push_back(std::make_unique<SlotsRenderer>(std::vector<Ormel::Material*>{i % 3 ? opaque : transparent}));
        AddNode(*renderers.back(), Vector3f((float)(i % 40), 0, (float)(1 + i / 40)));
    }
    // Set by hand because no culling run has filled in these results.
    results.isValid = true;
    // One renderer says it was drawn (a short name: no memory for the text).
    std::vector<std::string> drawn;
    drawn.reserve(4);
    // Renderer 0 has the transparent material, so its entry in the log shows that the frame got as
    // far as the transparent half.
    renderers[0]->name = "r";
    renderers[0]->log = &drawn;
    for (int path : {Camera::kRenderPathForward, Camera::kRenderPathVertex})
    {
        // Each path gets its own warm-up frame, as the two use different passes and lists.
        DoRenderLoop(GetCameraRenderLoop(*camera), path, results);
        // Clearing keeps the reserved capacity, so logging the one draw of the measured frame
        // takes no memory.
        drawn.clear();
        const int64_t heap = OperatorNewCount();
        const int64_t engine = EngineAllocationCount();
        DoRenderLoop(GetCameraRenderLoop(*camera), path, results);
        // The counters are checked before the drawn list, because building the expected list
        // allocates memory itself.
        EXPECT_EQ(OperatorNewCount(), heap) << path;
        EXPECT_EQ(EngineAllocationCount(), engine) << path;
        EXPECT_EQ(drawn, (std::vector<std::string>{"r 0"}));
        EXPECT_EQ(GetCameraRenderLoop(*camera).opaqueObjects.size() + GetCameraRenderLoop(*camera).transparentObjects.size(),
                  2000u);
    }
    DestroyObjectHighLevel(gameObject);
}
// ---------------------------------------------------------------- image filter order

void FilterA(Ormel::Component*, RenderTexture*, RenderTexture*) {}
// The two callbacks do nothing; the test uses them only as different function addresses.
void FilterB(Ormel::Component*, RenderTexture*, RenderTexture*) {}

// Filters are kept in the order of their components on the game object, whatever order they are
// added in. The components are one Transform at index 0 and five mesh filters at 1 to 5.
TEST(ImageFilterOrder, ComponentOrderAddingTwiceAndRemovingAll)
{
    Ormel::GameObject* gameObject = CreateGameObjectWithComponents("Filters", "Transform", nullptr);
    std::vector<Ormel::Component*> components = {gameObject->GetComponentAtIndex(0)};
    for (int i = 1; i < 6; ++i)
    {
        MeshFilter* filter = MakeObject<MeshFilter>();
        gameObject->AddComponentInternal(filter);
        components.push_back(filter);
    }
    ASSERT_EQ(3, GetComponentIndexInGameObject(*components[3]));
    MeshFilter* loose = MakeObject<MeshFilter>();
    // A component without a game object has no position, which is reported as -1.
    EXPECT_EQ(-1, GetComponentIndexInGameObject(*loose));

    ImageFilters chain;
    auto names = [&](const dynamic_array<ImageFilter>& list) {
        std::vector<std::string> out;
        for (const ImageFilter& f : list)
        {
            const int index = GetComponentIndexInGameObject(*f.behaviour);
            // Writes a filter as component index plus callback, so 5b is component 5 with FilterB.
            out.push_back(std::to_string(index) + (f.callback == FilterA ? "a" : "b"));
        }
        return out;
    };
    // The list grows from 5a to 1a 5a, then 1a 3a 5a. The next two belong to component 5 again and
    // go behind its existing entries, giving 5a 5b 5a. The last filter has its final flag set,
    // which sends it to the after-opaque list.
    chain.AddImageFilter({components[5], FilterA, false, false});
    chain.AddImageFilter({components[1], FilterA, false, false});
    chain.AddImageFilter({components[3], FilterA, false, false});
    chain.AddImageFilter({components[5], FilterB, false, false});
    chain.AddImageFilter({components[5], FilterA, false, false});
    chain.AddImageFilter({components[2], FilterA, false, true});
    EXPECT_EQ((std::vector<std::string>{"1a", "3a", "5a", "5b", "5a"}), names(chain.GetFilters()))
        << "3 between 1 and 5; a later 5 after the first; adding twice gives two entries";
    EXPECT_EQ((std::vector<std::string>{"2a"}), names(chain.GetAfterOpaqueFilters()));

    // The flags are not compared; both lists lose the behaviour's entries with that callback.
    chain.AddImageFilter({components[5], FilterA, true, true});
    // Removes both 5a entries from the first list and the one just added from the after-opaque
    // list. 5b stays, since its callback differs.
    chain.RemoveImageFilter({components[5], FilterA, false, false});
    EXPECT_EQ((std::vector<std::string>{"1a", "3a", "5b"}), names(chain.GetFilters()));
    EXPECT_EQ((std::vector<std::string>{"2a"}), names(chain.GetAfterOpaqueFilters()));

    // This filter was not added to the game object, so it has to be destroyed separately.
    DestroyObjectHighLevel(loose);
    DestroyObjectHighLevel(gameObject);
}
} // namespace
