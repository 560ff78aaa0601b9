#pragma once
// The folder's strings files ("Languages/<language>/strings" among the resources), which the
// localisation manager reads whole: one file a language for the whole folder, so every level
// that brings texts adds its entries to that one file instead of registering a file of its own
// (a second file under the same path would never be read).
#include <string>
#include <vector>

class ResourceManager;
class TextAsset;

namespace databuilder
{
class SceneBuilder;

struct StringEntry
{
    const char* id;
    // UTF-8; markup characters are escaped when the file is written.
    const char* text;
    // The font the entry's text needs (a name of the font store's "Fonts/" resources), or none.
    const char* font = nullptr;
};

// Adds the entries to the language's strings file: the first level to add makes the file in
// the builder's current file and registers it; a later level's entries are appended to it, an
// id already there keeping its first text. The file; null (the reason in error) when it cannot
// be made.
TextAsset* AddLanguageStrings(SceneBuilder& builder, ResourceManager& resources, const std::string& language,
                              const std::vector<StringEntry>& entries, std::string& error);

// The resource path of the language's strings file, as the resource manager keys it.
std::string LanguageStringsPath(const std::string& language);
} // namespace databuilder
