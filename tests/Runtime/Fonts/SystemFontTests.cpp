// The system font table (keys by OS band and the rows that tell the bands apart) and the
// system font lookup over a fixture font folder: which files are scanned, which face keeps a
// (family, style) key, files the table knows are not opened, a file's own face count is
// capped, and the search of names, bold and italic endings, fallback fonts and the fixed
// fallback families.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Runtime/Fonts/FontEngine.h"
#include "Runtime/Fonts/SystemFontTable.h"
#include "Runtime/Fonts/SystemFonts.h"
#include "platform/apple/FontFolders.h"
#include "platform/apple/SystemVersion.h"
#include "support/EngineAllocationCounter.h"
#include "tests/Runtime/Fonts/FontTestSupport.h"

namespace fs = std::filesystem;

namespace
{
size_t CountRows(const SystemFontTable& table)
{
    size_t rows = 0;
    for (const auto& file : table)
        rows += file.second.size();
    return rows;
}

// Makes the process-wide table and map start again from the given OS version.
void RestartLookup(const char* version)
{
    apple::SetSystemVersionText(version);
    DestroySystemFontMap();
    DestroySystemFontTable();
    CreateSystemFontTable();
}

class SystemFontTest : public FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        m_Folder = fs::temp_directory_path() / ("ormel-fonts-" + std::to_string(::getpid()));
        fs::remove_all(m_Folder);
        fs::create_directories(m_Folder / "first");
        fs::create_directories(m_Folder / "second" / "inner");
        apple::SetLinuxFontFolders({(m_Folder / "first").string(), (m_Folder / "second").string()});
        RestartLookup("8.2");
    }
    void TearDown() override
    {
        apple::ResetLinuxFontFolders();
        RestartLookup("8.1");
        fs::remove_all(m_Folder);
        FontTest::TearDown();
    }

    void Place(const std::string& name, const std::string& source)
    {
        fs::copy_file(source, m_Folder / name);
    }
    void Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(m_Folder / name, std::ios::binary) << bytes;
    }
    std::string PathOf(const std::string& name) const { return (m_Folder / name).string(); }

    static const std::pair<std::string, int32_t>* Lookup(const std::string& family, int32_t style)
    {
        const SystemFontMap* map = GetSystemFontMap();
        auto found = map->find(std::make_pair(family, style));
        return found == map->end() ? nullptr : &found->second;
    }

    fs::path m_Folder;
};
} // namespace

TEST_F(SystemFontTest, EachBandHoldsItsKeysAndRows)
{
    struct Band
    {
        SystemFontBand band;
        const char* version;
        size_t keys;
        int americanTypewriterFaces;
    } bands[] = {{kSystemFontBand7, "7.1", 119, 0},
                 {kSystemFontBand80, "8.0.2", 123, 0},
                 {kSystemFontBand81, "8.1", 121, 0},
                 {kSystemFontBand82, "9.3", 165, 6}};
    for (const Band& band : bands)
    {
        SCOPED_TRACE(band.version);
        apple::SetSystemVersionText(band.version);
        EXPECT_EQ(GetRunningSystemFontBand(), band.band);
        SystemFontTable table;
        FillSystemFontTable(table);
        EXPECT_EQ(table.size(), band.keys);
        const size_t rows = CountRows(table);
        EXPECT_GT(rows, 20u);
        // Filled once.
        FillSystemFontTable(table, kSystemFontBand7);
        EXPECT_EQ(CountRows(table), rows);
        auto typewriter = table.find("AmericanTypewriter");
        EXPECT_EQ(typewriter == table.end() ? 0 : (int)typewriter->second.size(), band.americanTypewriterFaces);
        EXPECT_EQ(table.count("_H_AmericanTypewriter"), band.band == kSystemFontBand82 ? 0u : 1u);
    }
    apple::SetSystemVersionText("7.0");
    SystemFontTable table;
    FillSystemFontTable(table);
    EXPECT_EQ(table.at("STHeiti-Light").size(), 10u);
    EXPECT_STREQ(table.at("STHeiti-Light").at(0).familyName, ".HeitiUI TC");
    apple::SetSystemVersionText("8.0");
    EXPECT_TRUE(apple::GetOSVersionFlags().atLeast80);
    EXPECT_FALSE(apple::GetOSVersionFlags().atLeast81);
}

