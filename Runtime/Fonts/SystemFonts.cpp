/*
 * Finds a FreeType face for a family name, a style and, where asked, a character. A request goes
 * to the font's own face map, then to its fallback fonts, then to a system map from family name
 * and style to a file and face index. That map is built by the first request that gets so far: the
 * font folders are listed, and each face is described by the built-in table or, failing that, by
 * opening its file. Opening files needs the library from FontEngine.cpp, so that has to exist
 * first. The maps and lists are process-wide and have no lock.
 */
#include "Runtime/Fonts/SystemFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <set>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Fonts/FontEngine.h"
#include "Runtime/Fonts/SystemFontTable.h"
#include "platform/apple/FontFolders.h"

namespace
{
SystemFontMap* s_SystemFontMap = nullptr;
std::vector<std::string>* s_FontFolders = nullptr;
std::vector<std::string>* s_FallbackFontNames = nullptr;

// Tried from left to right once none of the requested names has the character, so the order
// decides which family wins.
const char* const kFallbackFamilies[] = {"Arial",     "Arial Unicode MS",          "Microsoft Sans Serif",
                                         "Microsoft YaHei", "Gulim",                "MS Gothic",
                                         "Hiragino Kaku Gothic ProN", "Heiti TC", "AppleGothic",
                                         ".LastResort", "LastResort"};

// The usual style name of each style: a face of that name takes its key from an earlier one.
const char* const kUsualStyleNames[] = {"Regular", "Bold", "Italic", "Bold Italic"};

// FreeType returns glyph index 0 for a character the face lacks. A null face counts as lacking it,
// so callers can pass a failed lookup straight in.
bool HasGlyph(FT_Face face, uint32_t character)
{
    return face != nullptr && FT_Get_Char_Index(face, character) != 0;
}

std::string LowerCase(std::string text)
{
    // The cast matters: std::tolower is undefined for negative values, which bytes above 127 are
    // where char is signed.
    for (char& c : text)
        c = (char)std::tolower((unsigned char)c);
    return text;
}

// Removes the first occurrence of the part; false when there is none.
bool RemoveFirst(std::string& text, const char* part)
{
    const size_t at = text.find(part);
    if (at == std::string::npos)
        return false;
    text.erase(at, strlen(part));
    return true;
}
} // namespace

// FreeType has italic as 1 and bold as 2, so its flags cannot serve as a style directly.
// BuildSystemFontMap indexes kUsualStyleNames with the result, which relies on bold being 1 and
// italic 2.
int32_t FontStyleFromFreeTypeStyle(uint32_t styleFlags)
{
    int32_t style = 0;
    if ((styleFlags & FT_STYLE_FLAG_BOLD) != 0)
        style |= kFontStyleBold;
    if ((styleFlags & FT_STYLE_FLAG_ITALIC) != 0)
        style |= kFontStyleItalic;
    return style;
}

void InitPlatformFontLists()
{
    if (s_FontFolders == nullptr)
        s_FontFolders = new std::vector<std::string>();
    CreateSystemFontTable();
    if (s_FallbackFontNames == nullptr)
        s_FallbackFontNames = new std::vector<std::string>();
}

void CleanupPlatformFontLists()
{
    delete s_FontFolders;
    s_FontFolders = nullptr;
    DestroySystemFontTable();
    delete s_FallbackFontNames;
    s_FallbackFontNames = nullptr;
}

const std::vector<std::string>& GetFallbackFontNames()
{
    static const std::vector<std::string> none;
    if (s_FallbackFontNames == nullptr)
        return none;
    // Filled on first use. The returned reference stays valid until CleanupPlatformFontLists
    // deletes the list.
    if (s_FallbackFontNames->empty())
        s_FallbackFontNames->assign(std::begin(kFallbackFamilies), std::end(kFallbackFamilies));
    return *s_FallbackFontNames;
}

void GetSystemFontFiles(std::vector<std::string>& files)
{
    files.clear();
    std::vector<std::string> folders = apple::GetPlatformFontFolders();
    if (s_FontFolders != nullptr)
        *s_FontFolders = folders;
    for (const std::string& folder : folders)
    {
        // The set yields the names sorted, which fixes the order of files within a folder.
        // BuildSystemFontMap depends on that order when two faces compete for one key.
        std::set<std::string> entries;
        if (!GetDirectoryEntries(folder, entries))
            continue;
        for (const std::string& entry : entries)
        {
            const std::string extension = LowerCase(GetPathExtension(entry));
            if (extension == "ttf" || extension == "ttc" || extension == "otf" || extension == "dfont")
                files.push_back(entry);
        }
    }
}

