// The occlusion-culling kit over a row of four rooms along +z, each 10 deep: A (z 0..10), B,
// C and D. Doors lead from A to B (gate 0, at z 10) and from B to C (gate 1, at z 20); a wall
// stands between C and D. One object stands in the middle of each room, and one more in A
// behind a camera that stands at z 3 looking along +z.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/occlusion_kit/OcclusionKit.h"
#include "platform/occlusion_kit/TomeFormat.h"
#include "platform/occlusion_kit/TomeWriter.h"

using namespace occlusion;

namespace
{
// The values double as cell indices, which holds because WriteRooms adds the cells in this order,
// and as the factor that places each room along z.
enum
{
    kRoomA,
    kRoomB,
    kRoomC,
    kRoomD
};
// The first four equal the number of the room they stand in, and the one behind the camera comes
// last. WriteRooms has to add the objects in this order, since the queries report these indices.
enum
{
    kObjectA,
    kObjectB,
    kObjectC,
    kObjectD,
    kObjectBehind
};

struct Box
{
    float minimum[3];
    float maximum[3];
};

// Room 2, for example, spans z 20 to 30, with x from -5 to 5 and y from 0 to 5. Neighbours share
// the plane between them.
Box RoomBox(int room)
{
    const float z = 10.0f * (float)room;
    return {{-5.0f, 0.0f, z}, {5.0f, 5.0f, z + 10.0f}};
}

Box BoxAt(float x, float y, float z, float half = 0.5f)
{
    return {{x - half, y - half, z - half}, {x + half, y + half, z + half}};
}

// Objects carry user index 100 + their index; gates 200 + theirs.
std::vector<uint8_t> WriteRooms()
{
    TomeWriter writer;
    for (int room = kRoomA; room <= kRoomD; ++room)
    {
        Box box = RoomBox(room);
        writer.AddCell(box.minimum, box.maximum);
    }
    for (int room = kRoomA; room <= kRoomD; ++room)
    {
        Box box = BoxAt(0.0f, 2.0f, 10.0f * (float)room + 5.0f);
        // AddObject returns the object's index, and AddCellObject enters it in the room's list.
        // Both are needed: an object in no cell's list would be in the tome but be found through
        // no room.
        writer.AddCellObject(room, writer.AddObject(100 + (uint32_t)room, box.minimum, box.maximum));
    }
    Box behind = BoxAt(0.0f, 2.0f, 1.0f);
    writer.AddCellObject(kRoomA, writer.AddObject(100 + kObjectBehind, behind.minimum, behind.maximum));
    for (int gate = 0; gate < 2; ++gate)
    {
        const float z = 10.0f * (float)(gate + 1);
        // The door is flat, with the same z at both ends, so a box without thickness has to count
        // as valid data.
        Box door = {{-1.0f, 0.0f, z}, {1.0f, 3.0f, z}};
        int index = writer.AddGate(200 + (uint32_t)gate, gate, gate + 1, door.minimum, door.maximum);
        // The gate goes into the lists of both cells it joins, so that it can be crossed either
        // way; the test that looks back from B to A needs the second entry.
        writer.AddCellGate(gate, index);
        writer.AddCellGate(gate + 1, index);
    }
    return writer.Write();
}

// The tests pass temporary vectors, and the stream ends with this function, so the loaded tome has
// to own its bytes and must not point into either.
const Tome* LoadBytes(const std::vector<uint8_t>& bytes, Allocator* allocator = nullptr)
{
    MemInputStream stream(bytes.data(), bytes.size());
    return Tome::Load(stream, allocator);
}

// A tome's memory comes from an allocator, so it has to go back through Unload; a plain delete
// would not match.
struct TomeDeleter
{
    void operator()(const Tome* tome) const { Tome::Unload(tome); }
};
typedef std::unique_ptr<const Tome, TomeDeleter> TomePtr;

// A perspective view (90 degrees, near 0.1, far 100) from position along +z (or -z with
// backwards), as a column-major world-to-clip matrix.
std::vector<float> ViewAlongZ(const float position[3], bool backwards = false)
{
    const float nearPlane = 0.1f;
    const float farPlane = 100.0f;
    const float zSign = backwards ? 1.0f : -1.0f;
    // View: x and y as they are, view z = zSign * (world z - position z); projection of the
    // usual right-handed kind, looking down view -z.
    std::vector<float> m(16, 0.0f);
    // a is about -1.002 and b about -0.2. Looking forwards, a point 0.1 ahead gets clip z -0.1 and
    // w 0.1, so -1 after the division, and one 100 ahead gets 100 over 100, so 1.
    const float a = (nearPlane + farPlane) / (nearPlane - farPlane);
    const float b = 2.0f * nearPlane * farPlane / (nearPlane - farPlane);
    // A scale of 1 gives the 90 degrees: a point is in view while its sideways distance is no
    // greater than its distance ahead. x is not flipped for the backwards view, which mirrors the
    // picture but leaves the volume in view the same.
    m[0] = 1.0f;
    m[12] = -position[0];
    m[5] = 1.0f;
    m[13] = -position[1];
    m[10] = a * zSign;
    m[14] = a * -zSign * position[2] + b;
    // The next two terms make w the distance ahead of the camera. From z 3 looking forwards, a
    // point at z 15 gets w 12 and one at z 1 gets -2, which puts it behind.
    m[11] = -zSign;
    m[15] = zSign * position[2];
    return m;
}

class RoomsQuery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Tome.reset(LoadBytes(WriteRooms()));
        ASSERT_NE(m_Tome, nullptr);
        m_Query.reset(new Query(m_Tome.get()));
        // The tome says how many bytes its gate states take, and the memory starts zeroed.
        m_GateMemory.assign(m_Tome->GetGateStateSize(), 0);
    }

    // The objects seen from the position, with the cells in clusters.
    ErrorCode Look(const float position[3], bool backwards = false)
    {
        std::vector<float> matrix = ViewAlongZ(position, backwards);
        Camera camera(matrix.data(), position);
        // Both lists are set up anew for each look, so nothing from an earlier query remains.
        // Eight slots are more than the five objects, and four clusters are exactly the four
        // rooms.
        m_Objects.Init(m_ObjectMemory, 8);
        m_Clusters.Init(m_ClusterMemory, 4);
        return m_Query->QueryPortalVisibility(kQueryFillOcclusionBuffer, Visibility(&m_Objects, &m_Clusters, &m_Buffer),
                                              camera);
    }
    static std::vector<int> Items(const IndexList& list) { return std::vector<int>(list.GetPtr(), list.GetPtr() + list.GetSize()); }
    bool BoxVisible(const Box& box) const { return m_Buffer.IsAABBVisible(box.minimum, box.maximum) != 0; }

    // The query keeps working on the tome it was given, so the tome is declared first and thus
    // destroyed after it.
    TomePtr m_Tome;
    std::unique_ptr<Query> m_Query;
    std::vector<uint8_t> m_GateMemory;
    int m_ObjectMemory[8];
    int m_ClusterMemory[4];
    IndexList m_Objects;
    IndexList m_Clusters;
    OcclusionBuffer m_Buffer;
    // Inside A, with that room's middle object 2 ahead and the other one 2 behind.
    const float m_InA[3] = {0.0f, 2.0f, 3.0f};
};

