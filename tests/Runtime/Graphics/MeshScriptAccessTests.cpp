// What scripts change meshes through: the channel setters with their limits and messages, the
// getters, normals from triangles, and a component's own copy of its mesh.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Graphics/MeshUsers.h"

namespace
{
// The tests look for these texts inside the logged messages, so a change of wording in the mesh
// code has to be made here too.
const char* const kTooLarge = "Mesh.vertices is too large. A mesh may not have more than 65000 vertices.";
const char* const kTooSmall = "Mesh.vertices is too small. The supplied vertex array has less vertices than are "
                              "referenced by the triangles array.";

// The name is the member as scripts know it, such as "uv2" for the second texture coordinates, and
// not the name of the setter.
std::string OutOfBounds(const char* name)
{
    return std::string("Mesh.") + name +
           " is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.";
}

// Vertex v lies at (v, 0, 0), so a position read back tells which vertex it came from.
std::vector<Vector3f> LineAlongX(uint32_t count)
{
    std::vector<Vector3f> positions;
    for (uint32_t v = 0; v < count; ++v)
        positions.emplace_back((float)v, 0.0f, 0.0f);
    return positions;
}

class MeshScriptAccess : public MeshUsers
{
protected:
    // The mesh gets positions only, with no triangles and no other channel. The source array is
    // gone when this returns, so what the tests read later is the mesh's own data.
    Mesh* ScriptMesh(uint32_t count)
    {
        Mesh* mesh = NewMesh();
        const std::vector<Vector3f> positions = LineAlongX(count);
        mesh->SetVertices(positions.data(), count);
        return mesh;
    }
    static std::vector<ColorRGBA32> Colors32(const Mesh& mesh)
    {
        // The getter writes one colour per vertex into the caller's memory, so the array must have
        // its full size first.
        std::vector<ColorRGBA32> colors(mesh.GetVertexCount());
        mesh.GetColors32(colors.data());
        return colors;
    }
};

bool SameColor(const ColorRGBA32& a, const ColorRGBA32& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
} // namespace

TEST_F(MeshScriptAccess, VerticesAreLimitedTo65535)
{
    LogRecorder log;
    Mesh* mesh = NewMesh();
    // Both calls read from this one array, which is long enough for the refused count as well.
    std::vector<Vector3f> positions(65536, Vector3f(1, 2, 3));
    mesh->SetVertices(positions.data(), 65535);
    EXPECT_TRUE(log.Empty()) << log.Texts();
    EXPECT_EQ(mesh->GetVertexCount(), 65535u);

    // One vertex more than the largest accepted count. The refusal is logged once and the mesh
    // keeps its 65535 vertices.
    mesh->SetVertices(positions.data(), 65536);
    EXPECT_EQ(log.CountContaining(kTooLarge), 1) << log.Texts();
    EXPECT_EQ(mesh->GetVertexCount(), 65535u);
}

TEST_F(MeshScriptAccess, FewerVerticesThanTheIndicesNameAreRefused)
{
    LogRecorder log;
    Mesh* mesh = ScriptMesh(10);
    // The highest index is 7, so eight is the smallest vertex count that keeps these triangles
    // valid.
    ASSERT_TRUE(SetIndices(*mesh, {0, 7, 2}));
    const std::vector<Vector3f> positions = LineAlongX(8);

    // With six vertices index 7 would point past the end, so the call is refused and the ten old
    // vertices stay.
    mesh->SetVertices(positions.data(), 6);
    EXPECT_EQ(log.CountContaining(kTooSmall), 1) << log.Texts();
    EXPECT_EQ(mesh->GetVertexCount(), 10u);

    // The first refusal is cleared from the log, so that the empty log below speaks for the
    // accepted call alone.
    log.Clear();
    mesh->SetVertices(positions.data(), 8);
    EXPECT_TRUE(log.Empty()) << log.Texts();
    EXPECT_EQ(mesh->GetVertexCount(), 8u);
}

TEST_F(MeshScriptAccess, NewVerticesTakeDefaultsInTheOtherChannels)
{
    Mesh* mesh = ScriptMesh(4);
    const std::vector<ColorRGBA32> red(4, ColorRGBA32(255, 0, 0, 255));
    mesh->SetColors32(red.data(), 4);
    const std::vector<Vector3f> positions = LineAlongX(6);
    // Growing from four to six vertices keeps the old colours of vertices 0 to 3 and has to fill
    // in those of 4 and 5, for which nobody gave a value.
    mesh->SetVertices(positions.data(), 6);
    const std::vector<ColorRGBA32> colors = Colors32(*mesh);
    ASSERT_EQ(colors.size(), 6u);
    EXPECT_TRUE(SameColor(colors[3], red[0]));
    for (uint32_t v : {4u, 5u})
        EXPECT_TRUE(SameColor(colors[v], ColorRGBA32(255, 255, 255, 255))) << "vertex " << v;

    // A mesh cleared with its layout kept has the colour channel but no vertices: what it
    // grows to has white colours too, not what the memory held.
    mesh->Clear(true);
    mesh->SetVertices(positions.data(), 3);
    for (const ColorRGBA32& color : Colors32(*mesh))
        EXPECT_TRUE(SameColor(color, ColorRGBA32(255, 255, 255, 255)));
}

TEST_F(MeshScriptAccess, OnlyANewVertexCountRecomputesTheBounds)
{
    Mesh* mesh = ScriptMesh(4);
    // A box that none of the vertices lies in, so a recomputed one cannot be mistaken for it.
    const AABB stated(Vector3f(10, 10, 10), Vector3f(1, 1, 1));
    mesh->SetBounds(stated);
    const std::vector<Vector3f> moved(5, Vector3f(0, 5, 0));
    // The positions move but the count stays four, so the box stated above remains although it no
    // longer fits.
    mesh->SetVertices(moved.data(), 4);
    ExpectBox(mesh->GetBounds(), stated.m_Center, stated.m_Extent);
    // Five vertices instead of four make the mesh compute its box again. They all lie at (0, 5,
    // 0), which gives that centre and no extent.
    mesh->SetVertices(moved.data(), 5);
    ExpectBox(mesh->GetBounds(), Vector3f(0, 5, 0), Vector3f(0, 0, 0));
}

TEST_F(MeshScriptAccess, ChannelSettersSetRemoveOrRefuseAndTellTheUsers)
{
    LogRecorder log;
    Mesh* mesh = ScriptMesh(3);
    MeshUser* user = NewUser(*mesh);
    const std::vector<Vector3f> normals(3, Vector3f(0, 0, 1));
    const std::vector<Vector4f> tangents(3, Vector4f(1, 0, 0, -1));
    const std::vector<Vector2f> uvs(3, Vector2f(0.25f, 0.75f));
    const std::vector<ColorRGBA32> colors(3, ColorRGBA32(1, 2, 3, 4));

    struct Case
    {
        const char* name;
        uint32_t channel;
        // One signature for all five setters: the count is passed on as it is, and the flag
        // replaces the array with null.
        std::function<void(uint32_t count, bool none)> set;
    } cases[] = {
        {"normals", kNormal, [&](uint32_t n, bool none) { mesh->SetNormals(none ? nullptr : normals.data(), n); }},
        {"tangents", kTangent, [&](uint32_t n, bool none) { mesh->SetTangents(none ? nullptr : tangents.data(), n); }},
        {"uv", kUV0, [&](uint32_t n, bool none) { mesh->SetUV(0, none ? nullptr : uvs.data(), n); }},
        {"uv2", kUV1, [&](uint32_t n, bool none) { mesh->SetUV(1, none ? nullptr : uvs.data(), n); }},
        {"colors", kColor, [&](uint32_t n, bool none) { mesh->SetColors32(none ? nullptr : colors.data(), n); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Log and user start empty in each case, so the counts below belong to this setter alone.
        log.Clear();
        user->heard.clear();
        // The count matches the three vertices, so the channel is added and the user hears of it
        // once.
        c.set(3, false);
        EXPECT_NE(mesh->GetAvailableChannels() & c.channel, 0u);
        EXPECT_EQ(user->heard, Heard{"OnDidModifyMesh"});

        // The wrong count names the member and changes nothing, not even the users hear.
        c.set(2, false);
        EXPECT_EQ(log.CountContaining(OutOfBounds(c.name)), 1) << log.Texts();
        EXPECT_NE(mesh->GetAvailableChannels() & c.channel, 0u);
        EXPECT_EQ(user->heard, Heard{"OnDidModifyMesh"});

        // Empty arrays remove the channel, and the users still hear of it.
        c.set(0, false);
        EXPECT_EQ(mesh->GetAvailableChannels() & c.channel, 0u);
        EXPECT_EQ(user->heard, (Heard{"OnDidModifyMesh", "OnDidModifyMesh"}));
        // A null array counts as empty even when it comes with a count of three. The mesh is left
        // with positions only, which is where the next case starts.
        c.set(3, true);
        EXPECT_EQ(mesh->GetAvailableChannels(), kPosition);
    }
}

TEST_F(MeshScriptAccess, ValuesComeBackAsTheyWereSetAndFloatColoursBecomeBytes)
{
    Mesh* mesh = ScriptMesh(2);
    const Vector3f normals[] = {{0, 1, 0}, {0, 0, -1}};
    const Vector4f tangents[] = {{1, 0, 0, 1}, {0, 1, 0, -1}};
    const Vector2f uv0[] = {{0.5f, 0.25f}, {1, 0}};
    // Texture coordinates outside 0 to 1 must come back unchanged, unlike the colours below.
    const Vector2f uv1[] = {{0.125f, 2}, {-1, 3}};
    // Some components lie outside 0 to 1 and are clamped when they become bytes: 1.2 gives 255 and
    // -1 gives 0.
    const ColorRGBAf colors[] = {{1.2f, 0.5f, -1.0f, 0.25f}, {0, 1, 0.2f, 1}};
    mesh->SetNormals(normals, 2);
    mesh->SetTangents(tangents, 2);
    mesh->SetUV(0, uv0, 2);
    mesh->SetUV(1, uv1, 2);
    mesh->SetColors(colors, 2);

    Vector3f positions[2], normalsBack[2];
    Vector4f tangentsBack[2];
    Vector2f uv0Back[2], uv1Back[2];
    ColorRGBAf colorsBack[2];
    mesh->GetVertices(positions);
    mesh->GetNormals(normalsBack);
    mesh->GetTangents(tangentsBack);
    mesh->GetUV(0, uv0Back);
    mesh->GetUV(1, uv1Back);
    mesh->GetColors(colorsBack);
    const std::vector<ColorRGBA32> bytes = Colors32(*mesh);
    for (int v = 0; v < 2; ++v)
    {
        ExpectVector(positions[v], Vector3f((float)v, 0, 0));
        ExpectVector(normalsBack[v], normals[v]);
        EXPECT_EQ(tangentsBack[v].x, tangents[v].x);
        EXPECT_EQ(tangentsBack[v].y, tangents[v].y);
        EXPECT_EQ(tangentsBack[v].w, tangents[v].w);
        EXPECT_EQ(uv0Back[v].x, uv0[v].x);
        EXPECT_EQ(uv0Back[v].y, uv0[v].y);
        EXPECT_EQ(uv1Back[v].x, uv1[v].x);
        EXPECT_EQ(uv1Back[v].y, uv1[v].y);
    }
    // Scaled by 255 and rounded to the nearest byte: 0.5 is 127.5 and becomes 128, 0.25 is 63.75
    // and becomes 64.
    EXPECT_TRUE(SameColor(bytes[0], ColorRGBA32(255, 128, 0, 64)));
    EXPECT_TRUE(SameColor(bytes[1], ColorRGBA32(0, 255, 51, 255)));
    // Float colours are read back from the stored bytes, so 0.5 returns as 128 / 255, about 0.502.
    EXPECT_FLOAT_EQ(colorsBack[0].g, 128 / 255.0f);
    EXPECT_FLOAT_EQ(colorsBack[0].a, 64 / 255.0f);
}

// Setting every channel at once must leave the mesh, the log and the users as the six setters
// one after the other do, whatever the mesh had and whatever the arrays hold; only the layout
// is made once.
TEST_F(MeshScriptAccess, AllChannelsAtOnceEndAsTheSettersOneAfterTheOther)
{
    const std::vector<Vector3f> five = LineAlongX(5);
    const std::vector<Vector3f> normals(5, Vector3f(0, 0.6f, 0.8f));
    // Colours at the clamps, NaN, minus zero and around a rounding step.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<ColorRGBAf> colors = {{0.2f, 1.5f, -0.1f, 0.5f},
                                            {nan, -0.0f, 1.0f, 0.0f},
                                            {0.5f / 255.0f, 1.5f / 255.0f, 0.50196f, 0.99999f},
                                            {-nan, 1e30f, -1e30f, 0.25f},
                                            {0.1f, 0.3f, 0.7f, 0.9f}};
    const std::vector<Vector2f> uv0 = {{0, 1}, {0.25f, 1}, {0.5f, 2}, {0.75f, 3}, {1, 4}};
    const std::vector<Vector2f> uv1(5, Vector2f(-1, 0.125f));
    const std::vector<Vector4f> tangents(5, Vector4f(1, 0, 0, -1));
    // The struct holds only pointers and counts, so the vectors above must live as long as it and
    // its copies are used.
    Mesh::VertexChannelArrays all;
    all.positions = five.data();
    all.positionCount = 5;
    all.normals = normals.data();
    all.normalCount = 5;
    all.colors = colors.data();
    all.colorCount = 5;
    all.uv0 = uv0.data();
    all.uv0Count = 5;
    all.uv1 = uv1.data();
    all.uv1Count = 5;
    all.tangents = tangents.data();
    all.tangentCount = 5;

    struct Case
    {
        const char* name;
        // What the mesh holds before: a vertex count (0 for a new mesh), with all channels.
        uint32_t before;
        // Edits a copy of the full set of arrays, so a case states only what differs from setting
        // every channel.
        std::function<void(Mesh::VertexChannelArrays&)> change;
        int compression;
    } cases[] = {
        {"a new mesh, every channel", 0, [](Mesh::VertexChannelArrays&) {}, 0},
        {"a new mesh, positions and uv only", 0,
         [](Mesh::VertexChannelArrays& a) {
             // Both ways of leaving a channel out are mixed here: a null pointer with its count
             // still at five, and a count of zero with a valid pointer.
             a.normals = nullptr;
             a.colorCount = 0;
             a.uv1 = nullptr;
             a.tangents = nullptr;
         },
         0},
        {"a mesh of fewer vertices losing channels", 3,
         [](Mesh::VertexChannelArrays& a) {
             a.normals = nullptr;
             a.tangentCount = 0;
         },
         0},
        {"a mesh of as many vertices", 5, [](Mesh::VertexChannelArrays&) {}, 0},
        {"a mesh of more vertices, refused for its indices", 8, [](Mesh::VertexChannelArrays&) {}, 0},
        {"a channel of the wrong count", 0, [](Mesh::VertexChannelArrays& a) { a.uv0Count = 4; }, 0},
        {"too many positions", 0, [](Mesh::VertexChannelArrays& a) { a.positionCount = 65536; }, 0},
        {"no positions", 3,
         [](Mesh::VertexChannelArrays& a) {
             a.positions = nullptr;
             a.positionCount = 0;
         },
         0},
        {"stream compression", 3, [](Mesh::VertexChannelArrays&) {}, 1},
    };
    const std::vector<Vector3f> many = LineAlongX(65536);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Mesh::VertexChannelArrays arrays = all;
        c.change(arrays);
        // The usual array holds five positions. A case that claims 65536 gets one that really is
        // as long, so the count can be honoured without reading past the end.
        if (arrays.positionCount == 65536)
            arrays.positions = many.data();
        // Two meshes alike: one takes the setters in turn, the other everything at once.
        auto prepare = [&]() {
            Mesh* mesh = NewMesh();
            if (c.before != 0)
            {
                const std::vector<Vector3f> old = LineAlongX(c.before);
                const std::vector<Vector3f> up(c.before, Vector3f(0, 1, 0));
                const std::vector<Vector2f> uv(c.before, Vector2f(9, 9));
                const std::vector<Vector4f> t(c.before, Vector4f(0, 1, 0, 1));
                const std::vector<ColorRGBA32> rgba(c.before, ColorRGBA32(9, 8, 7, 6));
                // Positions come first because the other setters compare their count with the
                // vertex count the mesh has by then.
                mesh->SetVertices(old.data(), c.before);
                mesh->SetNormals(up.data(), c.before);
                mesh->SetUV(0, uv.data(), c.before);
                mesh->SetUV(1, uv.data(), c.before);
                mesh->SetTangents(t.data(), c.before);
                mesh->SetColors32(rgba.data(), c.before);
                // The last index names the last old vertex. With three vertices before, going to
                // five is allowed; with eight, index 7 makes five positions too few, and the other
                // arrays of five then do not match the eight vertices that remain.
                EXPECT_TRUE(SetIndices(*mesh, {0, 1, c.before - 1}));
            }
            // Compression is set last, since the setters above would have no effect once it is on.
            mesh->SetStreamCompression(c.compression);
            return mesh;
        };
        Mesh* inTurn = prepare();
        Mesh* atOnce = prepare();
        // The users join after the preparation, so they hear only what the compared calls cause.
        MeshUser* inTurnUser = NewUser(*inTurn);
        MeshUser* atOnceUser = NewUser(*atOnce);

        LogRecorder log;
        // This order is the reference for the single call. A mesh that grows from three to five
        // vertices needs its positions first, or the five normals would be refused against the old
        // count.
        inTurn->SetVertices(arrays.positions, arrays.positionCount);
        inTurn->SetNormals(arrays.normals, arrays.normalCount);
        inTurn->SetColors(arrays.colors, arrays.colorCount);
        inTurn->SetUV(0, arrays.uv0, arrays.uv0Count);
        inTurn->SetUV(1, arrays.uv1, arrays.uv1Count);
        inTurn->SetTangents(arrays.tangents, arrays.tangentCount);
        // The text is kept before the log is cleared, because the same recorder then takes the
        // messages of the single call.
        const std::string inTurnLog = log.Texts();
        log.Clear();
        atOnce->SetVertexChannels(arrays);
        // Comparing whole texts demands the same messages in the same order, also for the refused
        // cases.
        EXPECT_EQ(log.Texts(), inTurnLog);

        const VertexData& expected = inTurn->GetVertexData();
        const VertexData& actual = atOnce->GetVertexData();
        // Count, channels and size have to agree before the bytes are compared, or the comparison
        // could read past the smaller block.
        ASSERT_EQ(actual.GetVertexCount(), expected.GetVertexCount());
        ASSERT_EQ(actual.GetChannelMask(), expected.GetChannelMask());
        ASSERT_EQ(actual.GetDataSize(), expected.GetDataSize());
        EXPECT_EQ(std::memcmp(actual.GetChannels(), expected.GetChannels(), sizeof(ChannelInfo) * kShaderChannelCount), 0);
        // A mesh that holds no vertex data may give a null pointer, which must not go to memcmp
        // even with a size of zero.
        if (expected.GetDataPtr() != nullptr)
        {
            EXPECT_EQ(std::memcmp(actual.GetDataPtr(), expected.GetDataPtr(), expected.GetDataSize()), 0);
        }
        // Compared as bytes, so even a difference between zero and minus zero in the box would
        // count.
        EXPECT_EQ(std::memcmp(&atOnce->GetBounds(), &inTurn->GetBounds(), sizeof(AABB)), 0);
        // The users hear of the change (once at once, once a setter in turn), or of nothing.
        EXPECT_EQ(atOnceUser->heard.empty(), inTurnUser->heard.empty());
    }
}

// A mesh built part by part (two parts with their colours as bytes, then its bounds) must end
// as the same channels set at once from float colours; a part that does not fit is refused
// whole and leaves the mesh as it was.
TEST_F(MeshScriptAccess, PartsWrittenAtTheirFirstVertexEndAsAllChannelsAtOnce)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const uint32_t count = 7;
    std::vector<Vector3f> positions, normals;
    std::vector<ColorRGBAf> colors;
    std::vector<ColorRGBA32> bytes;
    std::vector<Vector2f> uv0, uv1;
    std::vector<Vector4f> tangents;
    for (uint32_t v = 0; v < count; ++v)
    {
        const float f = (float)v;
        positions.emplace_back(f, -2.0f * f, 0.5f * f * f);
        normals.emplace_back(0.0f, 0.6f, v == 3 ? nan : 0.8f);
        // The green value runs from 1.5 down to -4.5 and so passes both clamps, and vertex 2 has a
        // NaN in blue.
        colors.emplace_back(0.1f * f, 1.5f - f, v == 2 ? nan : 0.5f, 1.0f / (1.0f + f));
        // Each byte colour is converted from the float colour of the same vertex, so both ways
        // into the mesh should store the same bytes.
        bytes.push_back(ColorToColor32(colors.back()));
        uv0.emplace_back(0.25f * f, 1.0f);
        uv1.emplace_back(-f, 0.125f);
        tangents.emplace_back(1.0f, 0.0f, f, v % 2 == 0 ? 1.0f : -1.0f);
    }
    // The arrays of the vertices [from, from + n), the colours as floats and as their bytes.
    auto part = [&](uint32_t from, uint32_t n) {
        Mesh::VertexChannelArrays a;
        a.positions = positions.data() + from;
        a.normals = normals.data() + from;
        a.colors = colors.data() + from;
        a.colorBytes = bytes.data() + from;
        a.uv0 = uv0.data() + from;
        a.uv1 = uv1.data() + from;
        a.tangents = tangents.data() + from;
        // One count serves all channels, since a part must bring each of them for the same
        // vertices.
        a.positionCount = a.normalCount = a.colorCount = a.uv0Count = a.uv1Count = a.tangentCount = n;
        return a;
    };
    Mesh* whole = NewMesh();
    whole->SetVertexChannels(part(0, count));
    Mesh* inParts = NewMesh();
    // The later part goes first: vertices 4 to 6 arrive while 0 to 3 are still unwritten. The mesh
    // must be laid out for all seven at once, and the second part must leave the first one's
    // values alone. The result is the number of vertices written.
    EXPECT_EQ(inParts->SetVertexChannelsAt(count, 4, part(4, 3)), 3u);
    EXPECT_EQ(inParts->SetVertexChannelsAt(count, 0, part(0, 4)), 4u);
    // The box is computed after the last part, when all seven positions are in place.
    inParts->RecalculateBounds();
    const VertexData& expected = whole->GetVertexData();
    const VertexData& actual = inParts->GetVertexData();
    ASSERT_EQ(actual.GetVertexCount(), count);
    ASSERT_EQ(actual.GetChannelMask(), expected.GetChannelMask());
    ASSERT_EQ(actual.GetDataSize(), expected.GetDataSize());
    EXPECT_EQ(std::memcmp(actual.GetChannels(), expected.GetChannels(), sizeof(ChannelInfo) * kShaderChannelCount), 0);
    EXPECT_EQ(std::memcmp(actual.GetDataPtr(), expected.GetDataPtr(), expected.GetDataSize()), 0);
    EXPECT_EQ(std::memcmp(&inParts->GetBounds(), &whole->GetBounds(), sizeof(AABB)), 0);