TEST_F(SystemFontTest, LookingUpAFaceAnswersFromTheTableAlone)
{
    std::string family = "untouched", style = "untouched";
    uint32_t styleFlags = 99, faceFlags = 99;
    int32_t count = -1;
    bool known = false;
    ASSERT_TRUE(LookupSystemFontFace("Arial", 0, &family, &style, &styleFlags, &faceFlags, &count, &known));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(family, "Arial");
    EXPECT_EQ(style, "Regular");
    EXPECT_EQ(styleFlags, 0u);
    EXPECT_EQ(faceFlags, 0x859u);
    EXPECT_TRUE(known);

    family = style = "untouched";
    styleFlags = faceFlags = 99;
    count = -1;
    ASSERT_TRUE(LookupSystemFontFace("Arial", 3, &family, &style, &styleFlags, &faceFlags, &count, &known));
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(known);
    EXPECT_EQ(family, "untouched");
    EXPECT_EQ(styleFlags, 99u);

    count = -1;
    known = true;
    for (const char* absent : {"arial", "NoSuchFont", "Avenir"})
    {
        EXPECT_FALSE(LookupSystemFontFace(absent, 0, &family, &style, &styleFlags, &faceFlags, &count, &known))
            << absent;
        EXPECT_EQ(count, -1);
        EXPECT_TRUE(known);
    }
    ASSERT_TRUE(LookupSystemFontFace("AmericanTypewriter", 0, &family, &style, &styleFlags, &faceFlags, &count, &known));
    EXPECT_EQ(count, 6);
}

TEST_F(SystemFontTest, TheScanTakesFontFilesOfTheFoldersOnly)
{
    Place("first/b.TTF", kDejaVuSans);
    Place("first/a.otf", kDejaVuSans);
    Place("first/c.ttc", kDejaVuSans);
    Place("first/d.dfont", kDejaVuSans);
    Place("first/e.woff", kDejaVuSans);
    Place("first/f.ttf.tmp", kDejaVuSans);
    Place("first/.hidden.ttf", kDejaVuSans);
    Place("second/inner/g.ttf", kDejaVuSans);
    Place("second/z.ttf", kDejaVuSans);
    std::vector<std::string> files;
    GetSystemFontFiles(files);
    std::vector<std::string> expected = {PathOf("first/a.otf"), PathOf("first/b.TTF"), PathOf("first/c.ttc"),
                                         PathOf("first/d.dfont"), PathOf("second/z.ttf")};
    EXPECT_EQ(files, expected);
}

