#pragma once
// The tournaments and cups: a circuit of a tournament, a tournament with its difficulty range
// and circuits, the record of the cup or tournament race being raced, the cups screen with the
// cup players' saved scores and series times, the tournament mode's catalogue with its stars,
// and the tournament last chosen in the menus.
#include <cstdint>

#include "game/framework/BasicButton.h"
#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/Dictionary.h"
#include "platform/script_runtime/corlib/System/DateTime.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct Font;
struct Material;
struct SpriteRenderer;
struct TextMesh;
struct Texture;
} // namespace OrmelEngine

namespace Game
{
struct CupFrame;
struct CupData;
struct PurchaseAdventure;
struct ShowAndHideAnim;
struct TournamentFrame;
struct UIButton;
enum class CustomState : int32_t;
struct PopUp;
struct RankingTrophies;
struct SliderIndex;
struct SwipeCupControl;
struct WebConnection;
struct CircuitDesc : brevix::Object
{
    // The circuit scene's name.
    brevix::String* name;
    int32_t laps;
    // The race music under "Music/".
    brevix::String* music;
    bool night;
    bool rain;
    // The race's tips show (the guided circuits).
    bool tutorial;

    // 3 laps.
    void ctor();
    BREVIX_CLASS(CircuitDesc)
};

struct TournamentDesc : brevix::Object
{
    // Unique: the name of its carousel object, its unlock key and the prefix of its result keys.
    brevix::String* name;
    // The localisation key of the shown name.
    brevix::String* id;
    // Filled when the catalogue wakes: the localised text, or `name` without an entry.
    brevix::String* localizedName;
    // The tournament's entry in the game service, under which its progress is reported.
    int32_t gameCenterID;
    float difficultyMin;
    float difficultyMax;
    // Stars needed over all tournaments to unlock it by stars.
    int32_t starts;
    brevix::Array<CircuitDesc*>* circuits;

    // Difficulty 0.9 to 1.1.
    void ctor();
    // The first circuit of that name; none without circuits or without a match. Missing
    // entries are passed over.
    CircuitDesc* GetCircuit(brevix::String* circuitName);
    // The font of the localised name and its material; null when the language brings none.
    OrmelEngine::Material* get_textMaterial() { return textMaterial; }
    void set_textMaterial(OrmelEngine::Material* value) { textMaterial = value; }
    OrmelEngine::Font* get_textFont() { return textFont; }
    void set_textFont(OrmelEngine::Font* value) { textFont = value; }

    OrmelEngine::Material* textMaterial;
    OrmelEngine::Font* textFont;
    BREVIX_CLASS(TournamentDesc)
};

// A player's entry in a track's online ranking.
struct UserRanking : brevix::Object
{
    brevix::String* name;
    brevix::String* id;
    // Seconds.
    float time;
    int32_t position;
    BREVIX_CLASS(UserRanking)
};

// The cup or tournament race about to start or running: empty `id` outside one.
struct TrackInfo : brevix::Object
{
    brevix::String* id;
    // The shown name (the tournament screen fills it).
    brevix::String* tournamentName;
    // The circuit scene to race.
    brevix::String* circuit;
    // The serie the series time is sent under.
    int32_t SerieNumber;
    int32_t laps;
    // 1-based index of the circuit within its cup.
    int32_t order;
    float difficultyMin;
    float difficultyMax;
    bool night;
    // The cup's drivers, "Me" for the player; the race's field writes it when it draws random
    // names.
    brevix::Array<brevix::String*>* playerNames;
    // The best online time of the track, or none; the game server's reply fills it.
    UserRanking* BestRanking;

    void ctor();
    BREVIX_CLASS(TrackInfo)
};

// One weekly cup of the cups screen, as the scene holds it.
struct CupData : brevix::Object
{
    // "T0" to "T4".
    brevix::String* id;
    brevix::String* name;
    // 1-based index into `circuit` of this week's circuit, from the server's reply.
    int32_t currentTrack;
    float difficultyMin;
    float difficultyMax;
    // The four opponents (the cup's lead first), then "Me".
    brevix::Array<brevix::String*>* charracters;
    // The cup's circuit scenes; the server's week picks one.
    brevix::Array<brevix::String*>* circuit;

    // Track 1, difficulty 0.5 to 1.0, five drivers and four circuits, all empty.
    void ctor();
    BREVIX_CLASS(CupData)
};

// The hub's cups screen, and the static state every cup or tournament race goes through: the
// running race's record, the drivers' cup points and the best series time with its upload.
struct CupsManager : OrmelEngine::BrevixBehaviour
{
    static constexpr const char16_t* TiskadelId = u"T0";
    static constexpr const char16_t* VeridaneId = u"T1";
    static constexpr const char16_t* MarlowenId = u"T2";
    static constexpr const char16_t* OstravelId = u"T3";
    static constexpr const char16_t* RetroId = u"T4";
    static constexpr const char16_t* TovianId = u"T5";
    static constexpr const char16_t* PimbrookId = u"T6";
    // Week -2147483648 asks the server for the current week.
    static constexpr int32_t kCurrentWeek = -2147483647 - 1;
    // Tries after the first before a request is given up.
    static constexpr int32_t kRetries = 4;