    struct Refused
    {
        const char* name;
        // The vertex count is that of the whole mesh, and first is where the part begins. Three
        // vertices from 5 on would end at 8, past the seven there are.
        uint32_t vertexCount, first;
        std::function<void(Mesh::VertexChannelArrays&)> change;
    } refusals[] = {
        {"past the last vertex", count, 5, [](Mesh::VertexChannelArrays&) {}},
        {"a first vertex past the mesh", count, count + 1, [](Mesh::VertexChannelArrays&) {}},
        {"a channel missing", count, 0, [](Mesh::VertexChannelArrays& a) { a.uv1 = nullptr; }},
        {"colours as floats only", count, 0, [](Mesh::VertexChannelArrays& a) { a.colorBytes = nullptr; }},
        {"a channel of another count", count, 0, [](Mesh::VertexChannelArrays& a) { a.colorCount = 2; }},
        {"no vertices", count, 0, [](Mesh::VertexChannelArrays& a) { a.positionCount = a.normalCount = a.colorCount = a.uv0Count = a.uv1Count = a.tangentCount = 0; }},
        {"fewer vertices than the mesh has", count - 1, 0, [](Mesh::VertexChannelArrays&) {}},
        {"more vertices than a mesh holds", 65536, 0, [](Mesh::VertexChannelArrays&) {}},
    };
    // A copy of the bytes, not a pointer to them, so that a refused call that wrote into the mesh
    // would be found out.
    const std::vector<uint8_t> before(actual.GetDataPtr(), actual.GetDataPtr() + actual.GetDataSize());
    for (const Refused& r : refusals)
    {
        SCOPED_TRACE(r.name);
        // Three vertices at the start would be accepted as they are, so what the case changes is
        // the reason for the refusal.
        Mesh::VertexChannelArrays arrays = part(0, 3);
        r.change(arrays);
        EXPECT_EQ(inParts->SetVertexChannelsAt(r.vertexCount, r.first, arrays), 0u);
        // The count is checked first because the comparison below reads as many bytes as the mesh
        // had before.
        ASSERT_EQ(inParts->GetVertexCount(), count);
        EXPECT_EQ(std::memcmp(inParts->GetVertexData().GetDataPtr(), before.data(), before.size()), 0);
    }
    // This comes last, since with compression on the earlier cases would be refused for that
    // reason instead of their own.
    inParts->SetStreamCompression(1);
    EXPECT_EQ(inParts->SetVertexChannelsAt(count, 0, part(0, 3)), 0u) << "compressed streams take nothing";
}

