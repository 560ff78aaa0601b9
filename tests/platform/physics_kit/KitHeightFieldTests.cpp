// Height fields in the kit: made from a description with their samples copied at its stride,
// loaded again from another description of any size, released; descriptions the kit cannot
// take are refused with a report and change nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/physics_kit/PhysicsKit.h"
#include "tests/platform/physics_kit/KitTestSupport.h"

namespace
{
// The description borrows the vector's memory, so the vector must outlive each use of it. Fields
// not set here keep the kit's defaults. The stride is four bytes, samples lying side by side; a
// caller with gaps between them overrides it.
physkit::HeightFieldDesc GridDesc(const std::vector<uint32_t>& samples, uint32_t rows, uint32_t columns)
{
    physkit::HeightFieldDesc desc;
    desc.nbRows = rows;
    desc.nbColumns = columns;
    desc.sampleStride = sizeof(uint32_t);
    desc.samples = samples.data();
    desc.convexEdgeThreshold = 4.0f;
    return desc;
}

using KitHeightFields = physkit::KitTest;
} // namespace

TEST_F(KitHeightFields, AreMadeWithTheirSamplesLoadedAgainAndReleased)
{
    // Every other word of the buffer is a sample: a stride of two words.
    std::vector<uint32_t> strided;
    // The buffer becomes sample 0, filler, sample 1, filler and so on, twelve words for six
    // samples. The low bits count up, so a sample read from the wrong place or in the wrong order
    // shows in the comparison below.
    for (uint32_t i = 0; i < 6; ++i)
    {
        strided.push_back(0x00800000u | i);
        strided.push_back(0xDEADBEEFu);
    }
    physkit::HeightFieldDesc desc = GridDesc(strided, 2, 3);
    // The stride is in bytes: sample i is read at byte 8 * i, so the last one, i = 5, sits at byte
    // 40, which is word 10 of the 12. With the tight stride the filler would turn up as sample 1.
    desc.sampleStride = 2 * sizeof(uint32_t);
    desc.thickness = -1.0f;
    physkit::HeightField* field = m_Sdk->CreateHeightField(desc);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(m_Sdk->GetHeightFieldCount(), 1);
    EXPECT_EQ(field->GetRows(), 2u);
    EXPECT_EQ(field->GetColumns(), 3u);
    EXPECT_EQ(field->GetFormat(), physkit::kHeightFieldFormatS16TM);
    // The field gives its samples back packed: the filler between them is gone.
    EXPECT_EQ(field->GetSamples(), (std::vector<uint32_t>{0x800000, 0x800001, 0x800002, 0x800003, 0x800004, 0x800005}));
    EXPECT_EQ(field->GetThickness(), -1.0f);
    EXPECT_EQ(field->GetConvexEdgeThreshold(), 4.0f);

    // Nine samples replace six, so the load has to take a different size and not just overwrite
    // the old samples in place.
    const std::vector<uint32_t> larger(9, 7u);
    ASSERT_TRUE(field->LoadFromDesc(GridDesc(larger, 3, 3)));
    EXPECT_EQ(field->GetRows(), 3u);
    EXPECT_EQ(field->GetSamples(), larger);
    // The saved stride is that of the field's own packed samples, whatever stride they came in
    // with. Index 8 is the last of the 3 x 3 samples.
    physkit::HeightFieldDesc saved;
    field->SaveToDesc(saved);
    EXPECT_EQ(saved.nbColumns, 3u);
    EXPECT_EQ(saved.sampleStride, 4u);
    EXPECT_EQ(static_cast<const uint32_t*>(saved.samples)[8], 7u);
    EXPECT_TRUE(m_Stream.reports.empty());

    // No shape was made from this field, so nothing holds it and the release takes effect at once.
    m_Sdk->ReleaseHeightField(*field);
    EXPECT_EQ(m_Sdk->GetHeightFieldCount(), 0);
}

