#pragma once
// Which FreeType face renders a character at a style: through family names, first the font's
// own (m_FontNames), then a fixed list of widely present families. For each name the first
// face registered under (name, style) is taken, from the font's own faces, then the faces of
// its fallback fonts, then the fonts installed on the device (a map built once from the
// platform's font folders), and used when it has the character's glyph.
//
// Main thread only; the font engine's start and stop make and free the lists and the map.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Fonts/Font.h"

// (family name, style) -> (file path, face index), style as FontStyle bits.
typedef std::map<std::pair<std::string, int32_t>, std::pair<std::string, int32_t>, FontFaceKeyLess> SystemFontMap;

FT_FaceRec_* FindFaceForCharacter(FontFaceMap& faces, const std::vector<std::string>& names,
                                  const std::vector<PPtr<Font>>& fallbacks, int32_t style, uint32_t character);
FT_FaceRec_* FindFaceWithGlyph(FontFaceMap& faces, const std::pair<std::string, int32_t>& key,
                               const std::vector<PPtr<Font>>& fallbacks, uint32_t character);
// May open a system face and keep it (or the failure to open it) in the faces.
FT_FaceRec_* FindFace(FontFaceMap& faces, const std::pair<std::string, int32_t>& key,
                      const std::vector<PPtr<Font>>& fallbacks);

// The map, built on first need; null before.
const SystemFontMap* GetSystemFontMap();
void BuildSystemFontMap();
void DestroySystemFontMap();
// The font files of the platform's font folders: one level deep, in ascending path order per
// folder, extensions "ttf", "ttc", "otf" and "dfont" in any letter case.
void GetSystemFontFiles(std::vector<std::string>& files);
// From the system font table when it knows the file, else from FreeType. The face count is
// written whenever it is known.
bool GetSystemFontFileInfo(const std::string& path, int32_t faceIndex, std::string& familyName, std::string& styleName,
                           uint32_t& styleFlags, uint32_t& faceFlags, int32_t& faceCount);
// "Arial", "Arial Unicode MS", ... ".LastResort", "LastResort".
const std::vector<std::string>& GetFallbackFontNames();

// FreeType's style flags as FontStyle bits: bold (0x2) gives 1, italic (0x1) gives 2.
int32_t FontStyleFromFreeTypeStyle(uint32_t styleFlags);

void InitPlatformFontLists();
void CleanupPlatformFontLists();

// A file's face count is its own claim: the scan reads at most this many faces of a file.
inline constexpr int32_t kMaxFacesPerFontFile = 256;