// Returns true only when the face has a family name. On false the face count may still have been
// written, so callers should stop at the result before using it.
bool GetSystemFontFileInfo(const std::string& path, int32_t faceIndex, std::string& familyName, std::string& styleName,
                           uint32_t& styleFlags, uint32_t& faceFlags, int32_t& faceCount)
{
    // A file named "ArialBold.ttf" is looked up as "ArialBold".
    const std::string key = RemovePathExtension(GetLastPathComponent(path));
    bool known = false;
    // The table's answer is final for a file it has rows for: a face it does not list returns
    // false here, without the file being opened.
    if (LookupSystemFontFace(key, faceIndex, &familyName, &styleName, &styleFlags, &faceFlags, &faceCount, &known))
        return known;
    FT_Library library = GetFontLibrary();
    if (library == nullptr)
        return false;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), faceIndex, &face) != 0 || face == nullptr)
        return false;
    // FreeType's count is a long, so it is clamped to 0..INT32_MAX before it is narrowed.
    faceCount = (int32_t)std::min<FT_Long>(std::max<FT_Long>(face->num_faces, 0), INT32_MAX);
    bool found = false;
    if (face->family_name != nullptr)
    {
        familyName = face->family_name;
        styleName = face->style_name != nullptr ? face->style_name : "";
        styleFlags = (uint32_t)face->style_flags;
        faceFlags = (uint32_t)face->face_flags;
        found = true;
    }
    // The face owns the name texts, so they had to be copied into the strings before this.
    FT_Done_Face(face);
    return found;
}

void BuildSystemFontMap()
{
    delete s_SystemFontMap;
    s_SystemFontMap = new SystemFontMap();
    std::vector<std::string> files;
    GetSystemFontFiles(files);
    for (const std::string& path : files)
    {
        // One face is assumed so that the loop starts; the first successful call replaces this
        // with the real count, which the loop condition then reads.
        int32_t faceCount = 1;
        for (int32_t j = 0; j < faceCount && j < kMaxFacesPerFontFile; ++j)
        {
            std::string familyName, styleName;
            uint32_t styleFlags = 0, faceFlags = 0;
            // The count a file claims is read from the file itself: a damaged file that claims
            // thousands of faces and has none costs one failed open, not thousands.
            if (!GetSystemFontFileInfo(path, j, familyName, styleName, styleFlags, faceFlags, faceCount))
                break;
            // Faces that consist only of fixed-size bitmaps stay out of the map.
            if ((faceFlags & FT_FACE_FLAG_SCALABLE) == 0)
                continue;
            const int32_t style = FontStyleFromFreeTypeStyle(styleFlags);
            const std::pair<std::string, int32_t> key(familyName, style);
            // The first face takes the key, and a later one replaces it only if it bears the
            // style's usual name. In "AmericanTypewriter", face 0 "Regular" takes style 0, and the
            // "Light" and "Condensed" faces, also style 0, leave it in place. Had "Light" come
            // first, "Regular" would have replaced it.
            auto entry = s_SystemFontMap->find(key);
            if (entry == s_SystemFontMap->end())
                s_SystemFontMap->emplace(key, std::make_pair(path, j));
            else if (entry->second != std::make_pair(path, j) && styleName == kUsualStyleNames[style])
                entry->second = std::make_pair(path, j);
        }
    }
}

const SystemFontMap* GetSystemFontMap()
{
    return s_SystemFontMap;
}

// Not final: the next lookup that needs the map builds it again from the folders.
void DestroySystemFontMap()
{
    delete s_SystemFontMap;
    s_SystemFontMap = nullptr;
}