    brevix::Array<CupData*>* Cup;
    brevix::Array<CupFrame*>* Frames;
    SwipeCupControl* SwipeCtrl;
    SliderIndex* sldr;
    WebConnection* wbc;
    // The countdown to the end of the week.
    OrmelEngine::TextMesh* provisionalTimer;
    brevix::Array<OrmelEngine::Texture*>* myPositions;
    OrmelEngine::Texture* misteryFrameUnlock;
    OrmelEngine::Material* orangeText;
    BasicButton* arrowLeft;
    BasicButton* arrowRight;
    PopUp* aboutPopUp;
    RankingTrophies* rankingTrophies;
    BasicButton* btnShowTrophies;

    // The time left in the week.
    brevix::TimeSpan Timer;
    // The server's clock at the reply, advanced by the engine's time since.
    brevix::DateTime progresiveTime;
    brevix::DateTime thisTime;
    brevix::DateTime endTime;
    float progressSecondTime;
    // Engine time of the reply.
    float startTime;
    // Retries of the ranking and reward requests, shared.
    int32_t tryConsult;
    brevix::String* _thisTime;
    brevix::String* _endTime;
    bool runningTime;
    int32_t currentWeek;

    // Five cups and frames; week -1.
    void ctor();
    // The night circuits and the retro cup's leads.
    static void cctor();
    // Prepares the screen (its frames, arrows, pop-ups and page dots); asks for the current
    // week's ranking when the hub starts on the cups.
    void Setup();
    // The left arrow's sprite shows above the first cup, the right one below the last.
    void LimitArrow(int32_t index);
    void OnArrowLeft();
    void OnArrowRight();
    void OnDestroy();
    // The countdown: the server's clock at the reply plus the engine's time since, never the
    // device's date. At the end of the week it asks for the new week's ranking.
    void Update();
    // A reply whose week or dates cannot be read is taken as a failed request.
    void GetRankingSuccess(brevix::String* reply);
    void GetRankingFail(brevix::String* error);
    void GetLastRankingSuccess(brevix::String* reply);
    void GetLastRankingFail(brevix::String* error);
    void GetRewardsSuccess(brevix::String* reply);
    void GetRewardsFail(brevix::String* error);
    // Asks for the current week's ranking without subscribing anything.
    void GetCurrentRanking();
    // Last week's ranking and the player's rewards, asked again by name after a wait.
    void GetLastRanking();
    void GetRewards();
    // Asks again by name after the wait that follows tryConsult failures (WeeklySteps.h).
    void RetryLater(const char16_t* method);
    void CleanMemory();
    // "hh:mm:ss" of a span left, the hours counted whole past 24.
    static brevix::String* CountdownText(brevix::TimeSpan left);

    // Made on first use, with an empty id.
    static TrackInfo* get_InfoTrack();
    static void set_InfoTrack(TrackInfo* value);
    // 0 outside a cup; else the saved integer under InfoTrack.id + "-Score-" + charName.
    static int32_t GetPlayerScore(brevix::String* charName);
    // After a cup race: adds the points to the driver's saved cup score, less what was booked
    // for that name when the race started (oldPoints). Outside a cup it logs "You aren't in
    // tournament" and keeps nothing.
    static void SaveScore(brevix::String* name, int32_t points);
    // Sends the race's time to the server when it beats the cup's best series time
    // (InfoTrack.id + "-SerieTime", the largest float when none is saved). The best time is
    // saved only once the server took it, so an upload that failed is tried again by the next
    // race. Outside a cup it logs as SaveScore does.
    static void SendTime(float seconds);
    static void SendScoreSuccess(brevix::String* reply);
    static void SendScoreFail(brevix::String* error);
    // The upload again, after the wait.
    static brevix::Enumerator SendScoreLater(float seconds);

