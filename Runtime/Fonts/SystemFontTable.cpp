/*
 * Answers which family, style and flags a system font file's face has, from constant arrays and
 * without touching the file. The arrays cover all OS version bands, each entry carrying a mask of
 * the bands it is valid for; filling copies the entries of one band into a map from file key to
 * face index to face. CreateSystemFontTable makes that map empty, the first lookup fills it, and
 * later lookups only read it until DestroySystemFontTable. A key may be present with no faces,
 * which a lookup reports in the same way as an absent key.
 */
#include "Runtime/Fonts/SystemFontTable.h"

#include <iterator>

#include "platform/apple/SystemVersion.h"

namespace
{
// Band masks: bit b for band b.
enum : uint32_t
{
    // A band's number is its bit position, so an entry belongs to a band when its mask and 1 <<
    // band share a bit. kSystemFontBand81 is 2, which makes kBand81 4, and kBands80Up is 2 + 4 + 8
    // = 14.
    kBand7 = 1u << kSystemFontBand7,
    kBand80 = 1u << kSystemFontBand80,
    kBand81 = 1u << kSystemFontBand81,
    kBand82 = 1u << kSystemFontBand82,
    kAllBands = kBand7 | kBand80 | kBand81 | kBand82,
    kBands7To81 = kBand7 | kBand80 | kBand81,
    kBands80Up = kBand80 | kBand81 | kBand82,
    kBands7And80 = kBand7 | kBand80,
    kBands80And81 = kBand80 | kBand81,
    kBands81Up = kBand81 | kBand82
};
// In all four bands.
const char* const kAllBandKeys[] = {
    "AcademyEngraved", "AlNile", "AppleGothic", "AppleSDGothicNeo-Light", "AppleSDGothicNeo-Regular",
    "AppleSDGothicNeo-SemiBold", "AppleSDGothicNeo-Thin", "Arial", "ArialBold", "ArialBoldItalic", "ArialHB",
    "ArialItalic", "ArialRoundedMTBold", "BanglaSangamMN", "Chalkduster", "Copperplate", "CourierNew",
    "CourierNewBold", "CourierNewBoldItalic", "CourierNewItalic", "DB_LCD_Temp-Black", "DINAlternate-bold",
    "DINCondensed-bold", "Damascus", "DevanagariSangamMN", "EuphemiaCAS", "Fallback", "Farah", "GeezaPro", "Georgia",
    "GeorgiaBold", "GeorgiaBoldItalic", "GeorgiaItalic", "GujaratiSangamMN", "GurmukhiMN", "HKGPW3UI",
    "HiraginoKakuGothicW1", "HiraginoKakuGothicW2", "HiraginoKakuGothicW3", "HiraginoKakuGothicW6",
    "HiraginoMinchoProNW3", "HiraginoMinchoProNW6", "IowanOldStyle", "Kailasa", "KannadaSangamMN", "Keycaps",
    "KeycapsPad", "LastResort", "LockClock", "MalayalamSangamMN", "Mishafi", "OriyaSangamMN", "Papyrus",
    "PhoneKeyCaps", "PhoneKeyCapsThree", "PhoneKeyCapsTwo", "PhonepadTwo", "STHeiti-Light", "STHeiti-Medium",
    "STHeiti-Thin", "STHeiti-UltraLight", "Savoye", "SinhalaSangamMN", "SukhumvitSetUI", "SuperClarendon", "Symbol",
    "TamilSangamMN", "TeluguSangamMN", "Thonburi", "TimesNewRoman", "TimesNewRomanBold", "TimesNewRomanBoldItalic",
    "TimesNewRomanItalic", "TrebuchetMS", "TrebuchetMSBold", "TrebuchetMSBoldItalic", "TrebuchetMSItalic", "Verdana",
    "VerdanaBold", "VerdanaBoldItalic", "VerdanaItalic", "Zapfino",
};
// 8.2 and later only.
const char* const kBand82Keys[] = {
    "AmericanTypewriter", "AppleColorEmoji_1x", "AppleColorEmoji_2x", "Avenir", "AvenirNext", "AvenirNextCondensed",
    "Baskerville", "Bodoni-Ornaments", "Bodoni72", "Bodoni72-Book-SmallCaps", "Bodoni72-OldStyle",
    "BradleyHand-Bold", "ChalkboardSE", "Cochin", "Courier", "Didot", "Futura", "GillSans", "Helvetica",
    "HelveticaNeue", "HelveticaNeueExtras", "HelveticaNeueInterface", "HelveticaNeueLights", "HoeflerText", "Marion",
    "MarkerFeltThin", "MarkerFeltWide", "Menlo", "Noteworthy", "Optima", "Palatino", "PartyLET",
    "SanFranciscoDisplay-Black", "SanFranciscoDisplay-Bold", "SanFranciscoDisplay-Heavy",
    "SanFranciscoDisplay-Light", "SanFranciscoDisplay-Medium", "SanFranciscoDisplay-Regular",
    "SanFranciscoDisplay-Semibold", "SanFranciscoDisplay-Thin", "SanFranciscoDisplay-Ultralight",
    "SanFranciscoRounded-Black", "SanFranciscoRounded-Bold", "SanFranciscoRounded-Heavy",
    "SanFranciscoRounded-Light", "SanFranciscoRounded-Medium", "SanFranciscoRounded-Regular",
    "SanFranciscoRounded-Semibold", "SanFranciscoRounded-Thin", "SanFranciscoRounded-Ultralight",
    "SanFranciscoText-Bold", "SanFranciscoText-BoldG1", "SanFranciscoText-BoldG2", "SanFranciscoText-BoldG3",
    "SanFranciscoText-BoldItalic", "SanFranciscoText-BoldItalicG1", "SanFranciscoText-BoldItalicG2",
    "SanFranciscoText-BoldItalicG3", "SanFranciscoText-Heavy", "SanFranciscoText-HeavyItalic",
    "SanFranciscoText-Light", "SanFranciscoText-LightItalic", "SanFranciscoText-Medium",
    "SanFranciscoText-MediumItalic", "SanFranciscoText-Regular", "SanFranciscoText-RegularG1",
    "SanFranciscoText-RegularG2", "SanFranciscoText-RegularG3", "SanFranciscoText-RegularItalic",
    "SanFranciscoText-RegularItalicG1", "SanFranciscoText-RegularItalicG2", "SanFranciscoText-RegularItalicG3",
    "SanFranciscoText-Semibold", "SanFranciscoText-SemiboldItalic", "SanFranciscoText-Thin",
    "SanFranciscoText-ThinItalic", "SnellRoundhand", "ZapfDingbats",
};
// 7.x, 8.0.x and 8.1.x: the files that 8.2 renamed.
const char* const kBands7To81Keys[] = {
    "AppleColorEmoji@2x", "_H_AmericanTypewriter", "_H_Avenir", "_H_AvenirNext", "_H_AvenirNextCondensed",
    "_H_Baskerville", "_H_Bodoni-Ornaments", "_H_Bodoni72", "_H_Bodoni72-Book-SmallCaps", "_H_Bodoni72-OldStyle",
    "_H_BradleyHand-Bold", "_H_ChalkboardSE", "_H_Cochin", "_H_Courier", "_H_Didot", "_H_Futura", "_H_GillSans",
    "_H_Helvetica", "_H_HelveticaNeue", "_H_HelveticaNeueExtras", "_H_HelveticaNeueInterface",
    "_H_HelveticaNeueLights", "_H_HoeflerText", "_H_Marion", "_H_MarkerFeltThin", "_H_MarkerFeltWide", "_H_Menlo",
    "_H_Noteworthy", "_H_Optima", "_H_Palatino", "_H_PartyLET", "_H_SnellRoundhand", "_H_ZapfDingbats",
};
// 8.0.x and later.
const char* const kBands80UpKeys[] = {
    "AppleSDGothicNeo-Bold", "AppleSDGothicNeo-Medium", "KhmerSangamMN", "Kohinoor", "LaoSangamMN",
};
// 7.x only.
const char* const kBand7Keys[] = {
    "AppleSDGothicNeoBold", "AppleSDGothicNeoMedium",
};
// 7.x and 8.0.x.
const char* const kBands7And80Keys[] = {
    "GeezaProBold", "GeezaProLight",
};
// 8.0.x and 8.1.x.
const char* const kBands80And81Keys[] = {
    "AppleSDGothicNeo-UltraLight",
};
// One of the key lists above with the bands it is valid for. Grouping by mask means that a file
// name is written once, however many bands have it.
struct KeyGroup
{
    const char* const* keys;
    size_t count;
    uint32_t bands;
};
// Takes the length from the array itself, so a key added to a list is counted without further
// change. The argument must be a real array: std::size does not compile for a pointer.
#define ORMEL_KEY_GROUP(keys, bands) {keys, std::size(keys), bands}
// A band's keys are the union of the groups whose mask has its bit. The 8.1.x band, for instance,
// takes kAllBandKeys, kBands7To81Keys, kBands80UpKeys and kBands80And81Keys and skips the other
// three. The order of the groups does not matter, since they end up in a sorted map.
const KeyGroup kKeyGroups[] = {
    ORMEL_KEY_GROUP(kAllBandKeys, kAllBands),
    ORMEL_KEY_GROUP(kBand82Keys, kBand82),
    ORMEL_KEY_GROUP(kBands7To81Keys, kBands7To81),
    ORMEL_KEY_GROUP(kBands80UpKeys, kBands80Up),
    ORMEL_KEY_GROUP(kBand7Keys, kBand7),
    ORMEL_KEY_GROUP(kBands7And80Keys, kBands7And80),
    ORMEL_KEY_GROUP(kBands80And81Keys, kBands80And81),
};
#undef ORMEL_KEY_GROUP

// One face of one font file, with the bands in which the file has that face. Two rows may share
// file key and face index only when their masks share no band, as the two "Kohinoor" rows do;
// otherwise the later row would overwrite the earlier one while the table is filled.
struct Row
{
    // Has to match the file's name exactly, including case. The key groups normally hold it too,
    // but a row adds its key in any case.
    const char* fileKey;
    // Position of the face inside its file, counted from 0. The highest one listed for a band also
    // determines the face count that a lookup reports.
    int32_t faceIndex;
    const char* familyName;
    const char* styleName;
    // FreeType's bits, not the engine's style values: 1 is italic, 2 is bold and 3 is both.
    uint32_t styleFlags;
    // The scalable bit, 0x1, is set in each row here, so BuildSystemFontMap keeps these faces; a
    // row without it would be passed over there.
    uint32_t faceFlags;
    uint32_t bands;
};

// The rows that tell the bands apart. The "_H_" files of the bands up to 8.1.x are the 8.2
// band's files of the same name without the prefix, with the same faces.
const Row kRows[] = {
    {"Arial", 0, "Arial", "Regular", 0, 0x859, kAllBands},
    {"ArialBold", 0, "Arial", "Bold", 2, 0x859, kAllBands},
    {"ArialItalic", 0, "Arial", "Italic", 1, 0x859, kAllBands},
    {"ArialBoldItalic", 0, "Arial", "Bold Italic", 3, 0x859, kAllBands},
    {"AlNile", 0, "Al Nile", "Regular", 0, 0x819, kAllBands},
    {"AlNile", 1, "Al Nile", "Bold", 2, 0x819, kAllBands},
    {"AlNile", 2, ".Al Nile PUA", "Regular", 0, 0x819, kBands81Up},
    {"AlNile", 3, ".Al Nile PUA", "Bold", 2, 0x819, kBands81Up},
    {"AmericanTypewriter", 0, "American Typewriter", "Regular", 0, 0x819, kBand82},
    {"AmericanTypewriter", 1, "American Typewriter", "Light", 0, 0x819, kBand82},
    {"AmericanTypewriter", 2, "American Typewriter", "Bold", 2, 0x819, kBand82},
    {"AmericanTypewriter", 3, "American Typewriter", "Condensed", 0, 0x819, kBand82},
    {"AmericanTypewriter", 4, "American Typewriter", "Condensed Bold", 2, 0x819, kBand82},
    {"AmericanTypewriter", 5, "American Typewriter", "Condensed Light", 0, 0x819, kBand82},
    {"AppleColorEmoji@2x", 0, "Apple Color Emoji", "Regular", 0, 0x839, kBands7To81},
    {"AppleColorEmoji_2x", 0, "Apple Color Emoji", "Regular", 0, 0x839, kBand82},
    {"AppleGothic", 0, "AppleGothic", "Regular", 0, 0x219, kAllBands},
    // Bold in its name, not in its style bits.
    {"AppleSDGothicNeo-Bold", 0, "Apple SD Gothic Neo", "Bold", 0, 0x39, kBands80Up},
    {"CourierNew", 0, "Courier New", "Regular", 0, 0x81F, kAllBands},
    {"Fallback", 0, ".PhoneFallback", "Regular", 0, 0x819, kAllBands},
    {"LastResort", 0, ".LastResort", "Regular", 0, 0x819, kAllBands},
    {"Kohinoor", 0, "Kohinoor Devanagari", "Book", 0, 0x259, kBand80},
    {"Kohinoor", 0, "Kohinoor Devanagari", "Book", 0, 0x219, kBands81Up},
    {"STHeiti-Light", 0, ".HeitiUI TC", "Light", 0, 0x839, kBand7},
    {"STHeiti-Light", 1, ".HeitiUI SC", "Light", 0, 0x839, kBand7},
    {"STHeiti-Light", 2, ".HeitiUI GB18030PUA", "Light", 0, 0x839, kBand7},
    {"STHeiti-Light", 3, ".HeitiUI K", "Light", 0, 0x839, kBand7},
    {"STHeiti-Light", 4, ".HeitiUI J", "Light", 0, 0x839, kBand7},
    {"STHeiti-Light", 5, "Heiti TC", "Light", 0, 0x839, kBand7},
    {"STHeiti-Light", 6, "Heiti SC", "Light", 0, 0x839, kBand7},
    {"STHeiti-Light", 7, ".Heiti GB18030PUA", "Light", 0, 0x839, kBand7},
    {"STHeiti-Light", 8, ".Heiti K", "Light", 0, 0x839, kBand7},
    {"STHeiti-Light", 9, ".Heiti J", "Light", 0, 0x839, kBand7},
    {"STHeiti-Light", 0, "Heiti TC", "Light", 0, 0x839, kBands80Up},
    {"STHeiti-Light", 1, "Heiti SC", "Light", 0, 0x839, kBands80Up},
    {"STHeiti-Light", 2, ".Heiti GB18030PUA", "Light", 0, 0x839, kBands80Up},
    {"STHeiti-Light", 3, ".Heiti K", "Light", 0, 0x839, kBands80Up},
    {"STHeiti-Light", 4, ".Heiti J", "Light", 0, 0x839, kBands80Up},
    {"_H_Cochin", 0, "Cochin", "Regular", 0, 0x85B, kBands7To81},
    {"_H_Cochin", 1, "Cochin", "Bold", 2, 0x85B, kBands7To81},
    {"_H_Cochin", 2, "Cochin", "Italic", 1, 0x85B, kBands7To81},
    {"_H_Cochin", 3, "Cochin", "Bold Italic", 3, 0x85B, kBands7To81},
    {"Cochin", 0, "Cochin", "Regular", 0, 0x85B, kBand82},
    {"Cochin", 1, "Cochin", "Bold", 2, 0x85B, kBand82},
    {"Cochin", 2, "Cochin", "Italic", 1, 0x85B, kBand82},
    {"Cochin", 3, "Cochin", "Bold Italic", 3, 0x85B, kBand82},
};

// Null before CreateSystemFontTable and after DestroySystemFontTable, and a lookup then reports
// each file as unknown.
SystemFontTable* s_Table = nullptr;
} // namespace