TEST_F(KitHeightFields, RefuseDescriptionsTheyCannotTake)
{
    // Just enough for the 4 x 4 grid the cases start from. The case with 16384 rows and columns
    // claims 268435456 samples over this same buffer, so it has to be refused before the samples
    // are read.
    const std::vector<uint32_t> samples(16, 0u);
    // Each case spoils a description that is otherwise good. The lambdas capture nothing, which
    // lets them convert to the plain function pointer.
    struct Case
    {
        const char* what;
        void (*damage)(physkit::HeightFieldDesc&);
    };
    const Case cases[] = {
        {"one row", [](physkit::HeightFieldDesc& d) { d.nbRows = 1; }},
        {"no columns", [](physkit::HeightFieldDesc& d) { d.nbColumns = 0; }},
        {"too many samples", [](physkit::HeightFieldDesc& d) { d.nbRows = d.nbColumns = 1u << 14; }},
        {"another format", [](physkit::HeightFieldDesc& d) { d.format = 2; }},
        {"a stride short of a sample", [](physkit::HeightFieldDesc& d) { d.sampleStride = 2; }},
        {"no samples", [](physkit::HeightFieldDesc& d) { d.samples = nullptr; }},
        {"an extent that is no number", [](physkit::HeightFieldDesc& d) { d.verticalExtent = std::nanf(""); }},
        {"an infinite thickness",
         [](physkit::HeightFieldDesc& d) { d.thickness = std::numeric_limits<float>::infinity(); }},
        {"a negative edge threshold", [](physkit::HeightFieldDesc& d) { d.convexEdgeThreshold = -1.0f; }},
        {"an unknown flag", [](physkit::HeightFieldDesc& d) { d.flags = 2; }},
    };
    // Made from the unspoiled description, which shows that the starting point is acceptable, and
    // then used as the target of each refused load.
    physkit::HeightField* kept = m_Sdk->CreateHeightField(GridDesc(samples, 4, 4));
    ASSERT_NE(kept, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh description for each case keeps one case's damage out of the next.
        physkit::HeightFieldDesc desc = GridDesc(samples, 4, 4);
        c.damage(desc);
        // The count below is exact, one report from the refused creation and one from the refused
        // load, so reports of earlier cases must go first.
        m_Stream.reports.clear();
        EXPECT_EQ(m_Sdk->CreateHeightField(desc), nullptr);
        EXPECT_FALSE(kept->LoadFromDesc(desc));
        // An assertion rather than an expectation, because the next line indexes the reports.
        ASSERT_EQ(m_Stream.reports.size(), 2u);
        EXPECT_EQ(m_Stream.reports[0].code, physkit::kErrorInvalidParameter);
        EXPECT_EQ(kept->GetRows(), 4u) << "a refused load changes nothing";
        EXPECT_EQ(kept->GetSamples().size(), 16u);
    }
    // Only the kept field is counted: a refused creation leaves no entry behind.
    EXPECT_EQ(m_Sdk->GetHeightFieldCount(), 1);
}

namespace
{
// A 5 x 5 field whose height varies along both axes, so that the diagonal a cell splits along
// shows in its heights. Every sample has the tessellation flag and material 3 in both triangles.
int16_t ShapeHeight(int row, int column)
{
    // The largest value is at row 4, column 4: 3600 + 4800 = 8400, well inside sixteen signed
    // bits. Row 2, column 3 gives 1800 + 2700 = 4500.
    return (int16_t)(row * 900 + column * column * 300);
}
// Samples go in row by row with the column running fastest, so sample (row, column) is at index
// row * 5 + column. The height passes through uint16_t before widening, so that a negative one
// could not spread its sign over the material and flag bits.
std::vector<uint32_t> SlopedSamples()
{
    std::vector<uint32_t> samples;
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column)
            samples.push_back((uint32_t)(uint16_t)ShapeHeight(row, column) | 3u << physkit::kHeightFieldMaterial0Shift |
                              physkit::kHeightFieldTessellationFlag | 3u << physkit::kHeightFieldMaterial1Shift);
    return samples;
}
// The surface over the grid as the terrain interpolates it: the cell split from its first
// corner to its opposite one.
float SurfaceHeight(float x, float z, float rowScale, float columnScale, float heightScale)
{
    // Positions become cell units: the whole part picks the cell and the fraction the place in it.
    // For x = 6.9, z = 8.5 at scales 2 and 3, u = 3.45 and v = 2.83, which is cell (3, 2) with tx
    // = 0.45 and tz = 0.83.
    const float u = x / rowScale, v = z / columnScale;
    // Five samples a side make four cells, so 3 is the last index. The clamp puts a point on the
    // far edge, u = 4, into the last cell with tx = 1 instead of reading a row that is not there.
    const int r = std::min((int)u, 3), c = std::min((int)v, 3);
    const float tx = u - r, tz = v - c;
    const float h00 = ShapeHeight(r, c), h10 = ShapeHeight(r + 1, c);
    const float h01 = ShapeHeight(r, c + 1), h11 = ShapeHeight(r + 1, c + 1);
    // Both forms start at h00 and end at h11, one by way of h10 and the other by way of h01, and
    // they agree where tx equals tz. For x = 0.5, z = 0.4 the first applies: 0 + 0.25 * 900 +
    // 0.133 * 300 = 265, or 2.65 at a height scale of 0.01.
    const float h = tx > tz ? h00 + tx * (h10 - h00) + tz * (h11 - h10) : h00 + tz * (h01 - h00) + tx * (h11 - h01);
    return h * heightScale;
}