TEST_F(SystemFontTest, ALaterFaceTakesAKeyOnlyUnderTheUsualStyleName)
{
    // Files the table knows are never opened: their bytes need not be a font.
    GetSystemFontTable()->clear();
    FillSystemFontTable(*GetSystemFontTable());
    AddSystemFontFace(*GetSystemFontTable(), "FixtureBook", 0, "Fixture", "Book", 0, 0x859);
    AddSystemFontFace(*GetSystemFontTable(), "FixtureLight", 0, "Fixture", "Light", 0, 0x859);
    AddSystemFontFace(*GetSystemFontTable(), "FixtureRegular", 0, "Fixture", "Regular", 0, 0x859);
    AddSystemFontFace(*GetSystemFontTable(), "FixtureBitmap", 0, "Bitmaps", "Regular", 0, 0x2);
    Write("first/FixtureBook.ttf", "not opened");
    Write("first/FixtureLight.ttf", "not opened");
    Write("second/FixtureBitmap.ttf", "not opened");
    Write("first/Arial.ttf", "not opened");
    Write("first/_H_Cochin.ttf", "not opened");
    BuildSystemFontMap();
    ASSERT_NE(Lookup("Fixture", 0), nullptr);
    EXPECT_EQ(Lookup("Fixture", 0)->first, PathOf("first/FixtureBook.ttf"));
    EXPECT_EQ(Lookup("Bitmaps", 0), nullptr);
    ASSERT_NE(Lookup("Arial", 0), nullptr);
    // Not in the 8.2 band: opened with FreeType, which refuses it.
    EXPECT_EQ(Lookup("Cochin", 3), nullptr);

    Write("second/FixtureRegular.ttf", "not opened");
    BuildSystemFontMap();
    EXPECT_EQ(Lookup("Fixture", 0)->first, PathOf("second/FixtureRegular.ttf"));

    // In the 7.x band the four faces of "_H_Cochin" come from the table.
    RestartLookup("7.1");
    BuildSystemFontMap();
    for (int32_t style = 0; style < 4; ++style)
    {
        ASSERT_NE(Lookup("Cochin", style), nullptr) << style;
        EXPECT_EQ(Lookup("Cochin", style)->second, style == 0 ? 0 : style == 1 ? 1 : style == 2 ? 2 : 3);
    }
}

TEST_F(SystemFontTest, FilesTheTableDoesNotKnowAreOpenedAndBrokenOnesSkipped)
{
    Place("first/DejaVuSans-Bold.ttf", kDejaVuSansBold);
    Write("first/Broken.ttf", "\0\1\0\0garbage");
    Write("first/Empty.otf", "");
    BuildSystemFontMap();
    const auto* bold = Lookup("DejaVu Sans", kFontStyleBold);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->first, PathOf("first/DejaVuSans-Bold.ttf"));
    EXPECT_EQ(GetSystemFontMap()->size(), 1u);
}

TEST_F(SystemFontTest, AFilesFaceCountIsItsOwnClaim)
{
    // A collection that claims 20000 faces (FreeType takes no more than one per 32 bytes of file), of which only the first can be read.
    std::vector<char> font = ReadFontFile(kDejaVuSans);
    std::string collection = "ttcf";
    auto put32 = [&](uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            collection.push_back((char)(value >> shift));
    };
    const uint32_t claimed = 20000;
    put32(0x00010000);
    put32(claimed);
    const uint32_t header = 12 + 4 * claimed;
    put32(header);
    for (uint32_t i = 1; i < claimed; ++i)
        put32(0xFFFFFFF0u);
    // The font's tables are found from the start of the file: move the offsets of the first
    // face's table directory along.
    std::string body(font.begin(), font.end());
    const uint16_t tables = (uint16_t)(((uint8_t)body[4] << 8) | (uint8_t)body[5]);
    for (uint16_t t = 0; t < tables; ++t)
    {
        const size_t at = 12 + 16 * t + 8;
        uint32_t offset = 0;
        for (int b = 0; b < 4; ++b)
            offset = (offset << 8) | (uint8_t)body[at + b];
        offset += header;
        for (int b = 0; b < 4; ++b)
            body[at + b] = (char)(offset >> (24 - 8 * b));
    }
    Write("first/Claims.ttc", collection + body);

    std::string family, style;
    uint32_t styleFlags = 0, faceFlags = 0;
    int32_t count = 1;
    ASSERT_TRUE(GetSystemFontFileInfo(PathOf("first/Claims.ttc"), 0, family, style, styleFlags, faceFlags, count));
    EXPECT_EQ(count, (int32_t)claimed);
    EXPECT_EQ(family, "DejaVu Sans");

    const int64_t before = EngineAllocationCount(kMemFont);
    BuildSystemFontMap();
    ASSERT_NE(Lookup("DejaVu Sans", 0), nullptr);
    // One face read and one refused: far from 20000 (or 256) opens.
    EXPECT_LT(EngineAllocationCount(kMemFont) - before, 2000);
}