TEST(OcclusionTome, WrittenDataLoadsWithItsTablesAndBytes)
{
    std::vector<uint8_t> bytes = WriteRooms();
    TomePtr tome(LoadBytes(bytes));
    ASSERT_NE(tome, nullptr);
    EXPECT_EQ(tome->GetStatus(), Tome::kStatusOK);
    EXPECT_EQ(tome->GetObjectCount(), 5);
    EXPECT_EQ(tome->GetGateCount(), 2);
    EXPECT_EQ(tome->GetClusterCount(), 4);
    EXPECT_EQ(tome->GetObjectUserID(kObjectC), 102);
    // Five objects have the indices 0 to 4, so 5 is the first one out of range. Such an index
    // answers -1, as a negative one does for gates.
    EXPECT_EQ(tome->GetObjectUserID(5), -1);
    EXPECT_EQ(tome->GetGateUserID(1), 201);
    EXPECT_EQ(tome->GetGateUserID(-1), -1);
    EXPECT_EQ(tome->GetGateStateSize(), 4u);
    EXPECT_EQ(GetTomeSize(tome.get()), bytes.size());
    // Loading keeps the data byte for byte, so a tome can be written out again from GetData and
    // GetSize.
    EXPECT_EQ(std::vector<uint8_t>(tome->GetData(), tome->GetData() + tome->GetSize()), bytes);
    EXPECT_EQ(GetTomeSize(nullptr), 0u);
}

