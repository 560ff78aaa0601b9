#pragma once
// The tournament services that the race reads and writes: a circuit of a tournament, a
// tournament with its difficulty range and circuits, the record of the cup track being raced,
// the cup players' saved scores and the tournament last chosen in the menus.
#include <cstdint>

#include "game/framework/BasicButton.h"
#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/Dictionary.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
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
    brevix::String* name;
    float difficultyMin;
    float difficultyMax;
    int32_t starts;
    // The tournament's entry in the game service, under which its progress is reported.
    int32_t gameCenterID;
    brevix::Array<CircuitDesc*>* circuits;

    // Difficulty 0.9 to 1.1.
    void ctor();
    // The first circuit of that name; none without circuits or without a match. Missing
    // entries are passed over.
    CircuitDesc* GetCircuit(brevix::String* circuitName);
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

// The cup track being raced: empty `id` outside a cup.
struct TrackInfo : brevix::Object
{
    brevix::String* id;
    int32_t laps;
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

struct CupsManager : brevix::Object
{
    // Made on first use, with an empty id.
    static TrackInfo* get_InfoTrack();
    static void set_InfoTrack(TrackInfo* value);
    // 0 outside a cup; else the saved integer under InfoTrack.id + "-Score-" + charName.
    static int32_t GetPlayerScore(brevix::String* charName);
    // After a cup race: adds the points to the driver's saved cup score, less what was booked
    // for that name when the race started (oldPoints). Outside a cup it logs "You aren't in
    // tournament" and keeps nothing.
    static void SaveScore(brevix::String* name, int32_t points);
    // Keeps the race's time in totalTime and, when it beats the cup's best series time
    // (InfoTrack.id + "-SerieTime", the largest float when none is saved), saves it. Outside a
    // cup it logs as SaveScore does.
    static void SendTime(float seconds);

    // Takes the game server's ranking reply: a cup race may start. Reading the cups' ranking
    // and dates out of it comes with the cups screens.
    static void GetRankingSuccess(brevix::String* reply);
    // Prepares the cups screen: no ranking taken yet.
    static void Setup();

    static TrackInfo* s_InfoTrack;
    // The points booked per driver when the cup race started; null until the garage books.
    static brevix::Dictionary<brevix::String*, int32_t>* oldPoints;
    static float totalTime;
    // A ranking reply has been taken since the cups screen was prepared.
    static bool CanPlayTournament;
    // The last ranking reply taken.
    static brevix::String* lastRanking;
    // The circuits raced at night.
    static brevix::Array<brevix::String*>* CircuitsNight;
    BREVIX_CLASS(CupsManager)
};

// The tournament list a row of tournaments shows (orderTournaments, in row order), the
// tournament mode's star count as the tournament screen last counted it, and the next locked
// tournament with the star total that opens it.
struct TournamentMode : OrmelEngine::BrevixBehaviour
{
    brevix::Array<TournamentDesc*>* orderTournaments;

    // -1 until first counted.
    static int32_t AllStars;
    // 1000 until the tournament screen sets it.
    static int32_t NextUnlock;
    static brevix::String* NexUnlockName;
    static brevix::String* NexUnlockNameLoc;
    BREVIX_CLASS(TournamentMode)
};

// The hub's tournament screen: the parent of the tournament row, told of each tournament the
// row newly centres.
struct TournamentControl : OrmelEngine::BrevixBehaviour
{
    // The tournament list's button; the options menu clears its block on return.
    BasicButton* SwipeCol;
    // The tournament the row centred last.
    TournamentDesc* centredTournament;

    // None until the menus choose one or a race field makes its placeholder.
    static TournamentDesc* lastTournament;
    // The tournament chosen in the tournament screens; none before a choice.
    static TournamentDesc* tournamentSelected;
    // The row's current item, written by the row every frame and read at its start.
    static int32_t CurrentTournamentValue;
    // The screen set up last.
    static TournamentControl* instance;

    // The row's message.
    void newTournament(TournamentDesc* description);
    // Registers the screen. Its events come with the hub manager.
    void SetUp();
    BREVIX_CLASS(TournamentControl)
};
} // namespace Game