TEST_F(MeshScriptAccess, StreamCompressionLeavesEverySetterWithoutEffect)
{
    LogRecorder log;
    Mesh* mesh = ScriptMesh(3);
    // Vertices and triangles are in place before compression is turned on. The indices also make a
    // single vertex too few, which one of the calls below relies on.
    ASSERT_TRUE(SetIndices(*mesh, {0, 1, 2}));
    mesh->SetStreamCompression(1);
    MeshUser* user = NewUser(*mesh);
    const std::vector<Vector3f> three(3, Vector3f(5, 5, 5));
    const std::vector<Vector4f> tangents(3, Vector4f(1, 0, 0, 1));
    const std::vector<Vector2f> uvs(3, Vector2f(1, 1));
    const std::vector<ColorRGBA32> colors(3, ColorRGBA32(0, 0, 0, 0));
    const std::vector<ColorRGBAf> floatColors(3, ColorRGBAf(0, 0, 0, 0));
    const std::vector<Vector3f> many(70000, Vector3f(0, 0, 0));

    mesh->SetVertices(three.data(), 3);
    // Without compression this call would log that there are too many vertices, the next one that
    // there are too few, and the two normals further down a wrong count. The empty log shows that
    // compression is looked at before any of these checks.
    mesh->SetVertices(many.data(), 70000);
    mesh->SetVertices(three.data(), 1);
    mesh->SetNormals(three.data(), 3);
    mesh->SetNormals(three.data(), 2);
    mesh->SetTangents(tangents.data(), 3);
    mesh->SetUV(0, uvs.data(), 3);
    mesh->SetUV(1, uvs.data(), 3);
    mesh->SetColors32(colors.data(), 3);
    mesh->SetColors(floatColors.data(), 3);
    mesh->RecalculateNormals();

    EXPECT_TRUE(log.Empty()) << log.Texts();
    EXPECT_TRUE(user->heard.empty());
    EXPECT_EQ(mesh->GetVertexCount(), 3u);
    EXPECT_EQ(mesh->GetAvailableChannels(), kPosition);
    Vector3f positions[3];
    mesh->GetVertices(positions);
    // The last vertex is still at (2, 0, 0) and not at the (5, 5, 5) that was passed in.
    ExpectVector(positions[2], Vector3f(2, 0, 0));
}