TEST(OcclusionTome, OlderDataLoadsAsDeprecatedAndAnswersNoQuery)
{
    // Old data still gives a tome, with a status of its own, which lets a host tell it from
    // damaged data, where the load returns null. It holds no objects, and a query on it fails with
    // an error code.
    TomePtr tome(LoadBytes(TomeWriter::WriteDeprecated()));
    ASSERT_NE(tome, nullptr);
    EXPECT_EQ(tome->GetStatus(), Tome::kStatusDeprecated);
    EXPECT_EQ(tome->GetObjectCount(), 0);
    Query query(tome.get());
    const float position[3] = {0, 0, 0};
    std::vector<float> matrix = ViewAlongZ(position);
    Camera camera(matrix.data(), position);
    EXPECT_EQ(query.QueryPortalVisibility(0, Visibility(nullptr, nullptr, nullptr), camera), kErrorBadData);
}

// Each damaged copy of good data is refused whole.
TEST(OcclusionTome, DamagedDataIsRefused)
{
    const std::vector<uint8_t> good = WriteRooms();
    auto word = [](std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
        std::memcpy(bytes.data() + offset, &value, 4);
    };
    auto floatAt = [](std::vector<uint8_t>& bytes, size_t offset, float value) {
        std::memcpy(bytes.data() + offset, &value, 4);
    };
    // The tables follow one another in this order without gaps, and the index lists come last.
    // They begin with A's two object entries, so the first gate entry lies 8 bytes in.
    const size_t objects = sizeof(TomeHeader);
    const size_t gates = objects + 5 * sizeof(TomeObject);
    const size_t cells = gates + 2 * sizeof(TomeGate);
    const size_t lists = cells + 4 * sizeof(TomeCell);
    struct Case
    {
        const char* what;
        // Most indices are damaged to the first value out of range: cell 4 of 0 to 3, object 5 of
        // 0 to 4, gate 2 of 0 and 1. The wrapping range starts at 0xFFFFFFFF, where start plus
        // count overflows 32 bits and could look small again.
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const Case cases[] = {
        {"magic", [&](std::vector<uint8_t>& b) { b[0] ^= 1; }},
        {"version", [&](std::vector<uint8_t>& b) { word(b, 4, 3); }},
        {"total size", [&](std::vector<uint8_t>& b) { word(b, 8, (uint32_t)b.size() + 4); }},
        {"object count", [&](std::vector<uint8_t>& b) { word(b, 12, 6); }},
        {"objects beyond the limit", [&](std::vector<uint8_t>& b) { word(b, 12, kMaxObjects + 1); }},
        {"trailing byte", [&](std::vector<uint8_t>& b) { b.push_back(0); }},
        {"gate's cell", [&](std::vector<uint8_t>& b) { word(b, gates + 8, 4); }},
        {"object box inverted", [&](std::vector<uint8_t>& b) { floatAt(b, objects + 4, 99.0f); }},
        {"cell box not a number", [&](std::vector<uint8_t>& b) { floatAt(b, cells, std::nanf("")); }},
        {"gate box infinite", [&](std::vector<uint8_t>& b) { floatAt(b, gates + 24, INFINITY); }},
        {"cell's objects past the list", [&](std::vector<uint8_t>& b) { word(b, cells + 28, 1000); }},
        {"cell's range wrapping", [&](std::vector<uint8_t>& b) { word(b, cells + 24, 0xFFFFFFFFu); }},
        {"object entry", [&](std::vector<uint8_t>& b) { word(b, lists, 5); }},
        {"gate entry", [&](std::vector<uint8_t>& b) { word(b, lists + 8, 2); }},
        {"deprecated with a body", [&](std::vector<uint8_t>& b) { word(b, 4, kTomeDeprecatedVersion); }},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        TomePtr tome(LoadBytes(bytes));
        EXPECT_EQ(tome, nullptr) << c.what;
    }
    // Cuts the data at each length from 0 up to one byte short, so a read past the end of any
    // table would show up here.
    for (size_t length = 0; length < good.size(); ++length)
    {
        std::vector<uint8_t> cut(good.begin(), good.begin() + (ptrdiff_t)length);
        TomePtr tome(LoadBytes(cut));
        EXPECT_EQ(tome, nullptr) << length;
    }
}

TEST(OcclusionTome, LoadsThroughTheHostsAllocatorAndFreesThroughIt)
{
    struct CountingAllocator : Allocator
    {
        void* Allocate(size_t size, size_t alignment) override
        {
            ++allocations;
            return ::operator new(size, std::align_val_t(alignment));
        }
        void Free(void* block) override
        {
            // Free is told no alignment, so the delete assumes 16. That has to be the alignment
            // Allocate was asked for, as aligned new and delete must agree.
            ++frees;
            ::operator delete(block, std::align_val_t(16));
        }
        int allocations = 0;
        int frees = 0;
    } allocator;
    const Tome* tome = LoadBytes(WriteRooms(), &allocator);
    ASSERT_NE(tome, nullptr);
    EXPECT_EQ(allocator.allocations, 1);
    // Unload is given no allocator, so the tome itself has to know the one it came from.
    Tome::Unload(tome);
    EXPECT_EQ(allocator.frees, 1);
    std::vector<uint8_t> damaged = WriteRooms();
    // The last byte lies in the last list entry. On a little-endian machine 0x7f there makes an
    // index far past the object table.
    damaged[damaged.size() - 1] = 0x7f;
    EXPECT_EQ(LoadBytes(damaged, &allocator), nullptr);
    EXPECT_EQ(allocator.allocations, allocator.frees) << "refused data gives its memory back";
}

TEST_F(RoomsQuery, TheCameraSeesThroughOpenGatesButNotThroughWallsOrBehindItself)
{
    // The camera looks through the door at z 10 and then the one at z 20. D's object at z 35 is
    // well within the far plane of 100, so its absence is due to the wall alone.
    ASSERT_EQ(Look(m_InA), kErrorOK);
    EXPECT_EQ(Items(m_Objects), (std::vector<int>{kObjectA, kObjectB, kObjectC}))
        << "D's object lies in the view but no gate leads there; the one behind the camera is out of view";
    EXPECT_EQ(Items(m_Clusters), (std::vector<int>{kRoomA, kRoomB, kRoomC}));
    EXPECT_EQ(m_Query->FindCell(m_InA), kRoomA);
}

TEST_F(RoomsQuery, ClosedGatesHideWhatLiesBehindThem)
{
    struct Case
    {
        bool open0, open1;
        std::vector<int> objects;
    };
    // With gate 0 closed, C disappears too although gate 1 is open, because the way to C leads
    // through B.
    for (const Case& c : {Case{false, true, {kObjectA}}, Case{true, false, {kObjectA, kObjectB}},
                          Case{true, true, {kObjectA, kObjectB, kObjectC}}})
    {
        GateStateVector states(m_GateMemory.data(), m_GateMemory.size(), true);
        states.SetState(0, c.open0);
        states.SetState(1, c.open1);
        // The tome has two gates, so index 99 names none; setting it must change neither the
        // results nor memory past the vector's end.
        states.SetState(99, true);
        m_Query->SetGateStates(&states);
        ASSERT_EQ(Look(m_InA), kErrorOK);
        EXPECT_EQ(Items(m_Objects), c.objects) << c.open0 << c.open1;
    }
}

TEST_F(RoomsQuery, AGateOutOfViewLeadsNowhere)
{
    // From room B looking back towards A, C's door is behind the camera.
    const float inB[3] = {0.0f, 2.0f, 18.0f};
    // From z 18 looking towards -z, the door at z 10 lies 8 ahead and the one at z 20 lies 2
    // behind. The object at z 1, unseen in the other tests, is now in view.
    ASSERT_EQ(Look(inB, true), kErrorOK);
    EXPECT_EQ(Items(m_Objects), (std::vector<int>{kObjectA, kObjectB, kObjectBehind}));
    EXPECT_EQ(Items(m_Clusters), (std::vector<int>{kRoomA, kRoomB}));
}

TEST_F(RoomsQuery, ACameraInNoCellIsOutsideAndLeavesTheBufferOpen)
{
    ASSERT_EQ(Look(m_InA), kErrorOK);
    OcclusionBuffer fresh;
    // The look before has filled the buffer. Overwriting it with a fresh one makes sure that the
    // checks below see what the failed query left and not the earlier result.
    m_Buffer = fresh;
    const float outside[3] = {0.0f, 2.0f, -5.0f};
    EXPECT_EQ(Look(outside), kErrorOutsideScene);
    EXPECT_EQ(m_Objects.GetSize(), 0);
    EXPECT_EQ(m_Clusters.GetSize(), 0);
    EXPECT_FALSE(m_Buffer.IsFilled());
    EXPECT_TRUE(BoxVisible(BoxAt(0, 2, 35))) << "an unfilled buffer hides nothing";
    // Comparisons with NaN are false, so such a position lies within no cell and ends up outside
    // like any other.
    const float nowhere[3] = {std::nanf(""), 0.0f, 0.0f};
    EXPECT_EQ(Look(nowhere), kErrorOutsideScene);
}

TEST_F(RoomsQuery, TheBufferShowsBoxesInViewThatMeetASeenCell)
{
    ASSERT_EQ(Look(m_InA), kErrorOK);
    EXPECT_TRUE(BoxVisible(BoxAt(2, 2, 25))) << "in C";
    // The box spans z 29.5 to 30.5 and so reaches half a unit into C, which is enough to count as
    // meeting it.
    EXPECT_TRUE(BoxVisible(BoxAt(0, 2, 30))) << "touching C";
    EXPECT_FALSE(BoxVisible(BoxAt(0, 2, 35))) << "in D";
    EXPECT_FALSE(BoxVisible(BoxAt(0, 2, 1))) << "behind the camera";
    // The box is 22 ahead and 6 up, so well within the view, but its underside at y 7.5 is above
    // the ceilings at 5. Being in view is not enough without a seen cell.
    EXPECT_FALSE(BoxVisible(BoxAt(0, 8, 25))) << "in view above every room";
    // The third argument does not open the gates: gate 1 is never set here and counts as closed,
    // which is what hides C below.
    GateStateVector states(m_GateMemory.data(), m_GateMemory.size(), true);
    states.SetState(0, true);
    m_Query->SetGateStates(&states);
    ASSERT_EQ(Look(m_InA), kErrorOK);
    EXPECT_FALSE(BoxVisible(BoxAt(2, 2, 25))) << "C behind a closed gate";
    EXPECT_TRUE(BoxVisible(BoxAt(2, 2, 15)));
}

TEST_F(RoomsQuery, ListsStopAtTheirCapacity)
{
    std::vector<float> matrix = ViewAlongZ(m_InA);
    Camera camera(matrix.data(), m_InA);
    int memory[2];
    // The list starts with a size of 2, so the query has to replace old contents and not append to
    // them. SetSize above the capacity is held at 2.
    IndexList objects(memory, 2, 2);
    EXPECT_EQ(objects.GetSize(), 2);
    objects.SetSize(5);
    EXPECT_EQ(objects.GetSize(), 2);
    // Three objects are visible and two fit. The query keeps the first two and still reports
    // success, so a full list is the caller's one hint that more may exist.
    ASSERT_EQ(m_Query->QueryPortalVisibility(0, Visibility(&objects, nullptr, &m_Buffer), camera), kErrorOK);
    EXPECT_EQ(Items(objects), (std::vector<int>{kObjectA, kObjectB}));
    EXPECT_FALSE(m_Buffer.IsFilled()) << "filled only when asked";
}

TEST_F(RoomsQuery, ExtraPlanesCutTheView)
{
    std::vector<float> matrix = ViewAlongZ(m_InA);
    Camera camera(matrix.data(), m_InA);
    // Keep z <= 16: room C's object and its door fall away; the fifth plane is ignored.
    const float planes[5][4] = {{0, 0, -1, 16}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, -1000}};
    // A point is kept while the plane's sum is not negative: for z 15 it is -15 + 16 = 1, for the
    // door at z 20 it is -4. All-zero planes give 0 and cut nothing. The fifth would demand z of
    // at least 1000 and empty the result if it were used.
    camera.SetExtraPlanes(planes, 5);
    // Six planes of the view and the four extra ones that are taken.
    EXPECT_EQ(camera.GetPlaneCount(), 10);
    m_Objects.Init(m_ObjectMemory, 8);
    ASSERT_EQ(m_Query->QueryPortalVisibility(0, Visibility(&m_Objects, nullptr, nullptr), camera), kErrorOK);
    EXPECT_EQ(Items(m_Objects), (std::vector<int>{kObjectA, kObjectB}));
}

