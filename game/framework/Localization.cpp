#include "game/framework/Localization.h"

#include <string>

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
} // namespace Game
