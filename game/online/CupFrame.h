#pragma once
// The hub's cups screen's pieces: a cup's 3D frame (the week's circuit picture, the best series
// time, the price badge, this and last week's ranking lists with their week buttons, the help
// button and the race button that pays a due price and opens the garage), the carousel the five
// frames sit on (SwipeCupControl turns touches into a gliding position, SwipeCup lays the
// frames out by it), the weekly tournament unlock pop-up (BuyTournament) and the cup-end pop-up
// that presents the player's rewards one at a time (CupFinish). The cups screen itself and the
// cup race state are CupsManager (Tournaments.h); the trophies pop-up and the list rows are in
// Trophies.h.
#include <cstdint>

#include "game/online/Tournaments.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/System/TimeSpan.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Matrix4x4.h"
#include "scriptapi/Math/Vector2.h"
#include "scriptapi/Math/Vector3.h"

namespace OrmelEngine
{
struct Collider;
struct Renderer;
struct Sprite;
struct SpriteRenderer;
struct TextMesh;
struct Texture;
} // namespace OrmelEngine

namespace Game
{
struct BasicButton;
struct ScrollBox;

// One reward the server lists for a finished week.
struct CupFinishReward : brevix::Object
{
    // Sent back as "rewardId" to claim it.
    brevix::String* id;
    int32_t serie;
    // The final place that earned it.
    int32_t position;
    BREVIX_CLASS(CupFinishReward)
};

struct CupFrame : OrmelEngine::BrevixBehaviour
{
    // The rows down a list, in local units.
    static constexpr float kRowStep = 0.58f;
    // A list shows at most this many rows of a reply; the rest are not read (a reply may list
    // any number, and each row is a scene object).
    static constexpr int32_t kMaxRows = 100;
    // Set up before this tutorial step was seen, a frame shows its badge this much later.
    static constexpr float kTutorialDelay = 0.75f;
    static constexpr int32_t kTutorialBadge = 5;

    ScrollBox* myRankingList;
    ScrollBox* myLastRanking;
    BasicButton* TrackButton;
    BasicButton* btnCurrentWeek;
    BasicButton* btnLastWeek;
    BasicButton* btnAbout;
    OrmelEngine::Sprite* buttonActive;
    OrmelEngine::Sprite* buttonUnactive;
    OrmelEngine::Renderer* trackSprite;
    OrmelEngine::Collider* frameCollider;
    OrmelEngine::TextMesh* TrackTime;
    // Its parent object is the price badge.
    OrmelEngine::TextMesh* PriceToPlay;
    // The row template, cloned for every row and hidden once the rows are built.
    OrmelEngine::Transform* UserBadge;

    // 1 to 5 for "T0" to "T4"; -1 for any other cup.
    int32_t serieNumber;
    // This week's circuit, 1-based.
    int32_t weekTrack;
    int32_t priceToPlay;
    OrmelEngine::Vector3 currentScale;
    OrmelEngine::Vector3 lastScale;
    // The frame's cup, set by the cups screen before Setup.
    CupData* Data;
    bool paidToPlayCurrent;
    // The row being written.
    brevix::String* userName;
    brevix::String* userPosition;
    float userTime;
    // The rows last read for this week and for last week, best first.
    brevix::List<UserRanking*>* currentRanking;
    brevix::List<UserRanking*>* lastRanking;
    // The cups screen that set the frame up, whose carousel position a race keeps.
    CupsManager* cups;

    void ctor();
    // The week buttons' scales (this week's selected) and the help button.
    void Start();
    // The retro cup's lead of the week, the serie, the best time, the price badge and the three
    // button handlers (each once, however often the frame is set up); the tutorial badge after
    // 0.75 s until its step was seen.
    void Setup();
    // A new week: the cup's best time, price and paid flag go; the retro cup's lead moves on.
    void ResetTournament();
    // The week's circuit ("trace") with its picture, and this week's list. A circuit index
    // outside the cup's circuits keeps the circuit and the picture before.
    void UpdateRankingSuccess(brevix::String* reply);
    // Last week's list; its button becomes pressable.
    void UpdatePreviousWeekSuccess(brevix::String* reply);
    static brevix::String* TimeFormat(brevix::TimeSpan t);
    // TimeFormat of a server's seconds; a time no span can hold (1e40, not a number) reads as
    // none, "--:--:--".
    static brevix::String* TimeText(float seconds);
    void DestroySons(OrmelEngine::Transform* parent);
    // Fills the running race's record from the cup, keeps the carousel's position and opens the
    // garage (the hub's options menu, asked by name).
    void GoToThisTournament();
    void InvokingPro();
    // The race button: a due price is taken once (the frame is then paid), the cup checked first.
    void OnTrack();
    // The week's race is paid: the flag, the saved key and the price badge hidden.
    void MarkPaid();
    void OnCurrentWeek();
    void OnLastWeek();
    // The serie of a cup id: "T0" 1 to "T4" 5, else -1.
    static int32_t SerieOf(brevix::String* id);
    BREVIX_CLASS(CupFrame)

private:
    // The rows of the reply into the list, the template hidden and the limits set; the rows read.
    brevix::List<UserRanking*>* FillList(ScrollBox* list, brevix::String* reply);
    void ShowWeek(bool current);
};

// The cups carousel's touch and glide: a position in items that follows a drag started on
// `mouseColl`, a target item decided at the release, and a critically damped glide on real time.
struct SwipeCupControl : OrmelEngine::BrevixBehaviour
{
    static constexpr float kEdge = 0.12f;
    static constexpr float kTapPixels = 20.0f;
    static constexpr float kSmoothTime = 0.3f;
    static constexpr int32_t kHistory = 5;

