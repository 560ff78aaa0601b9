// The line renderer: its defaults, drawability, bounds in world and local space, the strip it
// draws for the rendering camera (placed by the camera-to-world matrix), long lines and its
// stored record.

#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Transfer/RenamedFields.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "Runtime/Graphics/LineRenderer.h"
#include "tests/Runtime/Graphics/StripTestSupport.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// Points that climb in x while y repeats every seven and z every three, so the direction keeps
// changing along the strip. z stays between 10 and 12, in front of a camera at the origin looking
// along +z.
std::vector<Vector3f> Row(int count)
{
    std::vector<Vector3f> points;
    for (int i = 0; i < count; ++i)
        points.push_back(Vector3f((float)i * 0.1f, (float)(i % 7) * 0.2f, 10.0f + (float)(i % 3)));
    return points;
}
} // namespace

using LineRendererTest = StripScene;

TEST_F(LineRendererTest, ResetGivesAWhiteWorldSpaceLineAndFewerThanTwoPointsAreNotDrawable)
{
    LineRenderer* line = Make<LineRenderer>("LineRenderer");
    EXPECT_TRUE(line->GetUseWorldSpace());
    ASSERT_EQ(line->GetPositions().size(), 2u);
    EXPECT_EQ(line->GetPositions()[0].z, 0.0f);
    EXPECT_EQ(line->GetPositions()[1].z, 1.0f);
    // All four bytes are 255, so the packed value is the same in either byte order.
    EXPECT_EQ(PackedColor(line->GetParameters().startColor), 0xFFFFFFFFu);
    EXPECT_EQ(PackedColor(line->GetParameters().endColor), 0xFFFFFFFFu);
    EXPECT_EQ(line->GetParameters().startWidth, 1.0f);
    EXPECT_TRUE(line->IsDrawable());

    const Vector3f one(1, 2, 3);
    // A single vector passed as an array of one. The renderer must turn it down itself, since a
    // strip needs a segment to take its direction from.
    line->SetPositions(&one, 1);
    EXPECT_FALSE(line->IsDrawable());
    line->Render(0, Channels());
    EXPECT_EQ(Chunks(), 0) << "one point draws nothing";
    // The temporary vector lives until the end of this statement, so its pointer is good for this
    // call only.
    line->SetPositions(Row(2).data(), 2);
    EXPECT_TRUE(line->IsDrawable());
}

TEST_F(LineRendererTest, LocalLinesMoveWithTheirObjectAndWorldLinesStay)
{
    for (bool worldSpace : {false, true})
    {
        SCOPED_TRACE(worldSpace);
        LineRenderer* line = Make<LineRenderer>("LineRenderer");
        line->SetUseWorldSpace(worldSpace);
        const Vector3f points[] = {{-1, 0, 5}, {1, 0, 5}};
        line->SetPositions(points, 2);
        line->Render(0, Channels());
        const std::vector<StripVertex> before = Drawn();
        // Only the object moves, not the camera, so a shift of 3 in world y shows up unchanged in
        // the y of the camera-space strip.
        line->GetGameObject()->GetTransform()->SetWorldPosition(Vector3f(0, 3, 0));
        line->Render(0, Channels());
        const std::vector<StripVertex> after = Drawn();
        ASSERT_EQ(before.size(), 4u);
        ASSERT_EQ(after.size(), 4u);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(after[i].position.y - before[i].position.y, worldSpace ? 0.0f : 3.0f) << i;

        AABB world;
        line->GetWorldAABB(world);
        EXPECT_FLOAT_EQ(world.m_Center.y, worldSpace ? 0.0f : 3.0f);
        EXPECT_FLOAT_EQ(world.m_Center.z, 5.0f);
        // The x extent is half the distance between the points at -1 and 1; the width of the line
        // adds nothing along x.
        EXPECT_FLOAT_EQ(world.m_Extent.x, 1.0f);
        // The local box is relative to the object, now at y 3: a world-space line still at y 0 is
        // therefore at local y -3, while a local line keeps its centre at 0.
        EXPECT_FLOAT_EQ(line->GetTransformInfo().localAABB.m_Center.y, worldSpace ? -3.0f : 0.0f);
    }
}

