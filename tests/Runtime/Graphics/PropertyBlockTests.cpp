// Property blocks: adding never looks for a record, replacing updates the first record of the
// name or reports another shape, colours in linear space, and blocks over foreign memory.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/PropertyBlock.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Graphics/LinearColorSpace.h"

namespace
{
// The tests fill a PropertyBlock with Add and Replace calls and read it back through typed
// getters, its raw lists or the list made for the device. Records lie in one list and their floats
// in a second, shared one, where a float or texture takes one slot, a vector four and a matrix
// sixteen. A getter needs both name and shape to match and returns null otherwise. Names go in as
// numbers, which Name derives from a string's place in this table.
const char* const kNames[8] = {"_Level", "_Twice", "_Color", "_MainTex", "_Tint", "_Warp", "_Missing", "_Other"};
const char kShapeError[] = "The material property is different from already stored property.";

// Property identifiers: the block knows names only as numbers.
int32_t Name(const char* text)
{
    const std::string name(text);
    // The bound repeats the size of kNames, so both change together. "_Level" gives 100 and
    // "_Missing" gives 106.
    for (int32_t i = 0; i < 8; ++i)
        if (name == kNames[i])
            return 100 + i;
    // Strings outside the table share this number, so two misspelt names would count as the same
    // property.
    return -1;
}

} // namespace

TEST(PropertyBlock, ReplacingUpdatesTheFirstRecordAndAddingAppends)
{
    PropertyBlock block;
    // Nothing to replace yet, so the first call adds the record and the second overwrites its
    // value.
    block.ReplaceFloat(Name("_Level"), 1.0f);
    block.ReplaceFloat(Name("_Level"), 2.0f);
    ASSERT_EQ(block.GetRecords().size(), 1u);
    EXPECT_EQ(*block.GetFloat(Name("_Level")), 2.0f);

    block.AddFloat(Name("_Twice"), 3.0f);
    block.AddFloat(Name("_Twice"), 4.0f);
    EXPECT_EQ(block.GetRecords().size(), 3u);
    EXPECT_EQ(*block.GetFloat(Name("_Twice")), 3.0f) << "the first of two";

    PropertyBlock empty;
    // Without a record, setting component 3 of 4 creates the whole vector, with the other
    // components at 0.
    empty.ReplaceComponent(Name("_Color"), 4, 3, 0.5f);
    ASSERT_EQ(empty.GetRecords().size(), 1u);
    const float* color = empty.GetVector(Name("_Color"));
    ASSERT_NE(color, nullptr);
    EXPECT_TRUE(color[0] == 0 && color[1] == 0 && color[2] == 0 && color[3] == 0.5f);
    EXPECT_EQ(empty.GetFloat(Name("_Color")), nullptr) << "another shape is not found";
}

TEST(PropertyBlock, AnotherShapeIsReportedAndKept)
{
    PropertyBlock block;
    block.AddFloat(Name("_Color"), 0.25f);
    LogRecorder log;
    block.ReplaceVector(Name("_Color"), Vector4f(1, 2, 3, 4));
    // Accepted: the float's record becomes a texture record of dimension 2, while the calls before
    // and after it want four components and are reported.
    block.ReplaceTexture(Name("_Color"), 2, 7);
    block.ReplaceComponent(Name("_Color"), 4, 0, 1.0f);
    EXPECT_EQ(log.CountContaining(kShapeError), 2) << "the texture fits the 1 x 1 shape";
    ASSERT_EQ(block.GetRecords().size(), 1u);
    EXPECT_EQ(block.GetVector(Name("_Color")), nullptr);
    EXPECT_EQ(block.GetRecords()[0].textureDimension, 2);

    // A later record of the right shape is found, never replaced.
    block.AddVector(Name("_Color"), Vector4f(5, 6, 7, 8));
    // The search passes over the first record of this name, because its shape differs.
    ASSERT_NE(block.GetVector(Name("_Color")), nullptr);
    EXPECT_EQ(block.GetVector(Name("_Color"))[2], 7.0f);
}

TEST(PropertyBlock, ReplacingATextureLeavesTheNextRecordAlone)
{
    PropertyBlock block;
    block.AddTexture(Name("_MainTex"), 2, 11);
    block.AddVector(Name("_Tint"), Vector4f(1, 2, 3, 4));
    // The texture owns one slot and the tint starts in the next, so writing more than one value
    // here would damage tint[0].
    block.ReplaceTexture(Name("_MainTex"), 3, 12);
    ASSERT_EQ(block.GetRecords().size(), 2u);
    EXPECT_EQ(block.GetRecords()[0].textureDimension, 3);
    TextureID stored = 0;
    // The texture's identifier is kept as raw bytes in a float slot; memcpy gets it back without a
    // numeric conversion.
    std::memcpy(&stored, block.GetFloat(Name("_MainTex")), sizeof(stored));
    EXPECT_EQ(stored, 12u);
    const float* tint = block.GetVector(Name("_Tint"));
    EXPECT_TRUE(tint[0] == 1 && tint[1] == 2 && tint[2] == 3 && tint[3] == 4);
    Matrix4x4f matrix;
    Matrix4x4SetIdentity(matrix);
    block.AddMatrix(Name("_Warp"), matrix);
    EXPECT_EQ(block.Find(Name("_Warp"), 4, 4)[15], 1.0f);
    EXPECT_EQ(block.GetValues().size(), 1u + 4u + 16u);
}

