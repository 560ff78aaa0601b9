// The font asset: its stored form (19 fields in order with their flags, 44 bytes per stored
// character, the size stored as a float), a dynamic font storing no characters, the character
// table's lookups (ASCII offset, case conversion, sized entries), advances, line spacing,
// older layouts, and the errors of damaged or unsupported settings.

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/Transfer/TypeTree.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Fonts/FontTestSupport.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tests/common/StoredFormBuilder.h"

namespace
{
using FontAssetTest = FontTest;

uint32_t PlainMetaFlags(const TypeTree& node)
{
    return node.m_MetaFlag & ~(uint32_t)(kAlignBytesFlag | kAnyChildUsesAlignBytesFlag);
}

// A bitmap font's stored form with the given size, characters and names.
struct StoredFont
{
    float fontSize = 16.0f;
    int32_t convertCase = 0;
    int32_t characterCount = 1;
    int32_t spacing = 1;

    dynamic_array<uint8_t> Bytes() const
    {
        StoredFormBuilder form;
        form.String("Stored");
        form.Int(32).Float(1.5f).Float(18.0f).Int(spacing).Int(2).Int(convertCase);
        form.Reference();
        form.Int(characterCount);
        for (int i = 0; i < characterCount; ++i)
        {
            form.UInt(33 + i).Floats({0.25f, 0.5f, 0.125f, -0.25f}).Floats({1, 2, 3, -4}).Float(7.0f);
            form.Byte(1).Align();
        }
        form.Reference();
        form.Int(1).Byte(0x41).Byte(0).Byte(0x56).Byte(0).Float(-1.5f);
        form.Float(0.1f).Align();
        form.Int(3).Byte('a').Byte('b').Byte('c').Align();
        form.Float(fontSize).Float(12.0f).UInt(0);
        form.Int(1).String("Arial");
        form.Int(0).Align();
        form.Int(0);
        return form.Bytes();
    }
};
} // namespace

TEST_F(FontAssetTest, TheStoredFormHasItsNineteenFieldsInOrder)
{
    Font* font = MakeFont();
    TypeTree tree;
    BuildTypeTreeOfObject(*font, tree, kNoTransferFlags);
    EXPECT_EQ(tree.m_Type, "Font");
    EXPECT_EQ(tree.m_Version, 4);
    struct Field
    {
        const char* name;
        const char* type;
        uint32_t flags;
    } fields[] = {
        {"m_Name", "string", 1},          {"m_AsciiStartOffset", "int", 0},   {"m_Kerning", "float", 0},
        {"m_LineSpacing", "float", 0},    {"m_CharacterSpacing", "int", 0},   {"m_CharacterPadding", "int", 0},
        {"m_ConvertCase", "int", 0},      {"m_DefaultMaterial", "PPtr<Material>", 0},
        {"m_CharacterRects", "vector", 0}, {"m_Texture", "PPtr<Texture>", 1}, {"m_KerningValues", "map", 1},
        {"m_PixelScale", "float", 1},     {"m_FontData", "vector", 1},        {"m_FontSize", "float", 1},
        {"m_Ascent", "float", 1},         {"m_DefaultStyle", "unsigned int", 1}, {"m_FontNames", "vector", 1},
        {"m_FallbackFonts", "vector", 1}, {"m_FontRenderingMode", "int", 0},
    };
    ASSERT_EQ(tree.m_Children.size(), 19u);
    auto child = tree.m_Children.begin();
    for (const Field& field : fields)
    {
        SCOPED_TRACE(field.name);
        EXPECT_EQ(child->m_Name, field.name);
        EXPECT_EQ(child->m_Type, field.type);
        EXPECT_EQ(PlainMetaFlags(*child), field.flags);
        ++child;
    }
    for (const char* aligned : {"m_PixelScale", "m_FontData", "m_FallbackFonts"})
        EXPECT_NE(TypeTreeFindFieldByPath(tree, aligned)->m_MetaFlag & kAlignBytesFlag, 0u) << aligned;

    const TypeTree* info = TypeTreeFindFieldByPath(tree, "m_CharacterRects.Array.data");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->m_Type, "CharacterInfo");
    EXPECT_EQ(info->m_Version, 2);
    const char* infoFields[] = {"index", "uv", "vert", "width", "flipped"};
    ASSERT_EQ(info->m_Children.size(), std::size(infoFields));
    auto part = info->m_Children.begin();
    for (const char* name : infoFields)
        EXPECT_EQ((part++)->m_Name, name);
    EXPECT_EQ(info->m_Children.front().m_Type, "unsigned int");
    const TypeTree* kerning = TypeTreeFindFieldByPath(tree, "m_KerningValues.Array.data");
    ASSERT_NE(kerning, nullptr);
    EXPECT_EQ(kerning->m_Type, "pair");
    EXPECT_EQ(TypeTreeFindFieldByPath(tree, "m_KerningValues.Array.data.first.first")->m_Type, "UInt16");
}

