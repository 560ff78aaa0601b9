#pragma once
// The tournament services that the race reads and writes: a circuit of a tournament, a
// tournament with its difficulty range and circuits, the record of the cup track being raced,
// the cup players' saved scores and the tournament last chosen in the menus.
#include <cstdint>

#include "platform/script_runtime/Describe.h"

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

    static TrackInfo* s_InfoTrack;
    BREVIX_CLASS(CupsManager)
};

struct TournamentControl : brevix::Object
{
    // None until the menus choose one or a race field makes its placeholder.
    static TournamentDesc* lastTournament;
    BREVIX_CLASS(TournamentControl)
};
} // namespace Game
