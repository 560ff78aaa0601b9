#include "game/framework/Localization.h"

#include <string>
#include <vector>

#include "game/GameScripts.h"
#include "scriptapi/Core/Resources.h"

namespace Game
{
brevix::Dictionary<brevix::String*, LocationText*>* LocalizationManager::texts = nullptr;
int32_t LocalizationManager::UseLanguage = LocalizationManager::kEnglish;
brevix::Dictionary<brevix::String*, OrmelEngine::Font*>* FontStore::fonts = nullptr;

LocationText* LocalizationManager::GetText(brevix::String* id)
{
    LocationText* entry = nullptr;
    if (id != nullptr && texts != nullptr)
        texts->TryGetValue(id, entry);
    return entry;
}

void LocalizationManager::NewLanguage(OrmelEngine::SystemLanguage newLang)
{
    UseLanguage = static_cast<int32_t>(newLang);
}

OrmelEngine::Font* FontStore::GetFont(brevix::String* name)
{
    if (name == nullptr || name->length == 0)
        return nullptr;
    if (fonts == nullptr)
        fonts = brevix::Dictionary<brevix::String*, OrmelEngine::Font*>::Create();
    OrmelEngine::Font* font = nullptr;
    if (fonts->TryGetValue(name, font))
        return font;
    std::u16string path = u"Fonts/" + std::u16string(name->View());
    font = OrmelEngine::SoftCast<OrmelEngine::Font>(OrmelEngine::Resources::Load(
        brevix::NewString(path), OrmelEngine::SystemTypeOf<OrmelEngine::Font>()));
    if (font != nullptr)
        fonts->set_Item(name, font);
    return font;
}

brevix::String* StringHelper::StringBreaker(brevix::String* input, int32_t lineLenght, bool isArabic)
{
    std::u16string text(brevix::NotNull(input)->View());
    if (lineLenght >= 1)
    {
        // The first window starts at position 1, so a space at the very start never breaks.
        int64_t length = (int64_t)text.size();
        int64_t start = 1;
        int64_t end = lineLenght;
        while (end < length)
        {
            int64_t lineFeed = -1;
            for (int64_t p = start; p < end; ++p)
                if (text[p] == u'\n')
                {
                    lineFeed = p;
                    break;
                }
            if (lineFeed >= 0)
                start = lineFeed + 1;
            else
            {
                int64_t space = -1;
                for (int64_t p = end; p > start; --p)
                    if (text[p] == u' ')
                    {
                        space = p;
                        break;
                    }
                if (space >= 0)
                {
                    text[space] = u'\n';
                    start = space + 1;
                }
                else
                    start += lineLenght;
            }
            end = start + lineLenght;
        }
    }
    if (isArabic)
    {
        std::vector<std::u16string> lines(1);
        for (char16_t c : text)
            if (c == u'\n')
                lines.emplace_back();
            else
                lines.back() += c;
        text.clear();
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        {
            if (it != lines.rbegin())
                text += u'\n';
            text += *it;
        }
    }
    return brevix::NewString(text);
}

BREVIX_DEFINE_CLASS(LocationText, brevix::Object, kGameImage, "", "LocationText", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("text", &LocationText::text);
    d.AddField("font", &LocationText::font);
    d.AddField("size", &LocationText::size);
    d.AddCtor<&LocationText::ctor>();
}

BREVIX_DEFINE_CLASS(LocalizationManager, brevix::Object, kGameImage, "", "LocalizationManager", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddStaticField("texts", &LocalizationManager::texts);
    d.AddStaticField("UseLanguage", &LocalizationManager::UseLanguage);
    d.AddMethod<&LocalizationManager::GetText>("GetText", kMethodPublic, {"id"});
    d.AddMethod<&LocalizationManager::NewLanguage>("NewLanguage", kMethodPublic, {"newLang"});
}

BREVIX_DEFINE_CLASS(FontStore, brevix::Object, kGameImage, "", "FontStore", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddStaticField("fonts", &FontStore::fonts, kFieldPrivate);
    d.AddMethod<&FontStore::GetFont>("GetFont", kMethodPublic, {"name"});
}

BREVIX_DEFINE_CLASS(StringHelper, brevix::Object, kGameImage, "", "StringHelper", brevix::kTypePublic)
{
    d.AddMethod<&StringHelper::StringBreaker>("StringBreaker", brevix::kMethodPublic,
                                               {"input", "lineLenght", "isArabic"});
}
} // namespace Game