namespace
{
// A (family name, style) key that refers to its name: the faces' maps compare it with their
// own keys as they are.
typedef std::pair<std::string_view, int32_t> FaceKey;

// The name in the key is only a view, so its text must live through the call; a string is built
// only when a face is stored.
FT_FaceRec_* FindFaceByKey(FontFaceMap& faces, const FaceKey& key, const std::vector<PPtr<Font>>& fallbacks)
{
    auto own = faces.find(key);
    // The stored face can be null, which records an earlier failure to open it.
    if (own != faces.end())
        return own->second;
    for (const PPtr<Font>& reference : fallbacks)
        if (Font* fallback = reference)
        {
            // A fallback's face is returned but not entered in this font's map, so it stays with
            // the fallback font.
            auto found = fallback->GetFaces().find(key);
            if (found != fallback->GetFaces().end())
                return found->second;
        }
    if (s_SystemFontMap == nullptr)
        BuildSystemFontMap();
    // An unknown name and style is not recorded in the font's map, unlike a file that fails to
    // open.
    auto system = s_SystemFontMap->find(key);
    if (system == s_SystemFontMap->end())
        return nullptr;
    FT_Face face = nullptr;
    FT_Library library = GetFontLibrary();
    if (library == nullptr ||
        FT_New_Face(library, system->second.first.c_str(), system->second.second, &face) != 0)
        face = nullptr;
    // Kept also when it failed, so that the key is not tried again for this font.
    faces[std::make_pair(std::string(key.first), key.second)] = face;
    return face;
}

FT_FaceRec_* FindFaceWithGlyphByKey(FontFaceMap& faces, const FaceKey& key, const std::vector<PPtr<Font>>& fallbacks,
                                    uint32_t character)
{
    FT_Face face = FindFaceByKey(faces, key, fallbacks);
    if (HasGlyph(face, character))
        return face;
    // Asking for bold "Arial" tries the bold key and then the plain one. With style 0 both keys
    // would be the same, so the second try is skipped.
    if (key.second != 0)
    {
        // A plain face is slanted or widened by the glyph rendering.
        face = FindFaceByKey(faces, FaceKey(key.first, 0), fallbacks);
        if (HasGlyph(face, character))
            return face;
    }
    return nullptr;
}
} // namespace

FT_FaceRec_* FindFace(FontFaceMap& faces, const std::pair<std::string, int32_t>& key,
                      const std::vector<PPtr<Font>>& fallbacks)
{
    return FindFaceByKey(faces, FaceKey(key.first, key.second), fallbacks);
}

FT_FaceRec_* FindFaceWithGlyph(FontFaceMap& faces, const std::pair<std::string, int32_t>& key,
                               const std::vector<PPtr<Font>>& fallbacks, uint32_t character)
{
    return FindFaceWithGlyphByKey(faces, FaceKey(key.first, key.second), fallbacks, character);
}

// Each name is tried as given and then in its shortened form before the next name gets its turn;
// the fallback families come last. Null means that no face found on the way has the character.
FT_FaceRec_* FindFaceForCharacter(FontFaceMap& faces, const std::vector<std::string>& names,
                                  const std::vector<PPtr<Font>>& fallbacks, int32_t style, uint32_t character)
{
    for (const std::string& name : names)
    {
        if (FT_Face face = FindFaceWithGlyphByKey(faces, FaceKey(name, style), fallbacks, character))
            return face;
        // The name without its first " Bold" and " Italic", those styles added: a name that
        // has neither is the key just tried, which would find what it found.
        if (name.find(" Bold") == std::string::npos && name.find(" Italic") == std::string::npos)
            continue;
        // "Courier New Bold Italic" with style 0 becomes "Courier New" with bold and italic set.
        // The full name goes first because a family can really be called that.
        std::string shortened = name;
        int32_t shortenedStyle = style;
        if (RemoveFirst(shortened, " Bold"))
            shortenedStyle |= kFontStyleBold;
        if (RemoveFirst(shortened, " Italic"))
            shortenedStyle |= kFontStyleItalic;
        if (FT_Face face = FindFaceWithGlyphByKey(faces, FaceKey(shortened, shortenedStyle), fallbacks, character))
            return face;
    }
    // These names go in with the requested style and are not shortened. The list is empty outside
    // the time between InitPlatformFontLists and CleanupPlatformFontLists.
    for (const std::string& name : GetFallbackFontNames())
        if (FT_Face face = FindFaceWithGlyphByKey(faces, FaceKey(name, style), fallbacks, character))
            return face;
    return nullptr;
}
