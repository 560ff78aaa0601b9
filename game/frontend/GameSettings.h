#pragma once
// The main UI's settings screen: a pop-up page with the music and sound switches, the side of
// the steering control in races, the player's age and the game's language, and the help, game
// settings and credits pages, rating the game (behind the parental gate), Game Center's
// leaderboards and achievements and more games. The control side is kept in the static
// GameControl and saved as "GameControl"; the volumes are set through their owners; a new
// language reloads the current scene through the loading scene with the language's name.
// SettingsTitle is the sub-pages' title bar.
#include <cstdint>

#include "game/frontend/UIManager.h"
#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct Sprite;
}

namespace Game
{
struct ShowAndHide;
struct UI2DSprite;
struct UIButton;
struct UILabel;
struct UIPopUp;
struct UIToggle;

enum class Setting : int32_t
{
    Main = 0,
    Helps = 1,
    GameSettings = 2,
    Credits = 3,
    Language = 4
};

enum class Control : int32_t
{
    Left = 0,
    Right = 1
};

struct SettingsTitle : OrmelEngine::BrevixBehaviour
{
    ShowAndHide* h;
    UI2DSprite* iconTitle;
    UILabel* txTitle;
    OrmelEngine::Sprite* sprtSettings;
    OrmelEngine::Sprite* sprtHelp;
    OrmelEngine::Sprite* sprtCredits;

    // Hides the bar at once.
    void Setup();
    // The page's icon and localised heading (the key itself when the entry is missing).
    void Show(Setting page);
    void Hide();
    BREVIX_CLASS(SettingsTitle)
};

struct GameSettings : OrmelEngine::BrevixBehaviour
{
    // The levers' and the control marker's slide, and the switches' travel.
    static constexpr float kSwitchSeconds = 0.15f;
    static constexpr float kLeverTravel = 110.0f;
    static constexpr float kControlTravel = 215.0f;
    // The credits scroll to this y over this time, then again from the start.
    static constexpr float kCreditsEndY = 14.0f;
    static constexpr float kCreditsSeconds = 30.0f;
    // A tap on a language after a drag of the list longer than this is not a choice.
    static constexpr float kLanguageDragLimit = 20.0f;

    static GameSettings* gameSettings;
    static Setting SettingsArea;
    // The steering side the race places its control on; Right from start-up.
    static Control GameControl;
    // The rate button's action, made once.
    static brevix::Action* rateCallback;

    UIPopUp* popUpLanguage;
    UIPopUp* wSettings;
    UIPopUp* wHelp;
    UIPopUp* wGameSettings;
    UIPopUp* wCredits;
    ShowAndHide* btnSettingsBack;
    SettingsTitle* title;
    UIToggle* tglSound;
    UIToggle* tglMusic;
    UIButton* btnRateGame;
    UIButton* btnMoreGames;
    UIButton* btnSettings;
    UILabel* txUserAge;
    UILabel* txUserLanguage;
    OrmelEngine::Transform* controlMarker;
    OrmelEngine::Transform* languageMarker;
    OrmelEngine::Transform* leverMusic;
    OrmelEngine::Transform* leverSounds;
    OrmelEngine::Transform* grdCredits;
    OrmelEngine::Transform* grdLanguages;
    OrmelEngine::Transform* currentLanguage;
    OrmelEngine::Vector3 oSoundPos;
    OrmelEngine::Vector3 oMusicPos;
    OrmelEngine::Vector3 oControlPos;
    OrmelEngine::Vector3 oLangMarkerPos;
    OrmelEngine::Vector3 oCreditsPos;
    Zone provZone;
    Setting provSetting;

    // The saved "MaxAge", 13 when absent.
    static int32_t get_MaxAge();
    static void set_MaxAge(int32_t value);

    void Setup();
    static void Show();
    void OnShow();
    static void UpdateAge();
    static void UpdateLanguage();
    void LocalizedLanguage();
    void OnDestroy();

    void OnMusicChange();
    void OnSoundChange();
    void OnControlChangeRight();
    void OnControlChangeLeft();
    void OnLanguageChanged(OrmelEngine::Transform* item);
    void OnClickBack();
    void UnableInvoke();
    void OnClickHelp();
    void OnClickSettingsGame();
    void OnClickCredits();
    void LeanLoop();
    void OnClickRate();
    // The rate button's action once the gate is passed: the game's page in the store.
    static void OpenStorePage();
    void OnClickLeaderboards();
    void OnClickAchievements();
    void OnClickMore();
    // Opens the main UI's age pop-up; nothing outside the main UI scene.
    void OnClickChangeAge();
    void OnClickChangeLanguage();
    void ChangeLanguage();
    BREVIX_CLASS(GameSettings)
};

// An item of the settings' language list: a tap on it (the kit's click) chooses its language on
// the live settings screen, which marks it (`OnLanguageChanged` with the item's transform).
struct LanguageItem : OrmelEngine::BrevixBehaviour
{
    void OnClick();
    BREVIX_CLASS(LanguageItem)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::Setting)
BREVIX_ENUM_DECL(Game::Control)