TEST_F(LineRendererTest, TheStripIsInCameraSpaceAndDrawnWithTheCameraToWorldMatrix)
{
    camera->GetGameObject()->GetTransform()->SetWorldPosition(Vector3f(2, 0, -4));
    LineRenderer* line = Make<LineRenderer>("LineRenderer");
    line->Render(0, Channels());
    // Copied by value, so the record stays usable whatever later happens to the list of calls.
    const GfxCall chunk = Device().GetCalls().Calls("DynamicVBO::GetChunk").back();
    EXPECT_EQ(chunk.Int(0), (int)kStripChannels);
    // Two vertices for each of the two points that a new line starts with.
    EXPECT_EQ(chunk.Int(1), 4);
    EXPECT_EQ(chunk.Int(2), 0) << "no indices";
    EXPECT_EQ(chunk.Int(3), kPrimitiveTriangleStrip);
    const std::vector<StripVertex> strip = Drawn();
    ASSERT_EQ(strip.size(), 4u);
    // (0, 0, 0) seen from (2, 0, -4) looking along +z: 2 to the left, 4 ahead.
    EXPECT_FLOAT_EQ((strip[0].position.x + strip[1].position.x) * 0.5f, -2.0f);
    // The two sides lie equally far from the point in opposite directions, so their mean in x is
    // the point itself; z has no side offset and can be read from either vertex.
    EXPECT_FLOAT_EQ(strip[0].position.z, -4.0f);

    const Matrix4x4f expected = camera->GetCameraToWorldMatrix();
    // The vertices are already in camera space. Drawing them with the camera-to-world matrix
    // undoes the view transform applied before; any other world matrix would transform the strip
    // twice.
    const Matrix4x4f world = Device().GetCalls().Calls("SetWorldMatrix").back().Matrix(0);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(world.m_Data[i], expected.m_Data[i]) << i;
    EXPECT_EQ(Device().GetCalls().Count("DynamicVBO::DrawChunk"), 1);

    Manager().SetCurrentCamera(nullptr);
    line->Render(0, Channels());
    // The count is still the one from the first Render: without a camera the second call must not
    // even ask for a chunk.
    EXPECT_EQ(Chunks(), 1) << "no rendering camera, no strip";
}

TEST_F(LineRendererTest, LongLinesDrawTheSameStripFromTheHeap)
{
    LineRenderer* line = Make<LineRenderer>("LineRenderer");
    // The largest count that fits on the stack and the first that goes to the heap; both must give
    // the same result as a direct call to the builder.
    for (int count : {StripPoints::kStackPoints, StripPoints::kStackPoints + 1})
    {
        SCOPED_TRACE(count);
        const std::vector<Vector3f> points = Row(count);
        line->SetPositions(points.data(), points.size());
        line->Render(0, Channels());
        const std::vector<StripVertex> drawn = Drawn();
        std::vector<StripVertex> expected(points.size() * 2);
        // A copy, so that the output pointer and matrix set next do not change the renderer's own
        // parameters.
        LineParameters parameters = line->GetParameters();
        parameters.outVertices = expected.data();
        parameters.matrix = camera->GetWorldToCameraMatrix();
        BuildLineStrip(parameters, points.data(), count);
        ASSERT_EQ(drawn.size(), expected.size());
        // Both strips come from the same builder with the same input, so even the estimated side
        // offsets agree bit for bit and the bytes can be compared directly.
        EXPECT_EQ(std::memcmp(drawn.data(), expected.data(), drawn.size() * sizeof(StripVertex)), 0);
    }
}

