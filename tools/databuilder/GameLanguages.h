#pragma once
// The game bundle's languages and sounds.
//
// Languages: one strings file for each of the twelve languages the settings offer, holding every
// text the game's screens show and every key its scripts ask for; the entries of Chinese,
// Japanese and Korean, and any text in their scripts (the languages' own names), name the font
// "Fonts/CJK" (WenQuanYi Micro Hei from fonts-wqy-microhei); the others stay in the screens' own
// font (DejaVu Sans: Latin, Cyrillic and the Arabic presentation forms). A text that neither font
// can draw stops the build, naming it. After the scenes are made, every kit label, 3D text and canvas text whose
// text is one of the game's English texts gets the localised component of its key, so a language
// load gives it that language's text and font; the settings' language list names the twelve.
//
// Sounds: the interface sounds the game's scripts play by name ("Audio/<name>" among the
// resources), drawn here as short chimes, clicks and buzzes; every kit button of the scenes plays
// the generic button sound on its clicks.

#include <string>
#include <vector>

#include "tools/databuilder/SystemFonts.h"

class ResourceManager;

namespace databuilder
{
class DataFileWriter;
class MadeObjects;
class SceneBuilder;

inline constexpr int kGameLanguageCount = 12;
// The languages in the engine enumeration's spelling, which names their resource folders.
extern const char* const kGameLanguages[kGameLanguageCount];
// The font resource the CJK entries name (made of kCJKFontSourceFile).
inline constexpr const char* kCJKFontName = "CJK";

struct GameText
{
    const char* key;
    // In the order of kGameLanguages; UTF-8, none of & < > ".
    const char* texts[kGameLanguageCount];
};
// The game's texts.
const std::vector<GameText>& GameTexts();
// The faults of a table of texts, one a text, as "\"<key>\" has no <Language> text" (a text
// null or empty) or "\"<key>\" is English in <Language>: \"<text>\"" (a language of another
// script showing the English words; the game's name and "OK" stand in every script). The
// builder refuses a table with any.
std::vector<std::string> UntranslatedTexts(const std::vector<GameText>& rows);
// The game text whose English text this is; null when none is.
const GameText* GameTextOfEnglish(const std::string& english);

// The twelve strings files and the CJK font among the resources, in the builder's current file.
// A missing or damaged font file is reported naming it.
// Nothing is added when the font cannot be made.
bool PlaceGameLanguages(DataFileWriter& writer, MadeObjects& made, SceneBuilder& assets, ResourceManager& resources,
                        std::string& error, const char* cjkFontFile = kCJKFontSourceFile);
// The interface sounds among the resources, in the builder's current file.
bool PlaceGameSounds(SceneBuilder& assets, ResourceManager& resources, std::string& error);

// The keys of the English strings file (which every level adds to) that no game text has, as
// "key \"<id>\"", added to `untranslated`.
void FindUntranslatedKeys(ResourceManager& resources, std::vector<std::string>& untranslated);

// Localises the scene file's texts and gives its kit buttons their sound (above). The texts shown
// in words that no game text has are added to `untranslated` as "<file>: <object> \"<text>\"".
// The components are made by the builder, whose scripts the caller places with the others.
bool LocaliseGameScene(SceneBuilder& builder, const DataFileWriter& writer, const std::string& file,
                       std::vector<std::string>& untranslated, std::string& error);
} // namespace databuilder