TEST_F(FontAssetTest, ABitmapFontReadsAndWritesItsStoredForm)
{
    StoredFont stored;
    stored.characterCount = 2;
    ByteBuffer bytes = stored.Bytes();
    Font* font = MakeFont();
    LogRecorder log;
    EXPECT_EQ(ReadStream(*font, bytes), bytes.size());
    EXPECT_TRUE(log.Empty()) << log.Texts();
    EXPECT_EQ(font->GetAsciiStartOffset(), 32);
    EXPECT_FLOAT_EQ(font->GetKerning(), 1.5f);
    EXPECT_EQ(font->GetCharacterPadding(), 2);
    EXPECT_EQ(font->GetFontSize(), 16);
    ASSERT_EQ(font->GetCharacterRects().size(), 2u);
    EXPECT_EQ(font->GetCharacterRects()[1].index, 34);
    EXPECT_TRUE(font->GetCharacterRects()[0].flipped);
    ASSERT_EQ(font->GetKerningValues().size(), 1u);
    EXPECT_EQ(font->GetKerningValues()[0].first.first, 0x41);
    EXPECT_EQ(font->GetKerningValues()[0].first.second, 0x56);
    EXPECT_FLOAT_EQ(font->GetKerningValues()[0].second, -1.5f);
    EXPECT_EQ(std::string(font->GetFontData().begin(), font->GetFontData().end()), "abc");
    ASSERT_EQ(font->GetFontNames().size(), 1u);
    EXPECT_EQ(font->GetFontNames()[0], "Arial");
    EXPECT_EQ(ToVector(WriteStream(*font)), ToVector(bytes));

    // 44 bytes per character: one more character, 44 more bytes.
    StoredFont three = stored;
    three.characterCount = 3;
    EXPECT_EQ(three.Bytes().size() - bytes.size(), 44u);
}