TEST_F(LineRendererTest, TheStoredRecordEndsWithTheWorldSpaceByte)
{
    LineRenderer* written = Make<LineRenderer>("LineRenderer");
    const std::vector<Vector3f> points = Row(3);
    written->SetPositions(points.data(), points.size());
    written->SetWidths(2.0f, 0.5f);
    written->SetColors(ColorRGBA32(1, 2, 3, 4), ColorRGBA32(5, 6, 7, 8));
    written->SetUseWorldSpace(false);
    ByteBuffer bytes = WriteStream(*written);
    LineRenderer* bare = Make<LineRenderer>("LineRenderer");
    // An array of one because C++ has no empty arrays; the count of 0 means the element is not
    // used.
    const Vector3f none[1] = {};
    bare->SetPositions(none, 0);
    // The record without points serves as a baseline: subtracting it cancels all the other fields,
    // leaving 3 points of 12 bytes, 36 in all.
    const size_t empty = WriteStream(*bare).size();
    // The point count and three points, two widths, two colours and the byte, unaligned.
    EXPECT_EQ(bytes.size() - empty, 3u * 12);
    const size_t tail = 4 + 3 * 12 + 8 + 8 + 1;
    EXPECT_EQ(bytes[bytes.size() - 1], 0) << "world space off";
    float startWidth;
    // Skips the 4-byte count and 36 bytes of points within the 57-byte tail, which puts the start
    // width 17 bytes before the end. It is copied out because the offset need not be a multiple of
    // four.
    std::memcpy(&startWidth, &bytes[bytes.size() - tail + 4 + 36], sizeof(startWidth));
    EXPECT_EQ(startWidth, 2.0f);

    LineRenderer* read = Make<LineRenderer>("LineRenderer");
    // Starts as true, so that the false expected below can only come from the read.
    bool outOfBounds = true;
    // The number of bytes read must equal the size of the record: fewer would mean that fields
    // were left over.
    EXPECT_EQ(ReadStream(*read, bytes, kNoTransferFlags, &outOfBounds), bytes.size());
    EXPECT_FALSE(outOfBounds);
    read->AfterLoad(kAfterLoadFromDisk);
    EXPECT_FALSE(read->GetUseWorldSpace());
    ASSERT_EQ(read->GetPositions().size(), 3u);
    EXPECT_EQ(read->GetPositions()[2].z, points[2].z);
    EXPECT_EQ(read->GetParameters().endWidth, 0.5f);
    EXPECT_EQ(PackedColor(read->GetParameters().endColor), PackedColor(ColorRGBA32(5, 6, 7, 8)));
    EXPECT_TRUE(read->IsDrawable());

    // A record without points loads not drawable.
    bytes = WriteStream(*bare);
    // The same renderer held three points and was drawable a moment ago, so this also shows that
    // an empty record replaces the old points.
    EXPECT_EQ(ReadStream(*read, bytes), bytes.size());
    read->AfterLoad(kAfterLoadFromDisk);
    EXPECT_FALSE(read->IsDrawable());
}

TEST_F(LineRendererTest, TheTypeTreeNamesTheFieldsAndTheFormerNameOfWorldSpace)
{
    LineRenderer* line = Make<LineRenderer>("LineRenderer");
    TypeTree tree;
    BuildTypeTreeOfObject(*line, tree, 0);
    const TypeTree* positions = TypeTreeFindFieldByPath(tree, "m_Positions");
    ASSERT_NE(positions, nullptr);
    EXPECT_EQ(positions->m_Type, "vector");
    EXPECT_EQ(positions->m_MetaFlag, 2048u);
    const TypeTree* element = TypeTreeFindFieldByPath(tree, "m_Positions.Array.data");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->m_Type, "Vector3f");
    // Masked, because other flags may be set on the element as well.
    EXPECT_EQ(element->m_MetaFlag & kVectorLikeFlag, kVectorLikeFlag);
    const char* parameterFields[] = {"startWidth", "endWidth", "m_StartColor", "m_EndColor"};
    const TypeTree* parameters = TypeTreeFindFieldByPath(tree, "m_Parameters");
    ASSERT_NE(parameters, nullptr);
    EXPECT_EQ(parameters->m_Type, "LineParameters");
    // Exactly four fields: the matrix, the output pointer, the colour table and the bounds are set
    // for a build and must not be stored.
    ASSERT_EQ(parameters->m_Children.size(), 4u);
    size_t i = 0;
    for (const TypeTree& child : parameters->m_Children)
    {
        // The index advances with each child, so the order is checked along with the names; the
        // stored order decides where each value sits in the record.
        EXPECT_EQ(child.m_Name, parameterFields[i++]);
        EXPECT_EQ(child.m_MetaFlag, 2048u);
    }
    EXPECT_EQ(tree.m_Children.back().m_Name, "m_UseWorldSpace");
    EXPECT_EQ(tree.m_Children.back().m_Type, "bool");
    // An align flag here would pad the record after the byte, and the stored record would no
    // longer end with it.
    EXPECT_EQ(tree.m_Children.back().m_MetaFlag & kAlignBytesFlag, 0u) << "nothing follows the byte";

    // Files that call the flag "m_WorldSpace" load into it: the byte sits where it always did.
    const FormerFieldNames* former = FindFormerFieldNames("LineRenderer", "m_UseWorldSpace");
    // Checked before the lookup below, which goes through the pointer.
    ASSERT_NE(former, nullptr);
    EXPECT_EQ(former->count("m_WorldSpace"), 1u);
}