TEST_F(MeshScriptAccess, NormalsAreTheNormalisedSumsOfTheFaces)
{
    Mesh* mesh = NewMesh();
    const Vector3f quad[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    mesh->SetVertices(quad, 4);
    // Both triangles run counter-clockwise seen from +z, so each face normal is (0, 0, 1).
    // Vertices 0 and 2 belong to both, and their sum of length two must be brought back to one.
    ASSERT_TRUE(SetIndices(*mesh, {0, 1, 2, 0, 2, 3}));
    MeshUser* user = NewUser(*mesh);
    mesh->RecalculateNormals();
    EXPECT_EQ(user->heard, Heard{"OnDidModifyMesh"});
    Vector3f normals[4];
    mesh->GetNormals(normals);
    for (const Vector3f& normal : normals)
        ExpectVector(normal, Vector3f(0, 0, 1));

    // A vertex no triangle uses keeps a zero normal; a folded pair of faces adds up.
    const Vector3f folded[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, 5, 5}};
    // Five vertices are more than the four before, so the old triangles stay valid until the new
    // ones replace them.
    mesh->SetVertices(folded, 5);
    // The first face points along +z and the second along +y. Vertices 0 and 1 share both, so
    // their sum (0, 1, 1) becomes (0, 0.707, 0.707); vertex 2 sees only the first face and vertex
    // 3 only the second.
    ASSERT_TRUE(SetIndices(*mesh, {0, 1, 2, 0, 3, 1}));
    mesh->RecalculateNormals();
    Vector3f foldedNormals[5];
    mesh->GetNormals(foldedNormals);
    const float half = std::sqrt(0.5f);
    ExpectVector(foldedNormals[0], Vector3f(0, half, half));
    ExpectVector(foldedNormals[1], Vector3f(0, half, half));
    ExpectVector(foldedNormals[2], Vector3f(0, 0, 1));
    ExpectVector(foldedNormals[3], Vector3f(0, 1, 0));
    // No face adds to vertex 4, so its sum is zero and has no direction to normalise.
    ExpectVector(foldedNormals[4], Vector3f(0, 0, 0));
}