// Tests the highest threshold first, because a system that reaches 8.2 reaches the lower ones as
// well. In the opposite order an 8.2 system would be taken for 8.0.x and get the wrong file names.
// Whatever reaches none of the thresholds falls into the 7.x band.
SystemFontBand GetRunningSystemFontBand()
{
    const apple::OSVersionFlags& flags = apple::GetOSVersionFlags();
    if (flags.atLeast82)
        return kSystemFontBand82;
    if (flags.atLeast81)
        return kSystemFontBand81;
    if (flags.atLeast80)
        return kSystemFontBand80;
    return kSystemFontBand7;
}

void AddSystemFontFace(SystemFontTable& table, const std::string& fileKey, int32_t faceIndex, const char* familyName,
                       const char* styleName, uint32_t styleFlags, uint32_t faceFlags)
{
    // Both subscripts create what is missing, so the file's key need not exist yet. Adding the
    // same key and index again replaces all four fields. The names are stored as pointers, so the
    // caller must pass texts that outlive the table.
    SystemFontFaceInfo& row = table[fileKey][faceIndex];
    row.familyName = familyName;
    row.styleName = styleName;
    row.styleFlags = styleFlags;
    row.faceFlags = faceFlags;
}

void FillSystemFontTable(SystemFontTable& table, SystemFontBand band)
{
    // A table with entries is left alone whatever band they came from, so it must be cleared
    // before it can take another band's set. This also makes it cheap to call this before each
    // lookup.
    if (!table.empty())
        return;
    // Band 2 (8.1.x) gives 4. "STHeiti-Light" then gets its five rows marked kBands80Up (mask 14)
    // and none of the ten marked kBand7 (mask 1).
    const uint32_t bit = 1u << band;
    // The subscript is used for its side effect: it creates the key with an empty face list. Keys
    // that get no row in the next loop keep that empty list.
    for (const KeyGroup& group : kKeyGroups)
        if ((group.bands & bit) != 0)
            for (size_t i = 0; i < group.count; ++i)
                table[group.keys[i]];
    for (const Row& row : kRows)
        if ((row.bands & bit) != 0)
            AddSystemFontFace(table, row.fileKey, row.faceIndex, row.familyName, row.styleName, row.styleFlags,
                              row.faceFlags);
}

