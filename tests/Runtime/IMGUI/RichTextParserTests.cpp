// The rich-text markup reader: the records of each tag kind, colour values of every form, sizes
// scaled or not, the image tag with its own end record, and the markup that is dropped whole
// because it is not nested properly.

#include <gtest/gtest.h>

#include <string>

#include "Runtime/IMGUI/RichTextParser.h"
#include "Runtime/IMGUI/UTF16String.h"

namespace
{
// Starts from an empty list, so the result holds just the records of this text. Markup that is
// dropped and text without tags both come back as size 0.
dynamic_array<TextFormatChange> Parse(const std::string& text, float scale = 1.0f)
{
    dynamic_array<TextFormatChange> changes;
    ParseRichText(UTF16String(text), changes, scale);
    return changes;
}

void ExpectColor(const ColorRGBA32& color, int r, int g, int b, int a)
{
    EXPECT_EQ(color.r, r);
    EXPECT_EQ(color.g, g);
    EXPECT_EQ(color.b, b);
    EXPECT_EQ(color.a, a);
}

TEST(RichTextParser, TagsGiveRecordsWithTheirPositionLengthAndFlags)
{
    const dynamic_array<TextFormatChange> bold = Parse("a<b>c</b>d");
    ASSERT_EQ(bold.size(), 2u);
    // The opening tag takes units 1 to 3 and the closing one 5 to 8. Positions count in the source
    // text, with the tags included, and the closing record repeats the kind's bit with 0x8000
    // added.
    EXPECT_EQ(bold[0].position, 1);
    EXPECT_EQ(bold[0].length, 3);
    EXPECT_EQ(bold[0].flags, 1u);
    EXPECT_EQ(bold[1].position, 5);
    EXPECT_EQ(bold[1].length, 4);
    EXPECT_EQ(bold[1].flags, 0x8001u);

    // Nested tags of every kind, names in any case.
    const dynamic_array<TextFormatChange> nested = Parse("<I><SIZE=12><material=3>x</material></size></i>");
    ASSERT_EQ(nested.size(), 6u);
    EXPECT_EQ(nested[0].flags, 2u);
    EXPECT_EQ(nested[1].flags, 8u);
    EXPECT_EQ(nested[1].size, 12);
    // The length covers the whole tag with its value: "<SIZE=12>" is 9 units.
    EXPECT_EQ(nested[1].length, 9);
    EXPECT_EQ(nested[2].flags, 16u);
    EXPECT_EQ(nested[2].material, 3);
    // The end records come innermost first: material, size, italic.
    EXPECT_EQ(nested[3].flags, 0x8010u);
    EXPECT_EQ(nested[4].flags, 0x8008u);
    EXPECT_EQ(nested[5].flags, 0x8002u);
}

TEST(RichTextParser, ColourValues)
{
    // Short forms double each digit, so #abcd gives AA BB CC DD; without alpha digits the alpha is
    // 255. Quotes and letter case make no difference. An unknown name, a wrong number of digits or
    // an empty value gives opaque white, and the tag still counts.
    const struct
    {
        const char* value;
        int r, g, b, a;
    } cases[] = {
        {"#f00", 255, 0, 0, 255},           {"#ff000080", 255, 0, 0, 128},   {"'red'", 255, 0, 0, 255},
        {"\"Lime\"", 0, 255, 0, 255},        {"LightBlue", 173, 216, 230, 255}, {"#12345678", 0x12, 0x34, 0x56, 0x78},
        {"#abcd", 0xAA, 0xBB, 0xCC, 0xDD},   {"#0080ff", 0, 0x80, 0xFF, 255},  {"nocolour", 255, 255, 255, 255},
        {"#12345", 255, 255, 255, 255},      {"''", 255, 255, 255, 255},      {"", 255, 255, 255, 255},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        const dynamic_array<TextFormatChange> changes = Parse(std::string("<color=") + c.value + ">x</color>");
        ASSERT_EQ(changes.size(), 2u);
        EXPECT_EQ(changes[0].flags, 4u);
        ExpectColor(changes[0].color, c.r, c.g, c.b, c.a);
    }
    // Without a value at all.
    const dynamic_array<TextFormatChange> bare = Parse("<color>x</color>");
    ASSERT_EQ(bare.size(), 2u);
    ExpectColor(bare[0].color, 255, 255, 255, 255);
}

TEST(RichTextParser, SizesAreScaledButAnImageSizeIsNot)
{
    const dynamic_array<TextFormatChange> none = Parse("<size>x</size>");
    ASSERT_EQ(none.size(), 2u);
    // A size tag without a value is still a tag, with its two records and a size of 0.
    EXPECT_EQ(none[0].size, 0);
    const dynamic_array<TextFormatChange> scaled = Parse("<size=10>x</size>", 1.5f);
    ASSERT_EQ(scaled.size(), 2u);
    // 10 times the scale of 1.5 gives 15; the image tag below keeps its 10 under the same scale.
    EXPECT_EQ(scaled[0].size, 15);
    const dynamic_array<TextFormatChange> quad = Parse("<quad size=10>", 1.5f);
    ASSERT_EQ(quad.size(), 2u);
    EXPECT_EQ(quad[0].size, 10);
}

TEST(RichTextParser, AnImageClosesItself)
{
    const dynamic_array<TextFormatChange> changes = Parse("a<quad size=20 x=0.5 width=0.25 material=2 color=#00f>b");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].position, 1);
    // The tag from "<" to ">" is 53 units long.
    EXPECT_EQ(changes[0].length, 53);
    // 32 marks the image itself; size, material and colour add the same bits as their own tags do.
    // The rectangle values x and width add none.
    EXPECT_EQ(changes[0].flags, 32u + 8u + 16u + 4u);
    EXPECT_EQ(changes[0].size, 20);
    EXPECT_EQ(changes[0].material, 2);
    EXPECT_FLOAT_EQ(changes[0].x, 0.5f);
    // Values not given keep their defaults: y is 0 and height is 1.
    EXPECT_FLOAT_EQ(changes[0].y, 0.0f);
    EXPECT_FLOAT_EQ(changes[0].width, 0.25f);
    EXPECT_FLOAT_EQ(changes[0].height, 1.0f);
    ExpectColor(changes[0].color, 0, 0, 255, 255);
    EXPECT_EQ(changes[1].position, 1);
    // The end record sits at the same position with no length, as no text in the source stands for
    // it.
    EXPECT_EQ(changes[1].length, 0);
    EXPECT_EQ(changes[1].flags, 0x8000u + 32 + 8 + 16 + 4);

    const dynamic_array<TextFormatChange> plain = Parse("<quad size=20 x=0.5>");
    ASSERT_EQ(plain.size(), 2u);
    // Only size was given beside x, so the material and colour bits are missing from the end
    // record too.
    EXPECT_EQ(plain[1].flags, 0x8000u + 32 + 8);
    EXPECT_EQ(plain[1].length, 0);

    // A number that is not one leaves the rectangle as it was.
    const dynamic_array<TextFormatChange> bad = Parse("<quad x=abc height=>");
    ASSERT_EQ(bad.size(), 2u);
    EXPECT_FLOAT_EQ(bad[0].x, 0.0f);
    EXPECT_FLOAT_EQ(bad[0].height, 1.0f);
}

