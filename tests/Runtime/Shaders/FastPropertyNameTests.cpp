// Property names: the process's first ordinary name (this file's first test runs before any
// name is registered), built-in identifiers and aliases, texts of identifiers, hashes and
// the look-up by hash, and the table's clean-up.

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Shaders/FastPropertyName.h"

// Checks the table that turns property texts into integer identifiers and finds them again by text
// or by hash. The table is shared by the whole process and the tests depend on that: the first
// needs it empty, the later ones add names to it, and the last cleans it up. Ordinary names get
// numbers counted up from 0, built-in names carry a group in the top two bits, and -1 means no
// name.
TEST(FastPropertyName, TheFirstOrdinaryNameOfTheProcessIsZeroAndTheSameTextGivesItAgain)
{
    EXPECT_EQ(FastPropertyName::FindByHash(ComputePropertyNameHash("_Color")).index, -1)
        << "nothing is registered yet";
    EXPECT_EQ(FastPropertyName("_Color").index, 0);
    EXPECT_EQ(FastPropertyName("_Color").index, 0);
    EXPECT_EQ(FastPropertyName("_color").index, 1) << "case matters";
    EXPECT_EQ(FastPropertyName("_Color").index, 0);
}

TEST(FastPropertyName, BuiltinNamesCarryTheirKindAndIndexOthersAreOrdinary)
{
    const struct
    {
        const char* name;
        // Kept unsigned because identifiers from 0x80000000 on are negative as the int32_t index;
        // the comparison casts the index for the same reason.
        uint32_t id;
    } cases[] = {
        {"_Time", 0x4000003Fu},
        {"glstate_light1_diffuse", 0x40000001u},
        {"ormel_LightColor1", 0x40000001u},
        {"glstate_light3_spotDirection", 0x40000013u},
        {"ormel_World2Shadow", 0x80000005u},
        {"ormel_World2Shadow0", 0x80000005u},
        {"_World2Shadow", 0x80000005u},
        {"ormel_World2Shadow3", 0x80000008u},
        {"white", 0xC0000000u},
        {"ormel_RandomRotation16", 0xC000000Du},
    };
    for (const auto& c : cases)
    {
        FastPropertyName name(c.name);
        // Several texts may share one identifier. An array element adds its position:
        // ormel_World2Shadow0 is 0x80000005, so ormel_World2Shadow3 is 0x80000008.
        EXPECT_EQ((uint32_t)name.index, c.id) << c.name;
        EXPECT_TRUE(name.IsBuiltin()) << c.name;
    }
    // Per-draw matrices and the instance scale are bound by name: ordinary numbers.
    for (const char* ordinary : {"_Object2World", "ormel_Scale", "glstate_matrix_mvp", "_MainTex"})
    {
        FastPropertyName name(ordinary);
        EXPECT_GE(name.index, 0) << ordinary;
        // Group 0 means that the top two bits are clear.
        EXPECT_EQ(GetBuiltinIDGroup(name.index), 0u) << ordinary;
        EXPECT_EQ(FastPropertyName(ordinary), name) << ordinary;
    }
    EXPECT_EQ(FastPropertyName(nullptr).index, -1);
}

TEST(FastPropertyName, NamesPrintTheirTextAndUnknownNumbersPrintNoninit)
{
    EXPECT_STREQ(FastPropertyName("_BumpMap").GetName(), "_BumpMap");
    EXPECT_STREQ(FastPropertyName("glstate_light2_position").GetName(), "ormel_LightPosition2")
        << "an alias prints the name of its value";
    EXPECT_STREQ(FastPropertyName("grey").GetName(), "grey");
    FastPropertyName unknown;
    EXPECT_STREQ(unknown.GetName(), "<noninit>");
    // Below 0x40000000 and so in the ordinary range, but far beyond the numbers given out so far.
    unknown.index = 0x3FFFFFF0;
    EXPECT_STREQ(unknown.GetName(), "<noninit>") << "a number never handed out";
    // The group of the textures with index 40, which has no entry.
    unknown.index = (int32_t)0xC0000000u + 40;
    EXPECT_STREQ(unknown.GetName(), "<noninit>") << "past the built-in textures";
}

TEST(FastPropertyName, HashesAreZlibsCrcOfTheTextKeptToTwentyEightBits)
{
    // The top four bits are cut off: 0xCBF43926 & 0x0FFFFFFF is 0x0BF43926.
    EXPECT_EQ(ComputePropertyNameHash("123456789"), 0x0BF43926u) << "CRC-32 check value 0xCBF43926";
    EXPECT_EQ(ComputePropertyNameHash("_MainTex"), 0x0D6A83C9u);
    EXPECT_EQ(ComputePropertyNameHash(""), 0u);
}

TEST(FastPropertyName, FindByHashAnswersTheLastRegisteredNameInByteOrder)
{
    // Two texts of equal hash, registered in the reverse of their byte order.
    const uint32_t shared = ComputePropertyNameHash("_P4420602");
    ASSERT_EQ(ComputePropertyNameHash("_P3985819"), shared);
    FastPropertyName later("_P4420602");
    EXPECT_EQ(FastPropertyName::FindByHash(shared), later) << "only one of them is registered yet";
    FastPropertyName earlier("_P3985819");
    EXPECT_NE(earlier, later);
    // Registering the second text does not change the answer: _P4420602 sorts after _P3985819, and
    // byte order decides, not the order of registration.
    EXPECT_EQ(FastPropertyName::FindByHash(shared), later);
    EXPECT_EQ(FastPropertyName::FindByHash(ComputePropertyNameHash("white")).index, (int32_t)0xC0000000u)
        << "built-in names registered through the table are found too";
    EXPECT_EQ(FastPropertyName::FindByHash(ComputePropertyNameHash("_NeverRegistered")).index, -1);
}

TEST(FastPropertyName, AfterCleanupNumbersGoOnAndOldOnesPrintNoninit)
{
    FastPropertyName before("_BeforeCleanup");
    // Drops the texts but not the counter, so an identifier kept from before can never come to
    // mean another name.
    FastPropertyName::Cleanup();
    EXPECT_STREQ(before.GetName(), "<noninit>");
    EXPECT_EQ(FastPropertyName::FindByHash(ComputePropertyNameHash("_BeforeCleanup")).index, -1);
    FastPropertyName again("_BeforeCleanup");
    EXPECT_GT(again.index, before.index) << "a number is never handed out twice";
    EXPECT_STREQ(again.GetName(), "_BeforeCleanup");
    // Built-in identifiers are fixed, so unlike ordinary ones they keep their value across a
    // clean-up.
    EXPECT_EQ((uint32_t)FastPropertyName("_Time").index, 0x4000003Fu) << "the built-in lists are built again";
}