// ---- A component's own mesh -----------------------------------------------------------------

namespace
{
// A playing world with one game object, whose mesh filter is the owner that asks for its own mesh.
// Tests add each newly made mesh to the list so that it is freed at the end.
class InstantiatedMeshes : public MeshScriptAccess
{
protected:
    void SetUp() override
    {
        MeshScriptAccess::SetUp();
        // The playing flag is shared by the whole process, so its old value is kept here and put
        // back in TearDown.
        m_WasPlaying = IsWorldPlaying();
        SetIsWorldPlaying(true);
        // The null pointer ends the variable list of component names.
        kart = CreateGameObjectWithComponents("Kart", "MeshFilter", nullptr);
        filter = kart->QueryComponent<MeshFilter>();
    }
    void TearDown() override
    {
        // The filter may still refer to one of the made meshes, so the game object goes before the
        // meshes do.
        DestroyGameObjectHierarchy(*kart);
        for (Mesh* mesh : made)
            DeleteObject(mesh);
        SetIsWorldPlaying(m_WasPlaying);
        MeshScriptAccess::TearDown();
    }

    Ormel::GameObject* kart = nullptr;
    MeshFilter* filter = nullptr;
    // Meshes the filter's requests made, freed at the end.
    std::vector<Mesh*> made;

private:
    bool m_WasPlaying = true;
};
} // namespace

