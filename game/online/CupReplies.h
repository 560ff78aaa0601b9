#pragma once
// What the cups read of the game server's replies, over the JSON reader. A ranking or rewards
// reply is checked whole before anything of it is taken: a reply that lacks a member the screens
// read, holds one of another type or out of its range, or was cut short, is a failed request, so
// a damaged reply never decides a new week (and with it every saved best time, price and paid
// flag). Once checked, the rows and rewards are read member by member.
#include <cstdint>
#include <string>

#include "game/online/CupFrame.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/System/DateTime.h"

namespace Game
{
namespace cup_replies
{
// The format of the server's dates once "/" is turned into ".".
inline constexpr const char16_t* kDateFormat = u"dd.MM.yyyy HH:mm:ss";

// What a ranking reply says of its week.
struct RankingWeek
{
    int32_t week;
    // As received, with every "/" turned into ".".
    brevix::String* currentDate;
    brevix::String* finishDate;
    brevix::DateTime now;
    brevix::DateTime end;
};

// "tournament" → "week", "currentDate" and "finishDate". False, with `fault` naming the member,
// unless the week is a whole number from 1 on, both dates are texts in the server's format with
// the end after the server's time now (a week that has already ended cannot be counted down),
// "trace" is a whole number, and "series" is a list of lists of groups whose "users" are rows
// (a reply that is not JSON has none). A row's "userId" and "userName" are texts and its "time"
// a number where they are there; one left out reads as "" or 0.
bool ReadRankingWeek(brevix::String* reply, RankingWeek& into, std::string& fault);
// Whether "rewards" is a list of objects whose "id" is a text and whose "serie" and "position"
// are whole numbers where they are there; `fault` names what is not.
bool CheckRewards(brevix::String* reply, std::string& fault);
// "trace": the week's circuit, 1-based.
int32_t ReadTrace(brevix::String* reply);
// The rows of element `serieIndex` of "series": the groups one after another, numbered
// across them, a later group adding only the rows past the count already read; at most
// `maxRows` of them.
brevix::List<UserRanking*>* ReadSerieRows(brevix::String* reply, int32_t serieIndex, int32_t maxRows);
// Exactly `count` rows from the first group of the first serie ("series" → 0 → 0 → "users"),
// numbered 1 to count; a row the reply lacks reads as an empty name and a time of 0.
brevix::List<UserRanking*>* ReadFirstGroupRows(brevix::String* reply, int32_t count);
// "rewards", element by element until one is missing.
brevix::List<CupFinishReward*>* ReadRewards(brevix::String* reply);
} // namespace cup_replies
} // namespace Game
