#pragma once
// The steps the hub's cups and the main menu's weekly tournaments share: noticing a new week
// from a ranking reply, the retro tournament's lead of the week, the countdown on the server's
// clock, the request events a handler empties, and the log lines of replies (by their length:
// they carry other players' identifiers).
#include <cstdint>
#include <string>

#include "game/online/CupReplies.h"
#include "platform/script_runtime/corlib/System/DateTime.h"
#include "platform/script_runtime/corlib/System/TimeSpan.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
namespace weekly_steps
{
// The saved week of the last ranking reply, 1 when none was saved.
inline constexpr const char16_t* kWeekKey = u"CurrentWeekTournaments";

// The week and dates of a ranking reply; false, logged "The ranking reply cannot be read: ..."
// when they do not read (a reply that leaves the countdown without an end is a failed request).
bool ReadWeek(brevix::String* reply, cup_replies::RankingWeek& into);
// Whether the rewards reply reads whole; logged "The rewards reply cannot be read: ..." when not.
bool CheckRewards(brevix::String* reply);
// The wait before a screen asks the server again by itself after `failures` replies in a row
// that did not move it on (failed, refused, damaged): kFirstRetrySeconds after the first,
// doubling with each one after, at most kLongestRetrySeconds. Asked again at once, a server
// that keeps answering so would be asked every frame.
inline constexpr float kFirstRetrySeconds = 2.0f;
inline constexpr float kLongestRetrySeconds = 60.0f;
float RetryDelay(int32_t failures);
// True when `week` differs from the saved week; the week is then saved.
bool TakeWeek(int32_t week);
// The retro tournament's lead this week: "CurrentGirl", 0 when absent or outside the three.
int32_t LeadOfWeek();
// A new week: the lead moves on, 0, 1, 2, 0, ...
void RotateLead();
// The server's clock at the reply advanced by the engine's seconds since; a clock at the
// calendar's very end stays there.
brevix::DateTime ServerClock(brevix::DateTime atReply, float secondsSince);
// "hh:mm:ss" of the time left, the whole hours counted past 24 (at least two digits).
brevix::String* CountdownText(brevix::TimeSpan left);

void ClearRankingEvents();
void ClearRewardEvents();
void ClearScoreEvents();
void ClearReclaimEvents();

void Log(const std::string& line);
// A reply body is logged by its length; a transport failure's text (the client's own) as it is.
void LogWith(const char* line, brevix::String* text);
} // namespace weekly_steps
} // namespace Game
