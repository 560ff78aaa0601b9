#pragma once
// The built-in table of the font files that the supported OS versions keep in their font
// folders: per file key (the file's name without folder and extension, case-sensitive) and
// face index, the family name, style name, style flags and face flags FreeType reports for
// that face. The system font lookup asks it before it opens a file: a file the table answers
// for costs no file access. The rows differ by OS version band (7.x, 8.0.x, 8.1.x, 8.2 and
// later); the table is filled with the running band's set alone, on first lookup.
//
// The table holds every file key of the four bands and the rows that tell the bands apart;
// the other rows would be readings of the device's own font files, which are not on this
// machine. A key without rows answers as unknown, so such a file is opened with FreeType.
//
// No lock: the lookup runs on the main thread.

#include <cstdint>
#include <map>
#include <string>

struct SystemFontFaceInfo
{
    // Constant texts that live as long as the program.
    const char* familyName = nullptr;
    const char* styleName = nullptr;
    // FreeType's style bits: 0x1 italic, 0x2 bold.
    uint32_t styleFlags = 0;
    // FreeType's face flags (0x1 scalable, 0x2 fixed sizes, 0x4 fixed width, 0x8 sfnt, ...).
    uint32_t faceFlags = 0;
};

typedef std::map<int32_t, SystemFontFaceInfo> SystemFontFaceList;
typedef std::map<std::string, SystemFontFaceList> SystemFontTable;

// The OS version bands, by the OS-version flags of the platform layer.
enum SystemFontBand
{
    kSystemFontBand7 = 0,
    kSystemFontBand80 = 1,
    kSystemFontBand81 = 2,
    kSystemFontBand82 = 3,
    kSystemFontBandCount = 4
};
// The highest threshold the running OS reaches (7.x below 7.0 too).
SystemFontBand GetRunningSystemFontBand();

// Finds or makes the key's face list and the face's row and sets the row's fields.
void AddSystemFontFace(SystemFontTable& table, const std::string& fileKey, int32_t faceIndex, const char* familyName,
                       const char* styleName, uint32_t styleFlags, uint32_t faceFlags);
// When the table is empty: the keys and rows of the band (of the running OS when not given).
void FillSystemFontTable(SystemFontTable& table);
void FillSystemFontTable(SystemFontTable& table, SystemFontBand band);

// The process-wide table: made empty by the font lists' start (CreateSystemFontTable), freed by
// their stop. Null outside.
SystemFontTable* GetSystemFontTable();
void CreateSystemFontTable();
void DestroySystemFontTable();

// Fills the process-wide table when needed, then looks the file's face up. False, writing
// nothing, when the key is not in the table or has no rows. Otherwise the face count (the
// highest listed face plus one); when the face is listed its names and flags and known =
// true, else known = false and the names and flags untouched.
bool LookupSystemFontFace(const std::string& fileKey, int32_t faceIndex, std::string* familyName, std::string* styleName,
                          uint32_t* styleFlags, uint32_t* faceFlags, int32_t* faceCount, bool* faceKnown);