    bool clik;
    bool smoothClick;
    // Three copies of the items; the position wraps between iInitValue and iMaxValue.
    bool infinite;
    int32_t iInitValue;
    int32_t iMaxValue;
    // Touch pixels per item, and its inverse.
    float partWidth;
    float partFactor;
    int32_t startValue;
    // The target item.
    int32_t currentValue;
    int32_t maxValue;
    OrmelEngine::Collider* mouseColl;
    OrmelEngine::Matrix4x4 matrix;
    bool touched;
    bool mouseStartArea;
    // The row's position in items.
    float smoothValue;
    float smoothStartPos;
    float smoothDragOffset;
    float lastSmoothValue;
    // The last five positions while dragging, newest first.
    brevix::Array<float>* prevSmoothValue;
    float realtimeStamp;
    float xVelocity;
    float maxSpeed;
    float realSpeed;
    OrmelEngine::Vector3 pos;
    OrmelEngine::Vector2 tPos;
    bool horizontal;
    bool started;
    brevix::Action* onSetupComplete;

    // While set no cups carousel reacts to touches or glides.
    static bool BlockSwipe;

    void ctor();
    void Awake();
    // After SwipeCup.Start set partWidth and maxValue; on "ModuleCups" the target is the cup
    // last raced.
    void Setup();
    void Update();
    static float GetAvgValue(brevix::Array<float>* values);
    static void FillArrayWithValue(brevix::Array<float>* values, float value);
    void resetSmoothValue();
    void add_onSetupComplete(brevix::Action* value);
    void remove_onSetupComplete(brevix::Action* value);
    BREVIX_CLASS(SwipeCupControl)
};

// Lays the children of its object out along `direction` by the control's position.
struct SwipeCup : OrmelEngine::BrevixBehaviour
{
    SwipeCupControl* swipeCtrl;
    brevix::List<OrmelEngine::Transform*>* objs;
    brevix::Array<OrmelEngine::Vector3>* positions;
    float swipeSmoothFactor;
    float swipeSmoothObjects;
    OrmelEngine::Vector3 direction;
    bool started;

    void ctor();
    void Awake();
    void Start();
    void Update();
    OrmelEngine::Transform* get_CurrentObj();
    int32_t get_Current();
    float get_getSmooth();
    brevix::List<OrmelEngine::Transform*>* get_getObjs();
    BREVIX_CLASS(SwipeCup)
};

// The hub's pop-up that unlocks a weekly tournament's next race for diamonds.
struct BuyTournament : OrmelEngine::BrevixBehaviour
{
    static constexpr float kShowSeconds = 0.5f;
    static constexpr float kHideSeconds = 0.25f;
    // After a purchase the pop-up stays this long with its message.
    static constexpr float kPaidSeconds = 1.5f;

    static BuyTournament* inst;

    CupFrame* CurrentCup;
    BasicButton* btnClose;
    BasicButton* btnBuy;
    OrmelEngine::Renderer* imageTournament;
    // The price in diamonds as decimal digits; the purchase reads it.
    OrmelEngine::TextMesh* value;
    OrmelEngine::Transform* center;
    OrmelEngine::Transform* bg;
    OrmelEngine::Vector3 scale;
    int32_t price;
    // This opening has sold its unlock: a further tap while it closes takes nothing.
    bool bought;

    // Registers the instance and fits the body's width to the screen.
    void Setup();
    void OnEnable();
    void OnDisable();
    // Opens on `inst` for the frame (whose price it shows) with the tournament's picture; the
    // cups carousel stops.
    static void Show(CupFrame* frame, OrmelEngine::Texture* picture);
    // Short of diamonds: the message and nothing else. A price that does not read as a number,
    // a frame without its cup or one already paid refuses the purchase (logged) and takes
    // nothing; so does any tap after the one that bought, until the pop-up opens again.
    void BuyNewTournament();
    void Hide();
    void Die();
    BREVIX_CLASS(BuyTournament)
};

// The hub's cup-end pop-up.
struct CupFinish : OrmelEngine::BrevixBehaviour
{
    static constexpr float kSeconds = 0.25f;
    static constexpr int32_t kLineLength = 25;
    // Tries after the first before a claim is given up.
    static constexpr int32_t kRetries = 4;

    static CupFinish* CF;

    brevix::List<CupFinishReward*>* Rewards;
    CupFinishReward* currentReward;
    BasicButton* reclaimButton;
    OrmelEngine::Transform* center;
    OrmelEngine::Transform* bg;
    // Entries 0 to 4: the winners' cups of series 1 to 5; entry 5: every other place.
    brevix::Array<OrmelEngine::Sprite*>* cups;
    OrmelEngine::SpriteRenderer* cupSprite;
    OrmelEngine::TextMesh* wonDescription;
    OrmelEngine::Vector3 scale;
    int32_t indexRewards;
    int32_t tries;

    void ctor();
    // Registers CF, fits the body's width to the screen and wires the claim button.
    void Setup();
    // Presents the rewards from the first, on CF; nothing before a pop-up was set up.
    static void Show(brevix::List<CupFinishReward*>* rewards);
    void OnShow();
    void OnHide();
    void OnClaim();
    void OnHidden();
    void ReportRewardSucces(brevix::String* reply);
    // Tried four times more, then the reward is skipped without credit.
    void ReportRewardFail(brevix::String* error);
    // The claim of the reward shown, asked again by name after the wait a failure brings.
    void ReclaimAgain();
    // The reward text's key: "Won"/"RW" + the show + "WklyTourn" for series 1 to 5, else "".
    static brevix::String* TextKey(int32_t serie, int32_t position);
    // 110 - 10 x place diamonds for places 1 to 10, 10 beyond.
    static int32_t Credit(int32_t position);
    BREVIX_CLASS(CupFinish)
};
} // namespace Game