class KitHeightFieldShapes : public physkit::KitTest
{
protected:
    // Rows run along x and columns along z, so the four cells each way cover 8 by 12 units. The
    // 128 is joined to the triangle's own material in a hit. Material 1 marks holes, and
    // SlopedSamples uses 3, so a field has none until a test puts one in.
    physkit::HeightFieldShapeDesc FieldShape(physkit::HeightField* field)
    {
        physkit::HeightFieldShapeDesc shape;
        shape.heightField = field;
        shape.heightScale = 0.01f;
        shape.rowScale = 2.0f;
        shape.columnScale = 3.0f;
        shape.materialIndexHighBits = 128;
        shape.holeMaterial = 1;
        return shape;
    }
};
} // namespace

TEST_F(KitHeightFieldShapes, RaysMeetTheSurfaceTheTerrainInterpolatesWithEachTrianglesMaterial)
{
    // The hole is made in sample 11, which is row 2, column 1. Its low sixteen bits, the height,
    // are kept so that the neighbouring cells sharing this corner keep their surface.
    std::vector<uint32_t> samples = SlopedSamples();
    // Cell (2, 1) is a hole: both its triangles carry material 1.
    samples[2 * 5 + 1] = (samples[2 * 5 + 1] & 0xFFFFu) | physkit::kHeightFieldTessellationFlag |
                         1u << physkit::kHeightFieldMaterial0Shift | 1u << physkit::kHeightFieldMaterial1Shift;
    physkit::HeightField* field = m_Sdk->CreateHeightField(GridDesc(samples, 5, 5));
    ASSERT_NE(field, nullptr);
    physkit::HeightFieldShapeDesc shape = FieldShape(field);
    physkit::Pose pose;
    pose.position = physkit::Vec3{10.0f, -4.0f, 20.0f};
    physkit::Actor* actor = MakeStatic(shape, pose);
    ASSERT_NE(actor, nullptr);
    physkit::Shape* made = actor->GetShape(0);
    EXPECT_EQ(made->GetType(), physkit::kShapeHeightField);
    EXPECT_EQ(made->GetHeightField(), field);
    EXPECT_EQ(field->GetReferenceCount(), 1);
    // Four cells of 2 units span x from 10 to 18, and four of 3 units end at z = 20 + 12 = 32.
    const physkit::Bounds bounds = made->GetWorldBounds();
    EXPECT_NEAR(bounds.min.x, 10.0f, 0.1f);
    EXPECT_NEAR(bounds.max.x, 18.0f, 0.1f);
    EXPECT_NEAR(bounds.max.z, 32.0f, 0.1f);

    // Points on both sides of several cells' diagonals.
    const float points[][2] = {{0.5f, 0.4f}, {1.5f, 2.9f}, {3.1f, 7.0f}, {6.9f, 8.5f}, {7.5f, 11.0f}, {5.2f, 9.5f}};
    // The points are in the field's own space, and the pose's offset is added for the ray. Four
    // have tx above tz and two below, so both forms in SurfaceHeight are used; none lies in the
    // hole's cell.
    for (const auto& p : points)
    {
        SCOPED_TRACE(testing::Message() << p[0] << ", " << p[1]);
        physkit::RaycastHit hit;
        // The highest sample is at 84 - 4 = 80 in the world, so a start at 100 is above the whole
        // surface.
        const physkit::Ray ray{physkit::Vec3{10.0f + p[0], 100.0f, 20.0f + p[1]}, physkit::Vec3{0, -1, 0}};
        ASSERT_TRUE(made->Raycast(ray, 500.0f, physkit::kRaycastAllHints, hit, false));
        EXPECT_NEAR(hit.worldImpact.y, -4.0f + SurfaceHeight(p[0], p[1], 2.0f, 3.0f, 0.01f), 0.001f);
        EXPECT_EQ(hit.materialIndex, 128 + 3) << "the high bits with the triangle's own";
        EXPECT_GT(hit.worldNormal.y, 0.0f);
    }
    // Through the hole: nothing; the scene's ray finds nothing either.
    physkit::RaycastHit hit;
    // 4.5 along x is u = 2.25 and 4.5 along z is v = 1.5, inside cell (2, 1).
    const physkit::Ray hole{physkit::Vec3{10.0f + 4.5f, 100.0f, 20.0f + 4.5f}, physkit::Vec3{0, -1, 0}};
    EXPECT_FALSE(made->Raycast(hole, 500.0f, physkit::kRaycastAllHints, hit, false));
    EXPECT_EQ(m_Scene->RaycastClosestShape(hole, physkit::kAllShapes, hit, 0xFFFFFFFFu, 500.0f, physkit::kRaycastAllHints),
              nullptr);

    // A field in use cannot go; once its shape went it can.
    m_Sdk->ReleaseHeightField(*field);
    EXPECT_EQ(m_Sdk->GetHeightFieldCount(), 1);
    // Releasing the actor takes its shape along and with it the shape's reference, which is what
    // lets the second release of the field succeed.
    m_Scene->ReleaseActor(*actor);
    EXPECT_EQ(field->GetReferenceCount(), 0);
    m_Sdk->ReleaseHeightField(*field);
    EXPECT_EQ(m_Sdk->GetHeightFieldCount(), 0);
}

