// The game bundle's languages (GameLanguages.h): the strings files, the CJK font and the
// localisation of the scenes' texts.

#include "tools/databuilder/GameLanguages.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Fonts/Font.h"
#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/TextAsset.h"
#include "game/framework/LocalizedComponents.h"
#include "game/frontend/GameSettings.h"
#include "game/frontend/PopUpHelpers.h"
#include "game/uikit/UIButton.h"
#include "game/uikit/UILabel.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/ui/Text.h"
#include "tools/databuilder/BuiltinResources.h"
#include "tools/databuilder/DataFileWriter.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/HubParts.h"
#include "tools/databuilder/LanguageStrings.h"
#include "tools/databuilder/SceneBuilder.h"

namespace databuilder
{
const char* const kGameLanguages[kGameLanguageCount] = {"Arabic",   "Chinese", "English", "French",
                                                        "German",   "Italian", "Japanese", "Korean",
                                                        "Portuguese", "Russian", "Spanish", "Turkish"};

namespace gamelanguages
{

// The code points of UTF-8 text (a damaged sequence gives U+FFFD, which no font draws either).
std::vector<uint32_t> CodePoints(const char* text)
{
    std::vector<uint32_t> points;
    for (const unsigned char* at = reinterpret_cast<const unsigned char*>(text); *at != 0;)
    {
        const int length = *at < 0x80 ? 1 : (*at >> 5) == 6 ? 2 : (*at >> 4) == 14 ? 3 : (*at >> 3) == 30 ? 4 : 0;
        uint32_t point = length == 1 ? *at : length == 2 ? (*at & 0x1Fu) : length == 3 ? (*at & 0x0Fu) : (*at & 0x07u);
        int i = 1;
        for (; i < length && (at[i] & 0xC0) == 0x80; ++i)
            point = point << 6 | (at[i] & 0x3Fu);
        if (length == 0 || i < length)
        {
            points.push_back(0xFFFD);
            at += i > 1 ? i : 1;
            continue;
        }
        points.push_back(point);
        at += length;
    }
    return points;
}

bool IsCJK(uint32_t point)
{
    return (point >= 0x2E80 && point <= 0x9FFF) || (point >= 0xAC00 && point <= 0xD7AF) ||
           (point >= 0xF900 && point <= 0xFAFF) || (point >= 0xFF00 && point <= 0xFFEF);
}

// Chinese, Japanese and Korean take the CJK font for all their texts; another language for a
// text of those scripts (the languages' own names in the settings' list).
bool NeedsCJKFont(const char* language, const char* text)
{
    const std::string name = language;
    if (name == "Chinese" || name == "Japanese" || name == "Korean")
        return true;
    for (uint32_t point : CodePoints(text))
        if (IsCJK(point))
            return true;
    return false;
}

// A text shows words when it holds two letters (a character beyond ASCII counts as one: the
// languages' own names, "日本語", are words too); counters, prices, blanks and the "X" of a close
// button are left to the scripts.
bool ShowsWords(const std::string& text)
{
    int letters = 0;
    for (char c : text)
    {
        const auto byte = (unsigned char)c;
        letters += std::isalpha(byte) || byte >= 0xC0 ? 1 : 0;
    }
    return letters >= 2;
}

const std::map<std::string, const GameText*>& ByEnglish()
{
    static const std::map<std::string, const GameText*> table = [] {
        std::map<std::string, const GameText*> made;
        for (const GameText& text : GameTexts())
            made.emplace(text.texts[2], &text);
        return made;
    }();
    return table;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = (char)std::tolower((unsigned char)c);
    return text;
}

// The object's path of names from its scene's root, for the report.
std::string NameOf(OrmelEngine::GameObject* object)
{
    OrmelEngine::Transform* at = object->get_transform();
    std::string path = brevix::ToUtf8(at->get_name());
    for (at = at->get_parent(); at != nullptr; at = at->get_parent())
        path = brevix::ToUtf8(at->get_name()) + "/" + path;
    return path;
}

bool HasChildNamed(OrmelEngine::Transform* list, const char* name)
{
    for (int32_t i = 0; i < list->get_childCount(); ++i)
        if (brevix::ToUtf8(list->GetChild(i)->get_name()) == name)
            return true;
    return false;
}
// Each character of a text that neither the language's font nor the built-in font has a glyph
// for, as "<key> in <language>: U+XXXX"; one a text.
std::vector<std::string> UndrawableCharacters(const std::vector<char>& cjkFont, const std::vector<char>& builtinFont)
{
    std::vector<std::string> missing;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return {"FreeType cannot start"};
    FT_Face cjk = nullptr, builtin = nullptr;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(cjkFont.data()), (FT_Long)cjkFont.size(), 0, &cjk) != 0)
        cjk = nullptr;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(builtinFont.data()), (FT_Long)builtinFont.size(), 0,
                           &builtin) != 0)
        builtin = nullptr;
    auto has = [](FT_Face face, uint32_t point) { return face != nullptr && FT_Get_Char_Index(face, point) != 0; };
    for (const GameText& text : GameTexts())
        for (int language = 0; language < kGameLanguageCount; ++language)
        {
            const bool needsCJK = NeedsCJKFont(kGameLanguages[language], text.texts[language]);
            for (uint32_t point : CodePoints(text.texts[language]))
                if (point != '\n' && !(needsCJK && has(cjk, point)) && !has(builtin, point))
                {
                    char code[16];
                    std::snprintf(code, sizeof code, "U+%04X", (unsigned)point);
                    missing.push_back(std::string(text.key) + " in " + kGameLanguages[language] + ": " + code);
                    break;
                }
        }
    if (cjk != nullptr)
        FT_Done_Face(cjk);
    if (builtin != nullptr)
        FT_Done_Face(builtin);
    FT_Done_FreeType(library);
    return missing;
}
} // namespace gamelanguages