void FillSystemFontTable(SystemFontTable& table)
{
    FillSystemFontTable(table, GetRunningSystemFontBand());
}

SystemFontTable* GetSystemFontTable()
{
    return s_Table;
}

// Leaves the map empty, so start-up does not pay for the filling; the first lookup does. A second
// call keeps the existing table and its rows.
void CreateSystemFontTable()
{
    if (s_Table == nullptr)
        s_Table = new SystemFontTable();
}

// May be called without a table, since deleting null does nothing. Resetting the pointer lets
// CreateSystemFontTable make a new one; pointers handed out earlier by GetSystemFontTable are
// invalid from here on.
void DestroySystemFontTable()
{
    delete s_Table;
    s_Table = nullptr;
}

// There are three outcomes: false for a file without rows, true with faceKnown false for a listed
// file that lacks this face, and true with all outputs set. The face count comes from the last
// entry of the file's map, which is ordered by index: "STHeiti-Light" ends at index 9 on 7.x and
// gives 10, but ends at 4 from 8.0 on and gives 5. Every output pointer must be valid.
bool LookupSystemFontFace(const std::string& fileKey, int32_t faceIndex, std::string* familyName, std::string* styleName,
                          uint32_t* styleFlags, uint32_t* faceFlags, int32_t* faceCount, bool* faceKnown)
{
    if (s_Table == nullptr)
        return false;
    FillSystemFontTable(*s_Table);
    auto file = s_Table->find(fileKey);
    // An empty list marks a file that is known by name only. "Verdana" is such a key: it returns
    // false here, and the caller opens the file instead.
    if (file == s_Table->end() || file->second.empty())
        return false;
    *faceCount = file->second.rbegin()->first + 1;
    auto face = file->second.find(faceIndex);
    if (face == file->second.end())
    {
        *faceKnown = false;
        // The file is answered for although the face is not, so the caller need not open it.
        // "AlNile" with index 2 on 8.0.x ends here, with a face count of 2.
        return true;
    }
    *familyName = face->second.familyName;
    *styleName = face->second.styleName;
    *styleFlags = face->second.styleFlags;
    *faceFlags = face->second.faceFlags;
    *faceKnown = true;
    return true;
}
