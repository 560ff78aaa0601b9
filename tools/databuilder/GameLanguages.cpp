// The game bundle's languages (GameLanguages.h): the strings files, the CJK font and the
// localisation of the scenes' texts.

#include "tools/databuilder/GameLanguages.h"

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Fonts/Font.h"
#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/Misc/ResourceManager.h"
#include "game/framework/LocalizedComponents.h"
#include "game/frontend/GameSettings.h"
#include "game/frontend/PopUpHelpers.h"
#include "game/uikit/UIButton.h"
#include "game/uikit/UILabel.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/ui/Text.h"
#include "tools/databuilder/DataFileWriter.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/LanguageStrings.h"
#include "tools/databuilder/SceneBuilder.h"

namespace databuilder
{
const char* const kGameLanguages[kGameLanguageCount] = {"Arabic",   "Chinese", "English", "French",
                                                        "German",   "Italian", "Japanese", "Korean",
                                                        "Portuguese", "Russian", "Spanish", "Turkish"};

namespace gamelanguages
{
bool NeedsCJKFont(const char* language)
{
    const std::string name = language;
    return name == "Chinese" || name == "Japanese" || name == "Korean";
}

// A text shows words when it holds two letters; counters, prices, blanks and the "X" of a close
// button are left to the scripts.
bool ShowsWords(const std::string& text)
{
    int letters = 0;
    for (char c : text)
        letters += std::isalpha((unsigned char)c) ? 1 : 0;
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
} // namespace gamelanguages

const GameText* GameTextOfEnglish(const std::string& english)
{
    const auto& table = gamelanguages::ByEnglish();
    auto found = table.find(english);
    return found != table.end() ? found->second : nullptr;
}

bool PlaceGameLanguages(DataFileWriter& writer, MadeObjects& made, SceneBuilder& assets, ResourceManager& resources,
                        std::string& error, const char* cjkFontFile)
{
    std::vector<Object*> fontAssets;
    Font* cjk = MakeDemoTextFontOfFile("CJK Font", cjkFontFile, "fonts-wqy-microhei", made, fontAssets);
    if (cjk == nullptr)
        return (error = std::string("the CJK font cannot be made from ") + cjkFontFile +
                        " (missing or no font; tools/install-deps.sh installs fonts-wqy-microhei)",
                false);
    // Characters the CJK file lacks (Cyrillic, Arabic) come from the built-in font (DejaVu Sans),
    // which the glyph look-up finds under the second name.
    cjk->SetFontNames({"WenQuanYi Micro Hei", "DejaVu Sans"});
    for (Object* asset : fontAssets)
        writer.Place(*asset, assets.GetFile());
    resources.m_Container.insert({std::string("fonts/") + gamelanguages::Lower(kCJKFontName), PPtr<Object>(cjk)});

    for (int language = 0; language < kGameLanguageCount; ++language)
    {
        const char* font = gamelanguages::NeedsCJKFont(kGameLanguages[language]) ? kCJKFontName : nullptr;
        std::vector<StringEntry> entries;
        entries.reserve(GameTexts().size());
        for (const GameText& text : GameTexts())
            entries.push_back(StringEntry{text.key, text.texts[language], font});
        if (AddLanguageStrings(assets, resources, kGameLanguages[language], entries, error) == nullptr)
            return false;
    }
    return true;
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