TEST_F(KitHeightFieldShapes, ASphereDroppedOnTheFieldComesToRestOnItsSurface)
{
    const std::vector<uint32_t> samples = SlopedSamples();
    physkit::HeightField* field = m_Sdk->CreateHeightField(GridDesc(samples, 5, 5));
    physkit::HeightFieldShapeDesc shape = FieldShape(field);
    // A gentle slope: the sphere rests rather than rolls away within the test's time.
    shape.heightScale = 0.0002f;
    ASSERT_NE(MakeStatic(shape, physkit::Pose()), nullptr);
    // The actor description keeps pointers to the ball and the body, so both must live until
    // CreateActor has returned.
    physkit::SphereShapeDesc ball;
    ball.radius = 0.25f;
    physkit::BodyDesc body;
    body.mass = 1.0f;
    physkit::ActorDesc actor;
    // The surface under this point is at 2100 * 0.0002 = 0.42, so the ball's lowest point at 1.75
    // starts about 1.3 above it.
    actor.globalPose.position = physkit::Vec3{3.0f, 2.0f, 4.5f};
    actor.body = &body;
    actor.shapes.push_back(&ball);
    physkit::Actor* sphere = m_Scene->CreateActor(actor);
    ASSERT_NE(sphere, nullptr);
    // Fallen after a second, and still on the surface (rolling down its slope) two seconds on.
    for (int second = 1; second <= 3; second += 2)
    {
        // The outer loop runs for 1 and 3: 50 steps of 0.02 make the first second, and 100 more
        // bring the total to three.
        for (int i = 0; i < (second == 1 ? 50 : 100); ++i)
            Step(0.02f);
        SCOPED_TRACE(second);
        const physkit::Vec3 at = sphere->GetGlobalPose().position;
        // SurfaceHeight means something only over the grid, so a ball that left it along x ends
        // the test here.
        ASSERT_GT(at.x, 0.0f);
        ASSERT_LT(at.x, 8.0f);
        // The field's shape has the default pose, so no offset is added. On a slope the centre is
        // slightly more than a radius above the surface measured straight down, about 0.2515 where
        // the ball lands, which the tolerance covers.
        EXPECT_NEAR(at.y, SurfaceHeight(at.x, at.z, 2.0f, 3.0f, 0.0002f) + 0.25f, 0.05f) << "on the surface";
    }
}

TEST_F(KitHeightFieldShapes, DescriptionsTheKitCannotTakeAreRefused)
{
    const std::vector<uint32_t> samples = SlopedSamples();
    physkit::HeightField* field = m_Sdk->CreateHeightField(GridDesc(samples, 5, 5));
    // The field of no SDK is the description's own address: it is not null, so a null check alone
    // would let it through. 129 is 128 with a low bit set, and 200 does not fit in seven bits.
    struct Case
    {
        const char* what;
        void (*spoil)(physkit::HeightFieldShapeDesc&);
    } cases[] = {
        {"no field", [](physkit::HeightFieldShapeDesc& d) { d.heightField = nullptr; }},
        {"a field of no SDK", [](physkit::HeightFieldShapeDesc& d) { d.heightField = reinterpret_cast<physkit::HeightField*>(&d); }},
        {"a zero row scale", [](physkit::HeightFieldShapeDesc& d) { d.rowScale = 0.0f; }},
        {"an infinite column scale", [](physkit::HeightFieldShapeDesc& d) { d.columnScale = INFINITY; }},
        {"a height scale not a number", [](physkit::HeightFieldShapeDesc& d) { d.heightScale = NAN; }},
        {"high bits with low bits", [](physkit::HeightFieldShapeDesc& d) { d.materialIndexHighBits = 129; }},
        {"a hole material of eight bits", [](physkit::HeightFieldShapeDesc& d) { d.holeMaterial = 200; }},
        {"unknown mesh flags", [](physkit::HeightFieldShapeDesc& d) { d.meshFlags = 8; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        physkit::HeightFieldShapeDesc shape = FieldShape(field);
        // Checked before the damage, so that the refusal after it can come only from the one
        // changed setting.
        EXPECT_TRUE(shape.IsValid());
        c.spoil(shape);
        EXPECT_FALSE(shape.IsValid());
        EXPECT_EQ(MakeStatic(shape, physkit::Pose()), nullptr);
    }
    // No refused shape left a reference on the field.
    EXPECT_EQ(field->GetReferenceCount(), 0);
}
