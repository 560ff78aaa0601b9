// The font fuzz target's corpus as an ordinary test: the seeds (a tiny TrueType font and a BDF
// bitmap font as font data and as folder files, stored dynamic and bitmap fonts, change lists)
// do what they should, and every corpus file, every prefix of it and every copy with one byte
// changed runs without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there (the committed corpus is made so).

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/IMGUI/TextFormatChange.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tests/fuzz/FontHarness.h"
#include "tests/fuzz/StoredFormSupport.h"

namespace
{
// Discards the message and returns 0. Both tests install it before their first input and put
// nullptr back at the end; the seed test uses only EXPECT checks, so a failed one does not skip
// that.
int Swallow(int, const char*, va_list)
{
    return 0;
}

// A BDF bitmap font of one 8 x 8 strike with 'A' and 'B'.
std::string TinyBitmapFont()
{
    // The counts in this header must match what follows: three properties, and two glyphs from the
    // loop below.
    std::string bdf = "STARTFONT 2.1\nFONT -Fuzz-Bits-Medium-R-Normal--8-80-75-75-C-80-ISO10646-1\nSIZE 8 75 75\n"
                      "FONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 3\nFAMILY_NAME \"Bits\"\nFONT_ASCENT 8\n"
                      "FONT_DESCENT 0\nENDPROPERTIES\nCHARS 2\n";
    for (const char* glyph : {"A 65", "B 66"})
    {
        // glyph + 2 skips the letter and the space, so "A 65" gives the encoding "65". This works
        // only while the name before the space is one character.
        bdf += std::string("STARTCHAR ") + glyph + "\nENCODING " + (glyph + 2) +
               "\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 8 0 0\nBITMAP\n";
        // Each row is one hexadecimal byte, a bit per pixel: "18" is 00011000, the tip of the
        // letter. There must be eight of them to fill the 8 x 8 box.
        for (const char* row : {"18", "24", "42", "42", "7E", "42", "42", "00"})
            bdf += std::string(row) + "\n";
        bdf += "ENDCHAR\n";
    }
    return bdf + "ENDFONT\n";
}

// The kinds are all below kFontFuzzInputCount, so the modulo in RunTaggedFontInput gives back the
// same kind.
std::vector<uint8_t> Tagged(FontFuzzInput input, const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> tagged = {(uint8_t)input};
    tagged.insert(tagged.end(), bytes.begin(), bytes.end());
    return tagged;
}

// Fills a Font, writes it out with WriteStream and deletes it. The dynamic form carries the
// TrueType bytes and opens a face when read back; the other carries only a character table.
std::vector<uint8_t> StoredFont(bool dynamic)
{
    auto* font = static_cast<Font*>(CreateObjectOfClass(kClassFont, 0, kMemFont, kCreateObjectDefault));
    font->Reset();
    font->SetName("Seed");
    font->SetFontSize(14);
    font->SetFontNames({"Tiny", "Other Bold"});
    font->GetKerningValues().push_back(KerningValue(std::make_pair((uint16_t)'A', (uint16_t)'V'), -1.0f));
    if (dynamic)
    {
        font->SetConvertCase(Font::kDynamicConvertCase);
        const std::vector<uint8_t> tiny = MakeTinyTrueTypeFont();
        font->SetFontData(tiny.data(), tiny.size());
    }
    else
    {
        font->SetConvertCase(2);
        font->SetAsciiStartOffset(32);
        font->GetCharacterRects().resize(3);
        // The indices are 33, 34 and 35. These three entries are the characters the
        // stored_bitmap_font seed expects at least.
        for (int i = 0; i < 3; ++i)
        {
            font->GetCharacterRects()[i].index = 33 + i;
            font->GetCharacterRects()[i].width = 6.0f;
        }
    }
    ByteBuffer bytes = WriteStream(*font);
    DeleteObject(font);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// A collection of the tiny font that claims ten faces, the first of them real.
std::vector<uint8_t> ClaimingCollection()
{
    const std::vector<uint8_t> tiny = MakeTinyTrueTypeFont();
    // A collection starts with 12 bytes (tag, version, face count) and a 32-bit offset for each
    // face: 12 + 4 * 10 = 52, where the real font begins.
    const uint32_t claimed = 10, header = 12 + 4 * claimed;
    std::vector<uint8_t> file = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, (uint8_t)claimed};
    // The first offset is 52; the other nine are 0xFFFFFF00, far past the end of the file.
    for (uint32_t i = 0; i < claimed; ++i)
        for (int shift = 24; shift >= 0; shift -= 8)
            file.push_back((uint8_t)((i == 0 ? header : 0xFFFFFF00u) >> shift));
    std::vector<uint8_t> body = tiny;
    const int tables = body[5];
    // Table offsets count from the start of the file, not of the face, so each must grow by the 52
    // bytes put in front: the first table moves from 140 to 192. Without this the one real face
    // would not open either.
    for (int t = 0; t < tables; ++t)
    {
        // The directory follows the 12-byte font header in entries of 16 bytes, with the offset at
        // byte 8 of an entry.
        uint8_t* at = body.data() + 12 + 16 * t + 8;
        uint32_t offset = (uint32_t)at[0] << 24 | (uint32_t)at[1] << 16 | (uint32_t)at[2] << 8 | at[3];
        offset += header;
        for (int b = 0; b < 4; ++b)
            at[b] = (uint8_t)(offset >> (24 - 8 * b));
    }
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// What one input should give: faceOpened and systemFaces are compared exactly, the character count
// only as a lower bound.
struct Seed
{
    std::string name;
    std::vector<uint8_t> bytes;
    bool faceOpened;
    size_t minimumCharacters;
    size_t systemFaces;
};

std::vector<Seed> MakeSeeds()
{
    const std::vector<uint8_t> tiny = MakeTinyTrueTypeFont();
    // The leading 12 is the option byte of RunFontFile: size 4 + 12 % 48 = 16, rendering mode 0
    // and style 0. The 8 of the bitmap font gives size 12.
    std::vector<uint8_t> tinyData = {12};
    tinyData.insert(tinyData.end(), tiny.begin(), tiny.end());
    const std::string bdf = TinyBitmapFont();
    std::vector<uint8_t> bitmapData = {8};
    bitmapData.insert(bitmapData.end(), bdf.begin(), bdf.end());
    const std::vector<uint16_t> text = {'a', 'b', 'c', '<', 'b', '>', 'A', 'A', 'A', 'A', 'A', 'x', 0x263A};
    // The first record closes a format before one was opened, the second skips the three units of
    // "<b>" at position 3, and the last has a negative length. Its colour is opaque green, as red
    // is the lowest byte.
    const std::vector<uint8_t> changes = MakeFormatChangesInput(
        14, text,
        {{0, 0, 0, 0, 0, (int32_t)kTextFormatClosing},
         {3, 3, 0, 0, 0, (int32_t)kTextFormatBold},
         {6, 2, 0, 30, 0, (int32_t)(kTextFormatSize | kTextFormatItalic)},
         {9, 0, 0, 0, 0, (int32_t)kTextFormatClosing},
         {10, -5, (int32_t)0xFF00FF00, 0, 2, (int32_t)(kTextFormatColor | kTextFormatMaterial)}});
    // The space and the 'A' are rendered at both styles: the others have no glyph in the face.
    return {
        {"tiny_font_data", Tagged(kFontFileBytes, tinyData), true, 2, 0},
        {"bitmap_font_data", Tagged(kFontFileBytes, bitmapData), true, 1, 0},
        {"stored_dynamic_font", Tagged(kFontStoredForm, StoredFont(true)), true, 1, 0},
        {"stored_bitmap_font", Tagged(kFontStoredForm, StoredFont(false)), false, 3, 0},
        {"format_changes", Tagged(kFontFormatChanges, changes), true, 2, 0},
        {"folder_font", Tagged(kFontFolderFile, tiny), true, 0, 1},
        {"folder_claiming_collection", Tagged(kFontFolderFile, ClaimingCollection()), true, 0, 1},
    };
}
} // namespace

TEST(FontSeeds, EverySeedDoesWhatItShould)
{
    SetConsoleOutputHook(Swallow);
    StartFontFuzzing();
    const char* folder = std::getenv("ORMEL_WRITE_FUZZ_SEEDS");
    for (const Seed& seed : MakeSeeds())
    {
        SCOPED_TRACE(seed.name);
        FontFuzzReport report = RunTaggedFontInput(seed.bytes.data(), seed.bytes.size());
        EXPECT_EQ(report.faceOpened, seed.faceOpened);
        EXPECT_GE(report.characters, seed.minimumCharacters);
        EXPECT_EQ(report.systemFaces, seed.systemFaces);
        if (folder != nullptr)
        {
            // The seed is written even when a check above has failed.
            EXPECT_TRUE(WriteBytesToFile(seed.bytes.data(), seed.bytes.size(), JoinPath(folder, seed.name + ".font")));
        }
    }
    SetConsoleOutputHook(nullptr);
}

TEST(FontCorpus, CutAndChangedInputsRunSafely)
{
    SetConsoleOutputHook(Swallow);
    StartFontFuzzing();
    // The report is dropped: changed inputs have no expected result, they only have to run to the
    // end.
    ReadCutAndChangedCorpus(ORMEL_FONT_CORPUS, {0xff},
                            [](const uint8_t* data, size_t size) { RunTaggedFontInput(data, size); });
    SetConsoleOutputHook(nullptr);
}