    static TrackInfo* s_InfoTrack;
    // The points booked per driver when the cup race started; null until the garage books.
    static brevix::Dictionary<brevix::String*, int32_t>* oldPoints;
    // The carousel position to come back to.
    static int32_t swipePosition;
    // The circuits raced at night.
    static brevix::Array<brevix::String*>* CircuitsNight;
    // The retro cup's three lead characters, one a week.
    static brevix::Array<brevix::String*>* Fennowyn;
    // This week's ranking arrived and the week runs: the frames' race buttons work.
    static bool CanPlayTournament;
    // The series time being sent, and the cup it was raced in.
    static float totalTime;
    static brevix::String* sendingCup;
    static int32_t sendTries;
    BREVIX_CLASS(CupsManager)
};

// The tournament mode's catalogue on the hub's "TournamentContainer": the tournaments in
// authored order, the row's order (element i for carousel child i), the process's star total
// and the next tournament that stars unlock.
struct TournamentMode : OrmelEngine::BrevixBehaviour
{
    brevix::Array<TournamentDesc*>* tournaments;
    brevix::Array<TournamentDesc*>* orderTournaments;

    // -1 until first counted.
    static int32_t AllStars;
    // The lowest requirement of a tournament seen locked by stars; 1000 at start, never rising.
    static int32_t NextUnlock;
    static brevix::String* NexUnlockName;
    static brevix::String* NexUnlockNameLoc;

    // Unlocks by stars and saved flags, localises the names, readies each carousel child and
    // reports the podium achievement when the podium count changed since the last report.
    void Awake();
    // The stars over all tournaments, kept in AllStars.
    int32_t GetAllStars();
    // 3, 2 or 1 star per circuit for a best place of 0, 1 or 2.
    static int32_t GetStartsTournament(TournamentDesc* tournament);
    TournamentDesc* GetTournament(brevix::String* tournamentName);
    // The stars of a saved best place: 3, 2, 1 for 0, 1, 2, else none.
    static int32_t StarsOfPlace(int32_t place);
    BREVIX_CLASS(TournamentMode)
};

// The hub's tournament screen: the row of tournaments with the name of the centred one, its
// unlock button and price, the open tournament with the frame set of its circuit count, and the
// selection the race reads. Its statics live for the process and are defined with the
// catalogue; its behaviour is in the tournament screen's library (TournamentControl.cpp).
struct TournamentControl : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::GameObject* SwipeTournaments;
    OrmelEngine::GameObject* ModeTournaments;
    OrmelEngine::GameObject* TournamentName;
    UIButton* returnBtn;
    PurchaseAdventure* purchaseAdv;
    BasicButton* btnUnlock;
    // The tap area over the row; the options menu clears its block on return.
    BasicButton* SwipeCol;
    OrmelEngine::Texture* underConstruction;
    TournamentFrame* frame3;
    TournamentFrame* frame4;
    TournamentFrame* frame5;
    TournamentFrame* frame6;
    // The badge of each 0-based best place.
    brevix::Array<OrmelEngine::Texture*>* positions;
    OrmelEngine::TextMesh* tournamentTitle;
    OrmelEngine::TextMesh* tournamentTitleShadow;
    OrmelEngine::TextMesh* buttonTitle;
    OrmelEngine::TextMesh* buttonTitleShadow;
    OrmelEngine::TextMesh* unlockPrices;
    TournamentMode* tournamentMode;
    OrmelEngine::TextMesh* stars;
    OrmelEngine::TextMesh* startLevel;
    brevix::Array<ShowAndHideAnim*>* tournamentListAnims;
    brevix::Array<ShowAndHideAnim*>* tournamentAnims;
    // 10 diamonds per row position.
    brevix::Array<int32_t>* tournamentPrices;
    // The centred tournament is unlocked.
    bool tournamentEnable;
    int32_t price;
    // The row object of the tournament being unlocked.
    OrmelEngine::Transform* Adventure;

    // The tournament last opened; the race takes its tournament from it. None until the menus
    // open one or a race field makes its placeholder.
    static TournamentDesc* lastTournament;
    // The tournament the row centred last.
    static TournamentDesc* tournamentSelected;
    // The row's current item, written by the row every frame and read at its start.
    static int32_t CurrentTournamentValue;
    // The screen set up last.
    static TournamentControl* instance;

    static constexpr int32_t kPriceStep = 10;
    static constexpr int32_t kNameWidth = 23;
    static constexpr int32_t kTitleWidth = 18;
    static constexpr float kOpenDelay = 0.5f;

    void SetUp();
    void OnDestroy();
    // The row's message when its centred tournament changes.
    void newTournament(TournamentDesc* tournament);
    void SwipeClick();
    void invokingTournament(TournamentDesc* tournament);
    void TournamentSelected();
    void ShowList();
    void HideList(CustomState state);
    void UnlockThisTournament();
    // After the diamonds were taken: the unlock key, GT.Tournaments and the button.
    void UnlockAction();
    void UnlockAnimation();
    void EnableSwipe();
    // The price of a row position; 0 outside the prices.
    int32_t PriceOf(int32_t index);
    BREVIX_CLASS(TournamentControl)
};
} // namespace Game
