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
    for (uint32_t i = 0; i < 6; ++i)
    {
        strided.push_back(0x00800000u | i);
        strided.push_back(0xDEADBEEFu);
    }
    physkit::HeightFieldDesc desc = GridDesc(strided, 2, 3);
    desc.sampleStride = 2 * sizeof(uint32_t);
    desc.thickness = -1.0f;
    physkit::HeightField* field = m_Sdk->CreateHeightField(desc);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(m_Sdk->GetHeightFieldCount(), 1);
    EXPECT_EQ(field->GetRows(), 2u);
    EXPECT_EQ(field->GetColumns(), 3u);
    EXPECT_EQ(field->GetFormat(), physkit::kHeightFieldFormatS16TM);
    EXPECT_EQ(field->GetSamples(), (std::vector<uint32_t>{0x800000, 0x800001, 0x800002, 0x800003, 0x800004, 0x800005}));
    EXPECT_EQ(field->GetThickness(), -1.0f);
    EXPECT_EQ(field->GetConvexEdgeThreshold(), 4.0f);

    const std::vector<uint32_t> larger(9, 7u);
    ASSERT_TRUE(field->LoadFromDesc(GridDesc(larger, 3, 3)));
    EXPECT_EQ(field->GetRows(), 3u);
    EXPECT_EQ(field->GetSamples(), larger);
    physkit::HeightFieldDesc saved;
    field->SaveToDesc(saved);
    EXPECT_EQ(saved.nbColumns, 3u);
    EXPECT_EQ(saved.sampleStride, 4u);
    EXPECT_EQ(static_cast<const uint32_t*>(saved.samples)[8], 7u);
    EXPECT_TRUE(m_Stream.reports.empty());

    m_Sdk->ReleaseHeightField(*field);
    EXPECT_EQ(m_Sdk->GetHeightFieldCount(), 0);
}

TEST_F(KitHeightFields, RefuseDescriptionsTheyCannotTake)
{
    const std::vector<uint32_t> samples(16, 0u);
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
    physkit::HeightField* kept = m_Sdk->CreateHeightField(GridDesc(samples, 4, 4));
    ASSERT_NE(kept, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        physkit::HeightFieldDesc desc = GridDesc(samples, 4, 4);
        c.damage(desc);
        m_Stream.reports.clear();
        EXPECT_EQ(m_Sdk->CreateHeightField(desc), nullptr);
        EXPECT_FALSE(kept->LoadFromDesc(desc));
        ASSERT_EQ(m_Stream.reports.size(), 2u);
        EXPECT_EQ(m_Stream.reports[0].code, physkit::kErrorInvalidParameter);
        EXPECT_EQ(kept->GetRows(), 4u) << "a refused load changes nothing";
        EXPECT_EQ(kept->GetSamples().size(), 16u);
    }
    EXPECT_EQ(m_Sdk->GetHeightFieldCount(), 1);
}
