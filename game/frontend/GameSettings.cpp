/*
 * Runs the settings screen: a main page, three sub-pages under a shared title bar, and the saved
 * choices behind them. Setup must run first, since it publishes the live screen in gameSettings,
 * records the resting positions that later slides are measured from, and turns the object off.
 * Show then reaches the screen through that static, and SettingsArea tells OnClickBack which page
 * to leave and where to return. Switch handlers store their value and slide a lever or marker from
 * its recorded position. Some calls go by method name (the delayed switch-off, the credits loop,
 * the store page), so the descriptions at the end must keep those names.
 */
#include "game/frontend/GameSettings.h"

#include <string>

#include "game/GameScripts.h"
#include "game/framework/Localization.h"
#include "game/framework/Mouse.h"
#include "game/framework/PluginWrappers.h"
#include "game/framework/StringHelper.h"
#include "game/frontend/AnimationsManager.h"
#include "game/frontend/FrontEndSettings.h"
#include "game/frontend/ParentalControl.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/ShowAndHide.h"
#include "game/frontend/VolumeSwitch.h"
#include "game/online/GameCenterBinding.h"
#include "game/online/UserInfo.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/SavedKeys.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UIButton.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/UIToggle.h"
#include "game/uikit/VEXATools.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/tween/LeanTween.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"