TEST(PropertyBlock, ColoursGoLinearAndComeBack)
{
    // Set up before AddColor, because the conversion happens when the colour is stored.
    LinearColorSpace linear;
    PropertyBlock block;
    block.AddColor(Name("_Color"), ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    const float* stored = block.GetVector(Name("_Color"));
    // The sRGB curve takes 0.5 to ((0.5 + 0.055) / 1.055)^2.4, about 0.214; alpha stays at 0.5.
    EXPECT_NEAR(stored[0], 0.2140411f, 1e-5f);
    EXPECT_EQ(stored[3], 0.5f);
    ColorRGBAf color;
    ASSERT_TRUE(block.GetColor(Name("_Color"), color));
    EXPECT_NEAR(color.r, 0.5f, 1e-4f);
    EXPECT_EQ(color.a, 0.5f);
    EXPECT_FALSE(block.GetColor(Name("_Missing"), color));

    block.ReplaceColorComponent(Name("_Color"), 4, 3, 0.5f);
    EXPECT_NEAR(block.GetVector(Name("_Color"))[3], 0.2140411f, 1e-5f) << "alone, alpha is converted too";
}

TEST(PropertyBlock, ABlockOverForeignMemoryCopiesItBeforeGrowing)
{
    PropertyBlockRecord records[1] = {{Name("_Level"), 1, 1, 0, 1, 0}};
    float values[1] = {0.5f};
    PropertyBlock block;
    // The block uses the caller's arrays in place, so they must outlive that use.
    block.AssignExternal(records, 1, values, 1);
    EXPECT_EQ(*block.GetFloat(Name("_Level")), 0.5f);
    block.AddFloat(Name("_Other"), 2.0f);
    EXPECT_EQ(block.GetRecords().size(), 2u);
    // Both arrays have moved, and the old value must have come along, as the lookup below shows.
    EXPECT_NE(block.GetRecords().data(), records);
    EXPECT_NE(block.GetValues().data(), values);
    EXPECT_EQ(*block.GetFloat(Name("_Level")), 0.5f);
    EXPECT_EQ(*block.GetFloat(Name("_Other")), 2.0f);
}

TEST(PropertyBlock, TheDeviceGetsEachRecordsKindDetailAndFirstValue)
{
    PropertyBlock block;
    block.AddFloat(Name("_Level"), 0.5f);
    block.AddTexture(Name("_MainTex"), kTexDim2D, 42);
    block.AddVector(Name("_Tint"), Vector4f(1, 2, 3, 4));
    Matrix4x4f matrix;
    Matrix4x4SetIdentity(matrix);
    block.AddMatrix(Name("_Warp"), matrix);
    dynamic_array<RendererPropertyEntry> entries;
    RendererPropertyList list;
    block.GetRendererProperties(entries, list);
    ASSERT_EQ(list.entryCount, 4);
    ASSERT_EQ(list.valueCount, 1 + 1 + 4 + 16);
    // The list points into the block's own values instead of copying them, so the block must stay
    // alive and unchanged while the list is in use.
    EXPECT_EQ(list.values, block.GetValues().data());
    // The words are name, kind, detail and index of the first value. The detail is the component
    // count for a vector, the dimension for a texture and 0 for a matrix. The indices add up the
    // sizes before them: 0, 0 + 1 = 1, 1 + 1 = 2, 2 + 4 = 6.
    const int32_t expected[4][4] = {{Name("_Level"), kRendererPropertyVector, 1, 0},
                                    {Name("_MainTex"), kRendererPropertyTexture, kTexDim2D, 1},
                                    {Name("_Tint"), kRendererPropertyVector, 4, 2},
                                    {Name("_Warp"), kRendererPropertyMatrix, 0, 6}};
    for (int i = 0; i < 4; ++i)
        for (int word = 0; word < 4; ++word)
            EXPECT_EQ(list.entries[i].words[word], expected[i][word]) << i << ", " << word;
    TextureID texture = 0;
    std::memcpy(&texture, list.values + 1, sizeof(texture));
    EXPECT_EQ(texture, 42u);
    // The tint starts at index 2, so its fourth component is at 5.
    EXPECT_EQ(list.values[2 + 3], 4.0f);
}