TEST_F(RoomsQuery, ShadowCastersComeFromTheCellsTheCameraSees)
{
    // The shadow queries take the seen cells from the buffer, so a look that fills it has to come
    // first.
    ASSERT_EQ(Look(m_InA), kErrorOK);
    alignas(16) static uint8_t work[kShadowWorkMemorySize];
    int memory[8];
    IndexList casters(memory, 8);
    // No planes means a light without bounds, so nothing is cut away and the seen cells alone
    // decide.
    ShadowCasterLight everywhere = {nullptr, 0};
    ASSERT_EQ(m_Query->QueryStaticShadowCasters(everywhere, m_Buffer, casters, work, sizeof work), kErrorOK);
    EXPECT_EQ(Items(casters), (std::vector<int>{kObjectA, kObjectB, kObjectC, kObjectBehind}))
        << "casters out of view count; D is seen from no cell the camera sees";

    const float nearHalf[1][4] = {{0, 0, -1, 16}};
    ShadowCasterLight light = {nearHalf, 1};
    ASSERT_EQ(m_Query->QueryStaticShadowCasters(light, m_Buffer, casters, work, sizeof work), kErrorOK);
    EXPECT_EQ(Items(casters), (std::vector<int>{kObjectA, kObjectB, kObjectBehind}));

    // Boxes in B, D, A and C.
    const float boxes[4][6] = {{-1, 1, 14, 1, 2, 16}, {-1, 1, 34, 1, 2, 36}, {-1, 1, 2, 1, 2, 4}, {-1, 1, 24, 1, 2, 26}};
    // The results are positions in the boxes array, not object indices: 0 is B's box, 2 is A's and
    // 3 is C's.
    ASSERT_EQ(m_Query->QueryDynamicShadowCasters(everywhere, m_Buffer, boxes, 4, casters, work, sizeof work), kErrorOK);
    EXPECT_EQ(Items(casters), (std::vector<int>{0, 2, 3})) << "D's box meets no seen cell";
    ASSERT_EQ(m_Query->QueryDynamicShadowCasters(light, m_Buffer, boxes, 4, casters, work, sizeof work), kErrorOK);
    EXPECT_EQ(Items(casters), (std::vector<int>{0, 2})) << "C's box lies past the light";

    // The work memory has to be aligned and large enough, and a box count above 0 needs boxes.
    // Each of the three calls breaks this and is refused.
    EXPECT_EQ(m_Query->QueryStaticShadowCasters(light, m_Buffer, casters, work + 4, sizeof work - 4),
              kErrorInvalidArgument);
    EXPECT_EQ(m_Query->QueryStaticShadowCasters(light, m_Buffer, casters, work, 1024), kErrorInvalidArgument);
    EXPECT_EQ(m_Query->QueryDynamicShadowCasters(light, m_Buffer, nullptr, 2, casters, work, sizeof work),
              kErrorInvalidArgument);
    // The list held two entries from the last good query, so a refused query empties it and leaves
    // no old casters to be drawn.
    EXPECT_EQ(casters.GetSize(), 0);
}
} // namespace