namespace Game
{
// Set by Setup and cleared by OnDestroy; the static entry points and LanguageItem test it first
// and do nothing without a live screen.
GameSettings* GameSettings::gameSettings = nullptr;
// The page now open. OnClickBack decides by it, so each method that opens a page must set it.
Setting GameSettings::SettingsArea = Setting::Main;
// Holds only until Setup reads the saved side and calls the matching handler.
Control GameSettings::GameControl = Control::Right;
brevix::Action* GameSettings::rateCallback = nullptr;

namespace gamesettings_detail
{
using brevix::String;
using OrmelEngine::SystemLanguage;
using OrmelEngine::Vector3;
using Tween::LeanTween;

// Makes the script string for a literal. Interning gives one shared string per text, so repeated
// calls with the same key do not pile up new ones.
String* Text(const char16_t* text)
{
    return brevix::Intern(text);
}

// The key of a language's own name in the strings file.
const char16_t* OwnNameKey(SystemLanguage language)
{
    switch (language)
    {
    // The keys must match the strings file and are not all two-letter ISO codes: Chinese is "ch"
    // and German is "ger".
    case SystemLanguage::Arabic: return u"ar";
    case SystemLanguage::Chinese: return u"ch";
    case SystemLanguage::English: return u"en";
    case SystemLanguage::French: return u"fr";
    case SystemLanguage::German: return u"ger";
    case SystemLanguage::Italian: return u"it";
    case SystemLanguage::Japanese: return u"ja";
    case SystemLanguage::Korean: return u"ko";
    case SystemLanguage::Portuguese: return u"pt";
    case SystemLanguage::Russian: return u"ru";
    case SystemLanguage::Spanish: return u"es";
    case SystemLanguage::Turkish: return u"tr";
    // A language without a key gives null, and LocalizedLanguage then writes the plain name from
    // LanguageName instead.
    default: return nullptr;
    }
}

// The language the page names: the one in use, or English (whose strings the game falls back to)
// when the device names no language at all; another language keeps its own name.
SystemLanguage ShownLanguage()
{
    const SystemLanguage language = LocalizationManager::get_UseLanguage();
    return language == SystemLanguage::Unknown ? SystemLanguage::English : language;
}

// Takes the name from the enum's own description, so a device that names no language gives
// "English". Setup compares this text with the names of the language list's items, so those items
// must be named exactly like the enum values.
String* LanguageName()
{
    return brevix::detail::EnumValueText(brevix::ClassOf<SystemLanguage>(), static_cast<int64_t>(ShownLanguage()));
}

// The entry's font on the label when the font store has it.
void FontOf(LocationText* entry, UILabel* label)
{
    // An entry without a font, or with one the store lacks, leaves the label's present font in
    // place.
    if (brevix::Strings::IsNullOrEmpty(entry->font))
        return;
    if (OrmelEngine::Font* font = FontStore::GetFont(entry->font))
        label->set_trueTypeFont(font);
}

// Moves only the local x, over kSwitchSeconds. The target is an absolute position, so repeating a
// call does not push the lever further.
void Slide(OrmelEngine::Transform* lever, float x)
{
    LeanTween::moveLocalX(brevix::NotNull(lever)->get_gameObject(), x, GameSettings::kSwitchSeconds);
}

// Switches the button's whole object on or off, unlike set_isEnabled, which leaves the object in
// place.
void ShowObject(UIButton* button, bool state)
{
    VEXATools::SetActive(brevix::NotNull(button)->get_gameObject(), state);
}

// The loading scene belongs to the race, which stands on the front end, so its entry is reached
// by name as every script reaches a method it does not link.
void ShowLoadingScene(String* level, String* language)
{
    brevix::Class* loading = brevix::FindClass("", "LoadCircuit");
    // Without the race's class there is nothing to call, so the miss is logged and the current
    // scene stays.
    if (loading == nullptr)
    {
        OrmelEngine::Debug::LogError(Text(u"The loading scene \"LoadCircuit\" is not part of this game"));
        return;
    }
    // Binds the static "Show" that takes two arguments, hence the null target and the 2; a change
    // to that method's name or parameters has to be matched here, as the compiler cannot check it.
    Handler<brevix::ActionOf2<String*, String*>>(loading, nullptr, "Show", 2)->Invoke(level, language);
}
// The promotions' Game Center moment, then the view for a signed-in player.
void OpenGameCenter(GameCenterViewControllerState view, const char16_t* notSignedIn)
{
    // Sent before the sign-in test, so the request goes out for players who are not signed in too.
    Playhaven::sendContentRequest(Text(u"game_gamecenter"), false, true, nullptr);
    if (UserInfo::get_IsAutenticated())
        GameCenterBinding::showGameCenterViewController(view);
    else
        OrmelEngine::Debug::Log(Text(notSignedIn));
}
} // namespace gamesettings_detail

namespace gsd = gamesettings_detail;

// ---- SettingsTitle ------------------------------------------------------------------------------

void SettingsTitle::Setup()
{
    h = GetComponent<ShowAndHide>();
    brevix::NotNull(h)->HideImd();
}

// Chooses icon and key together by page, then fills the label and slides the bar in. Calling it
// while the bar already shows another page just changes the heading, as OnClickBack does when it
// goes from the credits to the game settings.
void SettingsTitle::Show(Setting page)
{
    const char16_t* key = u"";
    OrmelEngine::Sprite* icon = nullptr;
    switch (page)
    {
    case Setting::Helps: icon = sprtHelp, key = u"help"; break;
    case Setting::Credits: icon = sprtCredits, key = u"setCred"; break;
    case Setting::GameSettings: icon = sprtSettings, key = u"settings"; break;
    default: break;
    }
    // A page without a case above has no icon of its own, so the former icon stays.
    if (key[0] != 0)
        brevix::NotNull(iconTitle)->set_sprite2D(icon);
    brevix::String* name = gsd::Text(key);
    if (LocationText* entry = LocalizationManager::GetText(name))
    {
        // The null check on txTitle happens here, which is why the next line uses it directly.
        gsd::FontOf(entry, brevix::NotNull(txTitle));
        txTitle->set_text(entry->text);
    }
    else
        brevix::NotNull(txTitle)->set_text(name);
    brevix::NotNull(h)->Show();
}

// Needs h, which SettingsTitle::Setup fetches; the same holds for Show.
void SettingsTitle::Hide()
{
    brevix::NotNull(h)->Hide();
}

// ---- GameSettings -------------------------------------------------------------------------------

int32_t GameSettings::get_MaxAge()
{
    return CryptoPlayerPrefs::GetInt(gsd::Text(u"MaxAge"), 13);
}

void GameSettings::set_MaxAge(int32_t value)
{
    CryptoPlayerPrefs::SetInt(gsd::Text(u"MaxAge"), value);
}

// Prepares the screen once, before the first Show. The order matters: positions are read before
// any handler slides something, and the toggles get their values before the handlers read them.
// The object is turned off last, when everything is in place.
void GameSettings::Setup()
{
    gameSettings = this;
    brevix::NotNull(title)->Setup();
    // The levers' places in the scene are their "on" places, read before OnMusicChange and
    // OnSoundChange below can move them.
    oMusicPos = brevix::NotNull(leverMusic)->get_localPosition();
    oSoundPos = brevix::NotNull(leverSounds)->get_localPosition();
    for (UIPopUp* page : {wSettings, wHelp, wGameSettings, wCredits})
        brevix::NotNull(page)->Setup(0.35f);
    // The toggles take the state of the stored volumes first; the two handlers called next read
    // the toggles to place the levers.
    brevix::NotNull(tglSound)->set_value(SwitchShowsOn(SwitchedVolume::Sound, SwitchReading::FullOnly));
    brevix::NotNull(tglMusic)->set_value(SwitchShowsOn(SwitchedVolume::Music, SwitchReading::FullOnly));
    OnMusicChange();
    OnSoundChange();
    // The marker's place in the scene stands for Left; Right is kControlTravel further along x.
    oControlPos = brevix::NotNull(controlMarker)->get_localPosition();
    brevix::String* side = CryptoPlayerPrefs::GetString(gsd::Text(u"GameControl"), SavedKeys::DefaultText(u"GameControl"));
    // Just the exact text "Right" chooses the right side; whatever else was saved ends as Left.
    // The handler called also writes the side back, so the saved value is one of the two
    // afterwards.
    if (brevix::Strings::Equals(side, gsd::Text(u"Right")))
        OnControlChangeRight();
    else
        OnControlChangeLeft();
    brevix::NotNull(txUserAge)->set_text(brevix::NewStringUtf8(std::to_string(UserInfo::get_Age())));
    LocalizedLanguage();
    brevix::String* current = gsd::LanguageName();
    OrmelEngine::Transform* list = brevix::NotNull(grdLanguages);
    // Looks for the item named like the language in use and marks it as if it had been tapped.
    // When no item has that name, the marker stays where it is and currentLanguage is not set
    // here.
    for (int32_t i = 0; i < list->get_childCount(); ++i)
    {
        OrmelEngine::Transform* item = list->GetChild(i);
        if (brevix::Strings::Equals(item->get_name(), current))
        {
            OnLanguageChanged(item);
            break;
        }
    }
    // A world position, unlike the local ones above, because LeanLoop puts the list back with
    // set_position. It is read before the first scroll moves the list.
    oCreditsPos = brevix::NotNull(grdCredits)->get_position();
    gsd::ShowObject(btnRateGame, true);
    gsd::ShowObject(btnMoreGames, true);
    // OnShow turns the object on again, and UnableInvoke turns it off after closing.
    VEXATools::SetActive(get_gameObject(), false);
}

// Writes the language's own name from the strings file, in the entry's font. It falls back to
// LanguageName both for a language without a key and for a key without an entry.
void GameSettings::LocalizedLanguage()
{
    const OrmelEngine::SystemLanguage language = gsd::ShownLanguage();
    const char16_t* key = gsd::OwnNameKey(language);
    LocationText* entry = key != nullptr ? LocalizationManager::GetText(gsd::Text(key)) : nullptr;
    UILabel* label = brevix::NotNull(txUserLanguage);
    if (entry == nullptr)
    {
        label->set_text(gsd::LanguageName());
        return;
    }
    gsd::FontOf(entry, label);
    // The last argument is true for Arabic alone, so that text takes its own path through
    // StringBreaker.
    label->set_text(
        StringHelper::StringBreaker(entry->text, 0, language == OrmelEngine::SystemLanguage::Arabic));
}

void GameSettings::Show()
{
    if (OrmelEngine::Object::op_Implicit(gameSettings))
        gameSettings->OnShow();
}

// Opens the main page and remembers the zone the player came from, so that OnClickBack can restore
// it.
void GameSettings::OnShow()
{
    // A second call while the screen is open would store Zone::Settings in provZone, and closing
    // would then lead back to the settings zone instead of the former one.
    if (UIManager::UIZone == Zone::Settings)
        return;
    provZone = UIManager::UIZone;
    UIManager::UIZone = Zone::Settings;
    SettingsArea = Setting::Main;
    // The button stays disabled until UnableInvoke, so it cannot open the screen again while it is
    // open or still closing.
    brevix::NotNull(btnSettings)->set_isEnabled(false);
    VEXATools::SetActive(get_gameObject(), true);
    brevix::NotNull(wSettings)->Show(0.0f);
    brevix::NotNull(btnSettingsBack)->Show();
    // Comes after UIZone is set, since the new zone is what it passes on.
    AnimationsManager::Change(UIManager::UIZone);
}

// Goes one level up from the page in SettingsArea. From the main page it closes the screen; from
// help or the game settings it returns to the main page; from the credits it returns to the page
// they were opened from.
void GameSettings::OnClickBack()
{
    switch (SettingsArea)
    {
    case Setting::Main:
        UIManager::UIZone = provZone;
        wSettings->Hide();
        // Closing has two steps: the page starts to hide now, and the object is turned off after
        // the page's own time. Any earlier pending call is cancelled first, so only one remains.
        CancelInvoke(gsd::Text(u"UnableInvoke"));
        Invoke(gsd::Text(u"UnableInvoke"), wSettings->time);
        brevix::NotNull(btnSettingsBack)->Hide();
        AnimationsManager::Change(UIManager::UIZone);
        break;
    case Setting::Helps:
    case Setting::GameSettings:
        // The page to hide is picked by SettingsArea, so this must come before the next line
        // resets it.
        brevix::NotNull(SettingsArea == Setting::Helps ? wHelp : wGameSettings)->Hide();
        SettingsArea = Setting::Main;
        wSettings->Show(0.0f);
        title->Hide();
        break;
    case Setting::Credits:
    {
        // provSetting was saved by OnClickCredits. Opened from the game settings, the credits give
        // SettingsArea = GameSettings and keep the title bar with that heading, and a second Back
        // then reaches Main. Opened from the main page, they give Main and hide the bar.
        const bool fromGameSettings = provSetting == Setting::GameSettings;
        SettingsArea = fromGameSettings ? Setting::GameSettings : Setting::Main;
        if (fromGameSettings)
            title->Show(Setting::GameSettings);
        else
            title->Hide();
        // Paused, not cancelled, so that OnClickCredits finds the scroll and resumes it where it
        // stopped.
        gsd::LeanTween::pause(brevix::NotNull(grdCredits)->get_gameObject());
        wCredits->Hide();
        brevix::NotNull(fromGameSettings ? wGameSettings : wSettings)->Show(0.0f);
        break;
    }
    case Setting::Language:
        break;
    }
}

// The second step of closing, called by name through Invoke. Turning the object off at once in
// OnClickBack would cut short the page's hiding.
void GameSettings::UnableInvoke()
{
    brevix::NotNull(btnSettings)->set_isEnabled(true);
    VEXATools::SetActive(get_gameObject(), false);
}

void GameSettings::OnClickHelp()
{
    SettingsArea = Setting::Helps;
    brevix::NotNull(title)->Show(Setting::Helps);
    wSettings->Hide();
    brevix::NotNull(wHelp)->Show(0.0f);
}

void GameSettings::OnClickSettingsGame()
{
    SettingsArea = Setting::GameSettings;
    brevix::NotNull(title)->Show(Setting::GameSettings);
    wSettings->Hide();
    brevix::NotNull(wGameSettings)->Show(0.0f);
}

// Can be reached from the main page or from the game settings, so both are hidden without asking
// which one is open.
void GameSettings::OnClickCredits()
{
    wSettings->Hide();
    wGameSettings->Hide();
    brevix::NotNull(wCredits)->Show(0.0f);
    // Must be stored before SettingsArea becomes Credits below, or the way back would be lost.
    provSetting = SettingsArea;
    OrmelEngine::GameObject* credits = brevix::NotNull(grdCredits)->get_gameObject();
    // A scroll left by an earlier visit goes on from its place; otherwise a new one starts from
    // the top.
    if (gsd::LeanTween::isTweening(credits))
        gsd::LeanTween::resume(credits);
    else
        LeanLoop();
    SettingsArea = Setting::Credits;
    brevix::NotNull(title)->Show(Setting::Credits);
}

// One pass of the scroll: back to the start position, then up to kCreditsEndY in kCreditsSeconds.
// On completion it calls itself again, so the scroll repeats until OnClickBack pauses it. The
// handler finds the method by the name "LeanLoop" in the class description.
void GameSettings::LeanLoop()
{
    brevix::NotNull(grdCredits)->set_position(oCreditsPos);
    gsd::LeanTween::moveY(grdCredits->get_gameObject(), kCreditsEndY, kCreditsSeconds)
        ->setOnComplete(Handler<brevix::Action>(StaticClass(), this, "LeanLoop", 0));
}

// Stores the toggle's state and slides the lever to match. With oMusicPos.x at 50, on puts the
// lever at 50 and off at 50 - 110 = -60.
void GameSettings::OnMusicChange()
{
    const bool on = brevix::NotNull(tglMusic)->get_value();
    StoreSwitch(SwitchedVolume::Music, on);
    gsd::Slide(leverMusic, on ? oMusicPos.x : oMusicPos.x - kLeverTravel);
}

// Works as OnMusicChange does, with the sound's own toggle, lever and start position.
void GameSettings::OnSoundChange()
{
    const bool on = brevix::NotNull(tglSound)->get_value();
    StoreSwitch(SwitchedVolume::Sound, on);
    gsd::Slide(leverSounds, on ? oSoundPos.x : oSoundPos.x - kLeverTravel);
}

// Sets the side for the race, moves the marker and saves the choice. The target is counted from
// oControlPos, so a second tap changes nothing: from a start x of -100 the marker goes to -100 +
// 215 = 115 each time.
void GameSettings::OnControlChangeRight()
{
    GameControl = Control::Right;
    gsd::Slide(controlMarker, oControlPos.x + kControlTravel);
    CryptoPlayerPrefs::SetString(gsd::Text(u"GameControl"), gsd::Text(u"Right"));
}

void GameSettings::OnControlChangeLeft()
{
    GameControl = Control::Left;
    gsd::Slide(controlMarker, oControlPos.x);
    CryptoPlayerPrefs::SetString(gsd::Text(u"GameControl"), gsd::Text(u"Left"));
}

// Leaves SettingsArea alone, so Back still acts on the page beneath the pop-up.
void GameSettings::OnClickChangeLanguage()
{
    brevix::NotNull(popUpLanguage)->Show(0.0f);
}

// Marks an item and remembers it; the language itself changes only in ChangeLanguage. Called by a
// tap on an item and by Setup for the language in use.
void GameSettings::OnLanguageChanged(OrmelEngine::Transform* item)
{
    SimpleTouch* touch = Mouse::get_GetTouch();
    // A drag of exactly 20 still counts as a tap, 20.5 does not. Without a touch the choice is
    // taken.
    if (touch != nullptr && touch->distPosMag > kLanguageDragLimit)
        return;
    OrmelEngine::Transform* marker = brevix::NotNull(languageMarker);
    // Read before the marker gets its new parent, so its own x and z can be put back. With y at 0
    // it sits level with the item: (-40, 12, 0) becomes (-40, 0, 0).
    oLangMarkerPos = marker->get_localPosition();
    marker->set_parent(brevix::NotNull(item));
    marker->set_localPosition(OrmelEngine::Vector3{oLangMarkerPos.x, 0.0f, oLangMarkerPos.z});
    currentLanguage = item;
}

// Applies the marked item, whose object name serves as the language name. Needs a currentLanguage,
// set by OnLanguageChanged.
void GameSettings::ChangeLanguage()
{
    brevix::String* language = brevix::NotNull(currentLanguage)->get_name();
    brevix::NotNull(txUserLanguage)->set_text(language);
    // UIZone is static and outlives the scene, so it is put back to Main before the scene is
    // loaded again.
    UIManager::UIZone = Zone::Main;
    gsd::ShowLoadingScene(OrmelEngine::Application::get_loadedLevelName(), language);
}

// Writes the plain enum name, not the language's own name that LocalizedLanguage shows.
void GameSettings::UpdateLanguage()
{
    if (OrmelEngine::Object::op_Implicit(gameSettings))
        brevix::NotNull(gameSettings->txUserLanguage)->set_text(gsd::LanguageName());
}

// Refreshes the age label and both buttons, then records that the age was validated. Without a
// live screen it returns early, and "AgeValidated" is not written either.
void GameSettings::UpdateAge()
{
    GameSettings* self = gameSettings;
    if (!OrmelEngine::Object::op_Implicit(self))
        return;
    brevix::NotNull(self->txUserAge)->set_text(brevix::NewStringUtf8(std::to_string(UserInfo::get_Age())));
    gsd::ShowObject(self->btnMoreGames, true);
    gsd::ShowObject(self->btnRateGame, true);
    CryptoPlayerPrefs::SetInt(gsd::Text(u"AgeValidated"), 1);
}

void GameSettings::OnClickRate()
{
    // OpenStorePage is static, so the handler has no target and one instance can serve later
    // screens too.
    if (rateCallback == nullptr)
        rateCallback = Handler<brevix::Action>(StaticClass(), nullptr, "OpenStorePage", 0);
    UIParentalControl::Show(gsd::Text(u""), rateCallback);
}

void GameSettings::OpenStorePage()
{
    brevix::String* page = FrontEndSettings::StorePage();
    // An empty page address is logged and nothing is opened.
    if (brevix::Strings::IsNullOrEmpty(page))
    {
        OrmelEngine::Debug::LogWarning(gsd::Text(u"No store page is configured"));
        return;
    }
    OrmelEngine::Application::OpenURL(page);
}

void GameSettings::OnClickLeaderboards()
{
    gsd::OpenGameCenter(GameCenterViewControllerState::Leaderboards, u"Leaderboards: You are not logged in GC");
}

void GameSettings::OnClickAchievements()
{
    gsd::OpenGameCenter(GameCenterViewControllerState::Achievements, u"Achievements: You are not logged in GC");
}

void GameSettings::OnClickMore()
{
    OrmelEngine::Debug::Log(gsd::Text(u"More clicked"));
}

void GameSettings::OnClickChangeAge()
{
    UIManager* manager = UIManager::uiManager;
    if (OrmelEngine::Object::op_Implicit(manager) && OrmelEngine::Object::op_Implicit(manager->popUpAge))
        manager->popUpAge->Show(0.0f);
}

void GameSettings::OnDestroy()
{
    // Clears the static only if it still points here; when a newer screen has run its Setup in the
    // meantime, that one stays reachable.
    if (gameSettings == this)
        gameSettings = nullptr;
}

// Passes the item's own transform, whose name ChangeLanguage later uses as the language.
void LanguageItem::OnClick()
{
    if (OrmelEngine::Object::op_Implicit(GameSettings::gameSettings))
        GameSettings::gameSettings->OnLanguageChanged(get_transform());
}

// ---- Descriptions -------------------------------------------------------------------------------

BREVIX_DEFINE_CLASS(SettingsTitle, OrmelEngine::BrevixBehaviour, kGameImage, "", "SettingsTitle", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = SettingsTitle;
    // Not marked as stored, because Setup fetches it from the same object.
    d.AddField("h", &Self::h, kFieldPrivate);
    StoredField(d.AddField("iconTitle", &Self::iconTitle));
    StoredField(d.AddField("txTitle", &Self::txTitle));
    StoredField(d.AddField("sprtSettings", &Self::sprtSettings));
    StoredField(d.AddField("sprtHelp", &Self::sprtHelp));
    StoredField(d.AddField("sprtCredits", &Self::sprtCredits));
    d.AddMethod<&Self::Setup>("Setup");
    d.AddMethod<&Self::Show>("Show", kMethodPublic, {"page"});
    d.AddMethod<&Self::Hide>("Hide");
}

// Describes the class to the script runtime. The name strings are used for lookups: Invoke asks
// for "UnableInvoke", and the handlers ask for "LeanLoop" and "OpenStorePage", so a renamed method
// needs its string changed in both places.
BREVIX_DEFINE_CLASS(GameSettings, OrmelEngine::BrevixBehaviour, kGameImage, "", "GameSettings", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = GameSettings;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddStaticField("gameSettings", &Self::gameSettings);
    d.AddStaticField("SettingsArea", &Self::SettingsArea);
    d.AddStaticField("GameControl", &Self::GameControl);
    d.AddStaticField("rateCallback", &Self::rateCallback, kFieldPrivate);
    StoredField(d.AddField("popUpLanguage", &Self::popUpLanguage));
    StoredField(d.AddField("wSettings", &Self::wSettings));
    StoredField(d.AddField("wHelp", &Self::wHelp));
    StoredField(d.AddField("wGameSettings", &Self::wGameSettings));
    StoredField(d.AddField("wCredits", &Self::wCredits));
    StoredField(d.AddField("btnSettingsBack", &Self::btnSettingsBack));
    StoredField(d.AddField("title", &Self::title));
    StoredField(d.AddField("tglSound", &Self::tglSound));
    StoredField(d.AddField("tglMusic", &Self::tglMusic));
    StoredField(d.AddField("btnRateGame", &Self::btnRateGame));
    StoredField(d.AddField("btnMoreGames", &Self::btnMoreGames));
    StoredField(d.AddField("btnSettings", &Self::btnSettings));
    StoredField(d.AddField("txUserAge", &Self::txUserAge));
    StoredField(d.AddField("txUserLanguage", &Self::txUserLanguage));
    StoredField(d.AddField("controlMarker", &Self::controlMarker));
    StoredField(d.AddField("languageMarker", &Self::languageMarker));
    StoredField(d.AddField("leverMusic", &Self::leverMusic));
    StoredField(d.AddField("leverSounds", &Self::leverSounds));
    StoredField(d.AddField("grdCredits", &Self::grdCredits));
    StoredField(d.AddField("grdLanguages", &Self::grdLanguages));
    // From here on the fields are run-time state, filled by Setup, OnShow, OnClickCredits and
    // OnLanguageChanged, and so not marked as stored.
    d.AddField("currentLanguage", &Self::currentLanguage, kFieldPrivate);
    d.AddField("oSoundPos", &Self::oSoundPos, kFieldPrivate);
    d.AddField("oMusicPos", &Self::oMusicPos, kFieldPrivate);
    d.AddField("oControlPos", &Self::oControlPos, kFieldPrivate);
    d.AddField("oLangMarkerPos", &Self::oLangMarkerPos, kFieldPrivate);
    d.AddField("oCreditsPos", &Self::oCreditsPos, kFieldPrivate);
    d.AddField("provZone", &Self::provZone, kFieldPrivate);
    d.AddField("provSetting", &Self::provSetting, kFieldPrivate);
    d.AddMethod<&Self::get_MaxAge>("get_MaxAge", kProperty);
    d.AddMethod<&Self::set_MaxAge>("set_MaxAge", kProperty, {"value"});
    d.AddMethod<&Self::Setup>("Setup");
    d.AddMethod<&Self::Show>("Show");
    d.AddMethod<&Self::OnShow>("OnShow", kMethodPrivate);
    d.AddMethod<&Self::UpdateAge>("UpdateAge");
    d.AddMethod<&Self::UpdateLanguage>("UpdateLanguage");
    d.AddMethod<&Self::LocalizedLanguage>("LocalizedLanguage", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::OnMusicChange>("OnMusicChange");
    d.AddMethod<&Self::OnSoundChange>("OnSoundChange");
    d.AddMethod<&Self::OnControlChangeRight>("OnControlChangeRight");
    d.AddMethod<&Self::OnControlChangeLeft>("OnControlChangeLeft");
    d.AddMethod<&Self::OnLanguageChanged>("OnLanguageChanged", kMethodPublic, {"item"});
    d.AddMethod<&Self::OnClickBack>("OnClickBack");
    d.AddMethod<&Self::UnableInvoke>("UnableInvoke", kMethodPrivate);
    d.AddMethod<&Self::OnClickHelp>("OnClickHelp");
    d.AddMethod<&Self::OnClickSettingsGame>("OnClickSettingsGame");
    d.AddMethod<&Self::OnClickCredits>("OnClickCredits");
    d.AddMethod<&Self::LeanLoop>("LeanLoop", kMethodPrivate);
    d.AddMethod<&Self::OnClickRate>("OnClickRate");
    d.AddMethod<&Self::OpenStorePage>("OpenStorePage", kMethodPrivate);
    d.AddMethod<&Self::OnClickLeaderboards>("OnClickLeaderboards");
    d.AddMethod<&Self::OnClickAchievements>("OnClickAchievements");
    d.AddMethod<&Self::OnClickMore>("OnClickMore");
    d.AddMethod<&Self::OnClickChangeAge>("OnClickChangeAge");
    d.AddMethod<&Self::OnClickChangeLanguage>("OnClickChangeLanguage");
    d.AddMethod<&Self::ChangeLanguage>("ChangeLanguage");
}

BREVIX_DEFINE_CLASS(LanguageItem, OrmelEngine::BrevixBehaviour, kGameImage, "", "LanguageItem", brevix::kTypePublic)
{
    d.AddMethod<&LanguageItem::OnClick>("OnClick", brevix::kMethodPrivate);
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::Setting, Game::kGameImage, "", "Setting")
{
    BREVIX_ENUM_VALUE(Game::Setting, Main);
    BREVIX_ENUM_VALUE(Game::Setting, Helps);
    BREVIX_ENUM_VALUE(Game::Setting, GameSettings);
    BREVIX_ENUM_VALUE(Game::Setting, Credits);
    BREVIX_ENUM_VALUE(Game::Setting, Language);
}

// The saved "GameControl" text comes from literals in the two control handlers, not from these
// names, though the spelling is the same.
BREVIX_DEFINE_ENUM(Game::Control, Game::kGameImage, "", "Control")
{
    BREVIX_ENUM_VALUE(Game::Control, Left);
    BREVIX_ENUM_VALUE(Game::Control, Right);
}