std::vector<std::string> UntranslatedTexts(const std::vector<GameText>& rows)
{
    // The languages written in another script than English's, where an English word is
    // certainly untranslated (in French or Italian "Menu" and "Garage" are their own words).
    static const char* const kOtherScripts[] = {"Arabic", "Chinese", "Japanese", "Korean", "Russian"};
    std::vector<std::string> faults;
    for (const GameText& row : rows)
        for (int language = 0; language < kGameLanguageCount; ++language)
        {
            const char* text = row.texts[language];
            const std::string name = kGameLanguages[language];
            if (text == nullptr || *text == 0)
            {
                faults.push_back("\"" + std::string(row.key) + "\" has no " + name + " text");
                continue;
            }
            // The game's name, "OK" and the languages' own names stand as they are in every
            // script.
            const std::string key = row.key;
            static const std::set<std::string> kNames = {"uiTitle", "uiOK", "ar", "ch", "en", "fr", "ger", "it",
                                                         "ja",      "ko",   "pt", "ru", "es",  "tr"};
            if (kNames.count(key) != 0 || row.texts[2] == nullptr ||
                std::strcmp(text, row.texts[2]) != 0 || !gamelanguages::ShowsWords(text))
                continue;
            for (const char* other : kOtherScripts)
                if (name == other)
                    faults.push_back("\"" + key + "\" is English in " + name + ": \"" + text + "\"");
        }
    return faults;
}

const GameText* GameTextOfEnglish(const std::string& english)
{
    const auto& table = gamelanguages::ByEnglish();
    auto found = table.find(english);
    return found != table.end() ? found->second : nullptr;
}

bool PlaceGameLanguages(DataFileWriter& writer, MadeObjects& made, SceneBuilder& assets, ResourceManager& resources,
                        std::string& error, const char* cjkFontFile)
{
    // A key without its text in a language would show another language's words there.
    if (const std::vector<std::string> untranslated = UntranslatedTexts(GameTexts()); !untranslated.empty())
    {
        error = "the game's texts are not whole in its twelve languages:";
        for (const std::string& fault : untranslated)
            error += " " + fault + ";";
        return false;
    }
    std::vector<Object*> fontAssets;
    Font* cjk = MakeDemoTextFontOfFile("CJK Font", cjkFontFile, "fonts-wqy-microhei", made, fontAssets);
    if (cjk == nullptr)
        return (error = std::string("the CJK font cannot be made from ") + cjkFontFile +
                        " (missing or no font; tools/install-deps.sh installs fonts-wqy-microhei)",
                false);
    // Characters the CJK file lacks (Cyrillic, Arabic) come from the built-in font (DejaVu Sans),
    // which the glyph look-up finds under the second name.
    cjk->SetFontNames({"WenQuanYi Micro Hei", "DejaVu Sans"});
    // A 3D text that takes the font takes its material too: like the hub's own text material, it
    // stays behind the panels in front of it instead of drawing over every pop-up.
    static_cast<Shader*>(fontAssets[fontAssets.size() - 2])
        ->SetScriptText(hubparts::BuiltinVariant("Font.shader", "GUI/Text Shader", "Demo/Text",
                                       {{"Tags { ", "Tags { \"Queue\" = \"Transparent\" "}, {"ZTest Always", "ZTest LEqual"}}));
    // A translation its fonts cannot draw would show boxes: the build names it instead.
    const std::vector<char>& builtinBytes = FontFileBytes(kBuiltinFontSourceFile);
    const std::vector<char> cjkBytes(cjk->GetFontData().begin(), cjk->GetFontData().end());
    const std::vector<std::string> undrawable = gamelanguages::UndrawableCharacters(cjkBytes, builtinBytes);
    if (!undrawable.empty())
    {
        error = "the game's texts hold characters their fonts cannot draw:";
        for (const std::string& text : undrawable)
            error += " " + text + ";";
        return false;
    }
    for (Object* asset : fontAssets)
        writer.Place(*asset, assets.GetFile());
    resources.m_Container.insert({std::string("fonts/") + gamelanguages::Lower(kCJKFontName), PPtr<Object>(cjk)});

    for (int language = 0; language < kGameLanguageCount; ++language)
    {
        std::vector<StringEntry> entries;
        entries.reserve(GameTexts().size());
        for (const GameText& text : GameTexts())
        {
            const bool cjk = gamelanguages::NeedsCJKFont(kGameLanguages[language], text.texts[language]);
            entries.push_back(StringEntry{text.key, text.texts[language], cjk ? kCJKFontName : nullptr});
        }
        if (AddLanguageStrings(assets, resources, kGameLanguages[language], entries, error) == nullptr)
            return false;
    }
    return true;
}