TEST_F(InstantiatedMeshes, AFilterAskingTwiceGetsTheSameCopyOfItsSharedMesh)
{
    LogRecorder log;
    Mesh* shared = ScriptMesh(3);
    shared->SetName("Wheel");
    ASSERT_TRUE(SetIndices(*shared, {0, 1, 2}));
    filter->SetSharedMesh(shared->GetInstanceID());

    // The copy is only returned here. The test puts it into the filter itself further down.
    Mesh* own = Mesh::GetInstantiatedMesh(filter->GetSharedMeshPointer(), filter);
    made.push_back(own);
    ASSERT_NE(own, shared);
    EXPECT_STREQ(own->GetName(), "Wheel Instance");
    // The owner written into the copy is what lets a later request recognise it as this filter's
    // own.
    EXPECT_EQ(own->GetOwnerInstanceID(), filter->GetInstanceID());
    EXPECT_EQ(own->GetVertexCount(), 3u);
    EXPECT_EQ(Triangles(*own), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_NE(own->GetMeshID(), 0u);
    // The shared mesh must be untouched: it keeps its name and has no owner, so other components
    // can go on using it.
    EXPECT_STREQ(shared->GetName(), "Wheel");
    EXPECT_EQ(shared->GetOwnerInstanceID(), 0);

    filter->SetSharedMesh(own->GetInstanceID());
    // The filter now holds a mesh it owns already, so the same one comes back and no "Wheel
    // Instance Instance" is made.
    EXPECT_EQ(Mesh::GetInstantiatedMesh(filter->GetSharedMeshPointer(), filter), own);
    EXPECT_TRUE(log.Empty()) << log.Texts();
}

TEST_F(InstantiatedMeshes, OutsidePlayTheCopyIsReportedWithItsOwner)
{
    LogRecorder log;
    // Set after SetUp turned playing on; TearDown restores the original value whatever happens
    // here.
    SetIsWorldPlaying(false);
    Mesh* shared = ScriptMesh(3);
    // The mesh is passed directly, although the filter was never given it: the second argument
    // only names the owner.
    Mesh* own = Mesh::GetInstantiatedMesh(shared, filter);
    made.push_back(own);
    EXPECT_NE(own, shared);
    ASSERT_EQ(log.Count(), 1u) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].text, "Instantiating mesh due to calling MeshFilter.mesh during edit mode. This will "
                                         "leak meshes. Please use MeshFilter.sharedMesh instead.");
    // The message carries the filter's ID, so it can be traced to the component that asked and not
    // to the mesh.
    EXPECT_EQ(log.GetMessages()[0].instanceID, filter->GetInstanceID());
}

TEST_F(InstantiatedMeshes, AMeshWithoutVerticesOrNoneIsTakenOverAndNamedAfterTheOwner)
{
    Mesh* empty = NewMesh();
    empty->SetName("Dropped");
    // With no vertices there is nothing to copy, so the mesh itself becomes the filter's own. It
    // takes the name of the game object, without the "Instance" ending of a copy.
    EXPECT_EQ(Mesh::GetInstantiatedMesh(empty, filter), empty);
    EXPECT_STREQ(empty->GetName(), "Kart");
    EXPECT_EQ(empty->GetOwnerInstanceID(), filter->GetInstanceID());
    EXPECT_NE(empty->GetMeshID(), 0u);

    // With no mesh at all a new one is made, named and owned in the same way. It goes into the
    // list because the test now has to free it.
    Mesh* fresh = Mesh::GetInstantiatedMesh(nullptr, filter);
    made.push_back(fresh);
    ASSERT_NE(fresh, nullptr);
    EXPECT_STREQ(fresh->GetName(), "Kart");
    EXPECT_EQ(fresh->GetOwnerInstanceID(), filter->GetInstanceID());
}