TEST_F(FontAssetTest, TheStoredSizeIsTruncatedAndADamagedOneReadsZero)
{
    struct Case
    {
        float stored;
        int32_t size;
        bool error;
    } cases[] = {
        {12.9f, 12, false},
        {0.0f, 0, false},
        {-3.0f, 0, true},
        {std::numeric_limits<float>::quiet_NaN(), 0, true},
        {std::numeric_limits<float>::infinity(), 0, true},
        {3.0e9f, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        StoredFont stored;
        stored.fontSize = c.stored;
        Font* font = MakeFont();
        LogRecorder log;
        ReadStream(*font, stored.Bytes());
        EXPECT_EQ(font->GetFontSize(), c.size);
        EXPECT_EQ(log.CountContaining("has a stored size that is not a size of 0 or more"), c.error ? 1 : 0)
            << log.Texts();
    }
}

TEST_F(FontAssetTest, ADynamicFontStoresNoCharactersAndKeepsItsOwnWhenRead)
{
    Font* font = MakeDynamicFont(16);
    ASSERT_TRUE(Request(*font, "Ab"));
    ASSERT_EQ(font->GetCharacterRects().size(), 2u);
    ByteBuffer written = WriteStream(*font);
    Font* bitmap = MakeFont();
    ReadStream(*bitmap, written);
    EXPECT_TRUE(bitmap->GetCharacterRects().empty());

    StoredFont stored;
    stored.convertCase = Font::kDynamicConvertCase;
    stored.characterCount = 3;
    ReadStream(*font, stored.Bytes());
    EXPECT_EQ(font->GetCharacterRects().size(), 2u);
}

TEST_F(FontAssetTest, TheTableAnswersByCodeAfterOffsetAndCaseConversion)
{
    Font* font = MakeFont();
    font->SetAsciiStartOffset(32);
    font->GetCharacterRects().resize(40);
    for (int i = 0; i < 40; ++i)
    {
        font->GetCharacterRects()[i].index = i;
        font->GetCharacterRects()[i].width = 10.0f + i;
        font->GetCharacterRects()[i].uv = Rectf((float)i, 0, 1, 1);
    }
    font->RebuildCharacterLookup();
    Rectf vert, uv;
    bool flipped = true;
    font->GetCharacterInfo(65, 0, 0, vert, uv, flipped);
    EXPECT_FLOAT_EQ(uv.x, 33.0f);
    EXPECT_FALSE(flipped);
    EXPECT_FLOAT_EQ(font->GetCharacterAdvance(65, 0, 0), 43.0f);
    font->SetKerning(2.0f);
    EXPECT_FLOAT_EQ(font->GetCharacterAdvance(65, 0, 0), 86.0f);

    // Lower-casing: 97 and 65 are one entry, 0x141 has the low byte of 'A'; offset 0 now.
    Font* lower = MakeFont();
    lower->SetConvertCase(2);
    lower->GetCharacterRects().resize(128);
    for (int i = 0; i < 128; ++i)
    {
        lower->GetCharacterRects()[i].index = -1;
        lower->GetCharacterRects()[i].width = (float)i;
    }
    lower->RebuildCharacterLookup();
    EXPECT_FLOAT_EQ(lower->GetCharacterAdvance(97, 0, 0), 97.0f);
    EXPECT_FLOAT_EQ(lower->GetCharacterAdvance(65, 0, 0), 97.0f);
    EXPECT_FLOAT_EQ(lower->GetCharacterAdvance(0x141, 0, 0), 97.0f);
    EXPECT_EQ(lower->CharacterToIndex(0xC9), -55);
    Font* upper = MakeFont();
    upper->SetConvertCase(1);
    EXPECT_EQ(upper->CharacterToIndex('z'), 'Z');
    EXPECT_EQ(upper->CharacterToIndex(0x1234), 0x34);
}

TEST_F(FontAssetTest, AnEntryWithoutAdvanceIsAbsentAndMissingEntriesAnswerZero)
{
    Font* font = MakeFont();
    font->GetCharacterRects().resize(1);
    font->GetCharacterRects()[0].index = 65;
    font->GetCharacterRects()[0].uv = Rectf(1, 2, 3, 4);
    font->RebuildCharacterLookup();
    EXPECT_FALSE(font->HasCharacter(65, 0, 0));
    font->GetCharacterRects()[0].width = 5.0f;
    EXPECT_TRUE(font->HasCharacter(65, 0, 0));
    EXPECT_FALSE(font->HasCharacter(66, 0, 0));
    Rectf vert(9, 9, 9, 9), uv(9, 9, 9, 9);
    bool flipped = true;
    font->GetCharacterInfo(66, 0, 0, vert, uv, flipped);
    EXPECT_EQ(uv.x + uv.y + uv.width + uv.height + vert.x + vert.width, 0.0f);
    EXPECT_FALSE(flipped);
    EXPECT_EQ(font->GetCharacterAdvance(66, 0, 0), 0.0f);
}

TEST_F(FontAssetTest, SizedEntriesAreFoundByIndexSizeAndStyleAndTheFirstKeepsItsKey)
{
    Font* font = MakeDynamicFont(16);
    font->AddCharacter(300, Rectf(1, 0, 0, 0), Rectf(), 3.0f, 0, 0, false);
    font->AddCharacter(300, Rectf(2, 0, 0, 0), Rectf(), 4.0f, 0, 0, false);
    font->AddCharacter(65, Rectf(3, 0, 0, 0), Rectf(), 5.0f, 32, 0, false);
    font->AddCharacter(65, Rectf(4, 0, 0, 0), Rectf(), 6.0f, 16, 1, false);
    font->AddCharacter(65, Rectf(5, 0, 0, 0), Rectf(), 7.0f, 16, 0, false);
    EXPECT_FLOAT_EQ(font->GetCharacterAdvance(300, 0, 0), 3.0f);
    EXPECT_FLOAT_EQ(font->GetCharacterAdvance(65, 32, 0), 5.0f);
    EXPECT_FLOAT_EQ(font->GetCharacterAdvance(65, 0, 1), 6.0f);
    // The font's own size is size 0: the table entry.
    EXPECT_FLOAT_EQ(font->GetCharacterAdvance(65, 16, 0), 7.0f);
    EXPECT_FLOAT_EQ(font->GetCharacterAdvance(65, 0, 0), 7.0f);
    EXPECT_EQ(font->GetCharacterRects()[4].size, 0);
    EXPECT_FALSE(font->HasCharacter(65, 24, 0));
    font->RebuildCharacterLookup();
    EXPECT_FLOAT_EQ(font->GetCharacterAdvance(300, 0, 0), 3.0f);
}

TEST_F(FontAssetTest, LineSpacingScalesWithTheRequestedSize)
{
    Font* font = MakeFont();
    font->SetLineSpacing(18.0f);
    EXPECT_FLOAT_EQ(font->GetLineSpacing(32), 18.0f);
    font->SetFontSize(16);
    EXPECT_FLOAT_EQ(font->GetLineSpacing(32), 36.0f);
    EXPECT_FLOAT_EQ(font->GetLineSpacing(0), 18.0f);
    EXPECT_FLOAT_EQ(font->GetFontSizeForLineSpacing(36.0f), 32.0f);
}

TEST_F(FontAssetTest, ABitmapFontRefusesSizeAndStyleOverrides)
{
    Font* font = MakeFont();
    font->SetFontSize(16);
    font->GetCharacterRects().resize(1);
    font->GetCharacterRects()[0].index = 65;
    font->GetCharacterRects()[0].width = 5.0f;
    font->RebuildCharacterLookup();
    LogRecorder log;
    EXPECT_TRUE(font->HasCharacter(65, 16, 0));
    EXPECT_TRUE(log.Empty());
    EXPECT_TRUE(font->HasCharacter(65, 24, 1));
    EXPECT_EQ(log.CountContaining("Font size and style overrides are only supported for dynamic fonts."), 1);
}

TEST_F(FontAssetTest, ADynamicFontWithoutNamesUsesArial)
{
    Font* font = MakeFont();
    font->SetConvertCase(Font::kDynamicConvertCase);
    m_Textures.push_back(MakeTextureObject<Texture2D>());
    font->SetTexture(m_Textures.back().get());
    LogRecorder log;
    font->AfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(log.CountContaining("Font does not contain font names!"), 1);
    ASSERT_EQ(font->GetFontNames().size(), 1u);
    EXPECT_EQ(font->GetFontNames()[0], "Arial");
}

TEST_F(FontAssetTest, AnOlderLayoutIsConvertedByItsTexturesWidth)
{
    Font* font = MakeFont();
    m_Textures.push_back(MakeTexture2D(128, 64, kTexFormatAlpha8));
    font->SetTexture(m_Textures.back().get());
    font->SetPixelScale(-64.0f);
    font->SetLineSpacing(2.0f);
    font->GetCharacterRects().resize(1);
    font->GetCharacterRects()[0].index = 65;
    font->GetCharacterRects()[0].width = 1.0f;
    font->AfterLoad(kAfterLoadFromDisk);
    EXPECT_FLOAT_EQ(font->GetPixelScale(), 0.5f);
    EXPECT_FLOAT_EQ(font->GetLineSpacingField(), 4.0f);
    EXPECT_FLOAT_EQ(font->GetCharacterAdvance(65, 0, 0), 2.0f);
    Rectf vert, uv;
    bool flipped;
    font->GetCharacterInfo(65, 0, 0, vert, uv, flipped);
    EXPECT_FLOAT_EQ(vert.width, 2.0f);
    EXPECT_FLOAT_EQ(vert.height, -2.0f);
}

TEST_F(FontAssetTest, NegativeSpacingOrPaddingIsReportedAndZeroed)
{
    StoredFont stored;
    stored.spacing = -7;
    Font* font = MakeFont();
    ReadStream(*font, stored.Bytes());
    LogRecorder log;
    font->AfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(log.CountContaining("negative character spacing or padding"), 1);
    EXPECT_EQ(font->GetCharacterSpacing(), 0);
    EXPECT_EQ(font->GetCharacterPadding(), 2);
}