void FindUntranslatedKeys(ResourceManager& resources, std::vector<std::string>& untranslated)
{
    auto found = resources.m_Container.find(LanguageStringsPath("English"));
    auto* file = found != resources.m_Container.end() ? dynamic_cast<TextAsset*>(static_cast<Object*>(found->second))
                                                       : nullptr;
    if (file == nullptr)
        return;
    std::map<std::string, bool> keys;
    for (const GameText& text : GameTexts())
        keys.emplace(text.key, true);
    const std::string body(file->GetScriptText().c_str());
    const std::string open = "<s id=\"";
    for (size_t at = body.find(open); at != std::string::npos; at = body.find(open, at + 1))
    {
        const size_t start = at + open.size(), end = body.find('"', start);
        if (end == std::string::npos)
            break;
        const std::string key = body.substr(start, end - start);
        if (keys.count(key) == 0)
            untranslated.push_back("key \"" + key + "\"");
    }
}

bool LocaliseGameScene(SceneBuilder& builder, const DataFileWriter& writer, const std::string& file,
                       std::vector<std::string>& untranslated, std::string& error)
{
    namespace gl = gamelanguages;
    const std::string before = builder.GetFile();
    builder.SetFile(file);
    std::vector<Ormel::GameObject*> objects;
    for (Object* object : writer.PlacedIn(file))
        if (auto* go = dynamic_cast<Ormel::GameObject*>(object))
            objects.push_back(go);
    std::vector<OrmelEngine::Transform*> languageLists;
    for (Ormel::GameObject* go : objects)
    {
        OrmelEngine::GameObject* twin = Twin<OrmelEngine::GameObject>(go);
        auto* label = twin->GetComponent<Game::UILabel>();
        auto* canvasText = twin->GetComponent<OrmelEngine::UI::Text>();
        auto* mesh = go->QueryComponent<TextMesh>();
        std::string text;
        if (label != nullptr)
            text = label->mText != nullptr ? brevix::ToUtf8(label->mText) : "";
        else if (canvasText != nullptr)
            text = canvasText->m_Text != nullptr ? brevix::ToUtf8(canvasText->m_Text) : "";
        else if (mesh != nullptr)
            text = mesh->GetText();
        if (gl::ShowsWords(text))
        {
            const GameText* entry = GameTextOfEnglish(text);
            if (entry == nullptr)
                untranslated.push_back(file + ": " + gl::NameOf(twin) + " \"" + text + "\"");
            else if (label != nullptr)
            {
                if (auto* localised = builder.Script<Game::UITextLocalized>(go, "UITextLocalized"))
                    localised->id = brevix::NewStringUtf8(entry->key);
            }
            else if (canvasText != nullptr)
            {
                if (auto* localised = builder.Script<Game::LocalizedUIText>(go, "LocalizedUIText"))
                    localised->id = brevix::NewStringUtf8(entry->key);
            }
            else if (auto* localised = builder.Script<Game::LocalizedText>(go, "LocalizedText"))
                localised->id = brevix::NewStringUtf8(entry->key);
        }
        // A kit button plays the generic button sound on its clicks, once.
        if (twin->GetComponent<Game::UIButton>() != nullptr && twin->GetComponent<Game::UIGenericButtonSound>() == nullptr)
            if (auto* sound = builder.Script<Game::UIGenericButtonSound>(go, "UIGenericButtonSound"))
                sound->SoundName = brevix::NewStringUtf8("ButtonGeneric");
        if (auto* settings = twin->GetComponent<Game::GameSettings>(); settings != nullptr && settings->grdLanguages != nullptr)
            languageLists.push_back(settings->grdLanguages);
    }
    // The settings' language list: one item a language, named as the loading scene reads it.
    for (Ormel::GameObject* go : objects)
        for (OrmelEngine::Transform* list : languageLists)
            if (Twin<OrmelEngine::GameObject>(go)->get_transform() == list)
                for (const char* language : kGameLanguages)
                    if (!gl::HasChildNamed(list, language))
                        builder.Make(language, Vector3f(0.0f, 0.0f, 0.0f), go);
    builder.SetFile(before);
    if (builder.Failed())
        return (error = builder.GetError(), false);
    return true;
}
} // namespace databuilder
