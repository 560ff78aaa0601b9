#pragma once
// The front end's pop-ups and banners. The main UI scene, drawn with the UI kit, has a panel
// that scales in with a punch and closes by itself (UIPopUp), a pop-up of messages by code on
// it (UIMessagePopUp) and a sliding reward banner (UIHiding); the 3D hub has the same three in
// text meshes and renderers (PopUp, PopUpBasic, HidePopUp). Each registers its static instance
// in its set-up, which the scene's manager calls at start; the static entry points do nothing
// while none is registered. Message texts come from the localisation by key, with a fixed
// English text when the key is missing, and take the font their entry names when the font
// store has it.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct Font;
struct Renderer;
struct Sprite;
struct SpriteRenderer;
struct TextMesh;
} // namespace OrmelEngine

namespace Game
{
struct BasicButton;
struct ShowAndHide;
struct ShowAndHideAnim;
struct UI2DSprite;
struct UILabel;

// The panel of the main UI that scales in with a punch.
struct UIPopUp : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Transform* Center;
    bool reset;
    float time;
    float punchAmount;
    float punchTime;
    float delay;
    OrmelEngine::Vector3 oScale;

    void ctor();
    void Setup(float Delay);
    // Opens the panel; above 0, it closes hideTime seconds after the last Show.
    void Show(float hideTime);
    void Hide();
    void Die();
    void OnScaledIn();
    BREVIX_CLASS(UIPopUp)
};

struct UIMessagePopUp : OrmelEngine::BrevixBehaviour
{
    enum class PredefMessage : int32_t
    {
        Congratulations = 0,
        NoMoney = 1,
        NoDiamonds = 2,
        NoInternet = 4
    };
    static constexpr float kShownSeconds = 1.5f;

    static UIMessagePopUp* basicMessages;
    OrmelEngine::Sprite* iconCheck;
    OrmelEngine::Sprite* iconNoMoney;
    OrmelEngine::Sprite* iconNoDiamonds;
    OrmelEngine::Sprite* iconNoInternet;
    UI2DSprite* iconMessage;
    UILabel* textMessage;
    UIPopUp* popUp;

    void Setup();
    static void Show(PredefMessage message);
    void SetIcon(OrmelEngine::Sprite* icon);
    BREVIX_CLASS(UIMessagePopUp)
};

struct UIHiding : OrmelEngine::BrevixBehaviour
{
    enum class Type : int32_t
    {
        Spell = 0,
        Diamonds = 1,
        Coins = 2,
        FinishTournament = 3
    };
    static constexpr float kShownSeconds = 3.0f;

    static UIHiding* HPU;
    UILabel* tx;
    UI2DSprite* spell;
    UI2DSprite* diamonds;
    UI2DSprite* cup;
    UI2DSprite* coins;
    ShowAndHide* h;
    bool UpdateText;
    brevix::String* textToUpdate;

    void ctor();
    void Setup();
    static void Show(brevix::String* text, Type tp);
    void Update();
    void Hide();
    void NoUpdateText();
    BREVIX_CLASS(UIHiding)
};

// The hub's panel that scales in over a darkening background.
struct PopUp : OrmelEngine::BrevixBehaviour
{
    static constexpr float kSeconds = 0.25f;
    BasicButton* btnClose;
    OrmelEngine::GameObject* center;
    OrmelEngine::GameObject* bg;
    OrmelEngine::Vector3 scale;

    // The panel's width follows the screen's aspect (2:3 landscape, 3:4 portrait are 1).
    static float AspectFactor(int32_t width, int32_t height);
    void Setup();
    void Show();
    void Hide();
    void OnHidden();
    BREVIX_CLASS(PopUp)
};

struct PopUpBasic : OrmelEngine::BrevixBehaviour
{
    enum class PredefMessage : int32_t
    {
        Congratulations = 0,
        NoMoney = 1,
        NoDiamonds = 2
    };
    static constexpr int32_t kLineLength = 20;

    OrmelEngine::Renderer* iconNoMoney;
    OrmelEngine::Renderer* iconNoDiamonds;
    OrmelEngine::Renderer* iconOK;
    OrmelEngine::Renderer* shine;
    OrmelEngine::TextMesh* popupMessage;
    OrmelEngine::TextMesh* popupMessageShadow;
    OrmelEngine::TextMesh* buttonOKText;
    OrmelEngine::TextMesh* buttonOKTextShadow;
    OrmelEngine::GameObject* back;
    OrmelEngine::GameObject* popUpAnchor;
    OrmelEngine::Vector3 oScale;
    float a;
    float time;

    void ctor();
    void SetUp();
    void OnEnable();
    void OnDisable();
    void Show(int32_t message);
    void Hide();
    void HideComplete();
    BREVIX_CLASS(PopUpBasic)
};

struct HidePopUp : OrmelEngine::BrevixBehaviour
{
    enum class Type : int32_t
    {
        Lose = 0,
        Spell = 1,
        Energy = 2,
        Diamonds = 3,
        FinishTournament = 4
    };
    static constexpr int32_t kLineLength = 35;
    static constexpr float kShownSeconds = 3.0f;

    static HidePopUp* HPU;
    OrmelEngine::TextMesh* tx;
    OrmelEngine::Renderer* spell;
    OrmelEngine::Renderer* loseCup;
    OrmelEngine::SpriteRenderer* batery;
    OrmelEngine::SpriteRenderer* diamonds;
    OrmelEngine::SpriteRenderer* cup;
    ShowAndHideAnim* h;

    void Setup();
    static void Show(brevix::String* text, Type tp);
    // Does nothing while no banner is registered.
    static void Hide();
    void HideNow();
    BREVIX_CLASS(HidePopUp)
};

// What the pop-ups share: the localised text of a key or the fallback, with the entry's font.
struct PopUpText
{
    brevix::String* text;
    OrmelEngine::Font* font; // null when the entry names none the font store has
    bool localised;
};
PopUpText LocalisedOr(const char16_t* key, const char16_t* fallback);
// The banners' text: an amount between "DiamondsRedeemed1" and "DiamondsRedeemed2", or a key's
// text (the key itself when missing).
PopUpText BannerText(brevix::String* text, bool amount);
// The device's system language is Arabic, Russian or Turkish: 3D texts are drawn smaller.
bool SmallTextLanguage();
} // namespace Game

BREVIX_ENUM_DECL(Game::UIMessagePopUp::PredefMessage)
BREVIX_ENUM_DECL(Game::UIHiding::Type)
BREVIX_ENUM_DECL(Game::PopUpBasic::PredefMessage)
BREVIX_ENUM_DECL(Game::HidePopUp::Type)