TEST_F(SystemFontTest, NamesAreSearchedWithBoldAndItalicEndingsThenTheFallbackFamilies)
{
    Place("first/DejaVuSans.ttf", kDejaVuSans);
    Place("first/DejaVuSans-Bold.ttf", kDejaVuSansBold);
    FontFaceMap faces;
    std::vector<PPtr<Font>> noFallbacks;
    FT_Face face = FindFaceForCharacter(faces, {"DejaVu Sans Bold"}, noFallbacks, 0, 'A');
    ASSERT_NE(face, nullptr);
    EXPECT_NE(face->style_flags & FT_STYLE_FLAG_BOLD, 0);
    EXPECT_EQ(faces.count(std::make_pair(std::string("DejaVu Sans"), 1)), 1u);

    // " Bold Italic" at style 0 is (name, 3), which finds the plain face.
    face = FindFaceForCharacter(faces, {"DejaVu Sans Bold Italic"}, noFallbacks, 0, 'A');
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->style_flags & FT_STYLE_FLAG_BOLD, 0);

    // A name with no face and no fallback family on this machine: nothing, and the missing
    // system keys are remembered.
    EXPECT_EQ(FindFaceForCharacter(faces, {"Nothing"}, noFallbacks, 0, 'A'), nullptr);
    EXPECT_EQ(faces.count(std::make_pair(std::string("Nothing"), 0)), 0u);
    EXPECT_EQ(GetFallbackFontNames().front(), "Arial");
    EXPECT_EQ(GetFallbackFontNames().size(), 11u);

    // The fallback families: an "Arial" file in the folder answers for any name.
    Place("second/Arial.ttf", kDejaVuSans);
    BuildSystemFontMap();
    FontFaceMap others;
    face = FindFaceForCharacter(others, {"Nothing"}, noFallbacks, 0, 'A');
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(others.count(std::make_pair(std::string("Arial"), 0)), 1u);
    for (auto& opened : faces)
        if (opened.second != nullptr)
            FT_Done_Face(opened.second);
    for (auto& opened : others)
        if (opened.second != nullptr)
            FT_Done_Face(opened.second);
}

TEST_F(SystemFontTest, AFontsOwnFaceAnswersItsFamilyAndFallbackFontsTheNextNames)
{
    // The bold font's own face is family "DejaVu Sans": a character it lacks is not looked for
    // in a system face of that family; the next name is answered by the fallback font.
    Font* fallback = MakeDynamicFont(16, kDejaVuSans);
    Font* font = MakeDynamicFont(16, kDejaVuSansBold);
    font->SetFontNames({"DejaVu Sans", "Other"});
    fallback->GetFaces()[std::make_pair(std::string("Other"), 0)] =
        fallback->GetFaces().at(std::make_pair(std::string("DejaVu Sans"), 0));
    std::vector<PPtr<Font>> fallbacks = {PPtr<Font>(fallback)};
    font->SetFallbackFonts(fallbacks);
    FT_Face own = font->GetFaces().at(std::make_pair(std::string("DejaVu Sans"), 0));
    FT_Face found = FindFaceForCharacter(font->GetFaces(), font->GetFontNames(), font->GetFallbackFonts(), 0, 'A');
    EXPECT_EQ(found, own);
    // The fallback font's face for "Other" has U+2665 too; ask for a code neither has to see
    // the search end empty.
    EXPECT_EQ(FindFaceForCharacter(font->GetFaces(), font->GetFontNames(), font->GetFallbackFonts(), 0, 0x10FFFD),
              nullptr);
    // Drop the alias again before the fonts close their faces.
    fallback->GetFaces().erase(std::make_pair(std::string("Other"), 0));
}