TEST(RichTextParser, BadlyNestedMarkupShowsLiterally)
{
    for (const char* text : {"<b>never closed", "<i><b>x</i></b>", "<quad size=2></quad>", "<x>a</x>",
                             "a</b>", "<color=red>x</b>", "<quad></quad>"})
    {
        dynamic_array<TextFormatChange> changes;
        TextFormatChange kept;
        // The parser appends to the list it is given. A record put in beforehand shows that
        // dropping the markup removes the parser's own records and leaves earlier ones alone.
        changes.push_back(kept);
        ParseRichText(UTF16String(text), changes, 1.0f);
        EXPECT_EQ(changes.size(), 1u) << text << ": only what was there before";
    }
}

TEST(RichTextParser, NotATag)
{
    // A name has to match as a whole: "<br>" and "<bold>" begin like the bold tag and "<sizes=3>"
    // like the size tag, yet none of them counts. A space after "<" also keeps it from being a
    // tag.
    for (const char* text : {"< b>x", "a < b", "<", "<br>", "<bold>", "</>", "<sizes=3>"})
        EXPECT_EQ(Parse(text).size(), 0u) << text;
    // A unit is compared by its low 8 bits.
    const uint16_t units[] = {0x13C, 'b', '>', 'x', '<', '/', 'b', 0x23E};
    dynamic_array<TextFormatChange> changes;
    // The low 8 bits of 0x13C are 0x3C, "<", and those of 0x23E are 0x3E, ">", so the units read
    // as "<b>x</b>" and give two records. The count is passed because the array has no terminator.
    ParseRichText(UTF16String(units, 8), changes, 1.0f);
    EXPECT_EQ(changes.size(), 2u);
}
} // namespace
