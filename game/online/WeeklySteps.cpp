/*
 * Carries a new week from a ranking reply into the saved state and supplies the retry wait and
 * countdown around it. ReadWeek parses the reply and TakeWeek compares its week with the saved
 * one; TakeWeek does not move the lead, so a caller that gets true has to call RotateLead itself.
 * The clock and countdown functions keep no state.
 */
#include "game/online/WeeklySteps.h"

#include "game/GameScripts.h"
#include "game/online/Tournaments.h"
#include "game/online/Web.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/GhostPrefs.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/corlib/Text/Number.h"
#include "scriptapi/Core/Debug.h"

namespace Game
{
namespace weekly_steps
{
namespace
{
brevix::String* LeadKey()
{
    return brevix::Intern(u"CurrentGirl");
}
} // namespace

bool ReadWeek(brevix::String* reply, cup_replies::RankingWeek& into)
{
    std::string fault;
    if (cup_replies::ReadRankingWeek(reply, into, fault))
        return true;
    Log("The ranking reply cannot be read: " + fault);
    return false;
}

bool CheckRewards(brevix::String* reply)
{
    std::string fault;
    if (cup_replies::CheckRewards(reply, fault))
        return true;
    Log("The rewards reply cannot be read: " + fault);
    return false;
}

float RetryDelay(int32_t failures)
{
    float delay = kFirstRetrySeconds;
    // Failures 1, 2 and 5 give 2, 4 and 32 seconds; 6 reaches 64 and is cut to 60. Zero or less
    // gives 2. The bound on delay ends the loop early for large counts.
    for (int32_t i = 1; i < failures && delay < kLongestRetrySeconds; ++i)
        delay *= 2.0f;
    return delay < kLongestRetrySeconds ? delay : kLongestRetrySeconds;
}

bool TakeWeek(int32_t week)
{
    brevix::String* key = brevix::Intern(kWeekKey);
    // Any difference counts, a lower week too. With nothing saved, week 1 is not new.
    if (week == CryptoPlayerPrefs::GetInt(key, 1))
        return false;
    CryptoPlayerPrefs::SetInt(key, week);
    return true;
}

int32_t LeadOfWeek()
{
    brevix::RunClassInit(CupsManager::StaticClass());
    // A saved lead outside the three (a damaged store) counts as the first.
    int32_t lead = GhostPrefs::GetInt(LeadKey(), 0);
    return lead >= 0 && lead < CupsManager::Fennowyn->Count() ? lead : 0;
}

void RotateLead()
{
    int32_t lead = GhostPrefs::GetInt(LeadKey(), 0);
    // Lead 2 and any damaged value both go to 0.
    GhostPrefs::SetInt(LeadKey(), lead >= 0 && lead <= 1 ? lead + 1 : 0);
}

brevix::DateTime ServerClock(brevix::DateTime atReply, float secondsSince)
{
    // Rounded to whole milliseconds: 1.2346 seconds becomes 1235.
    const int64_t elapsed =
        static_cast<int64_t>(static_cast<double>(secondsSince) * 1000.0 + 0.5) * brevix::TimeSpan::TicksPerMillisecond;
    // Compared by subtraction, because adding first could overflow the tick count.
    return brevix::DateTime::FromTicks(elapsed >= brevix::DateTime::MaxTicks - atReply.get_Ticks()
                                           ? brevix::DateTime::MaxTicks
                                           : atReply.get_Ticks() + elapsed);
}

brevix::String* CountdownText(brevix::TimeSpan left)
{
    // Total hours, while minutes and seconds are the parts below them: 1 day 02:03:04 shows as
    // 26:03:04.
    int64_t hours = left.get_Ticks() / brevix::TimeSpan::TicksPerHour;
    return brevix::NewString(brevix::FormatNumber<int64_t>(hours, u"00") + u":" +
                             brevix::FormatNumber<int32_t>(left.get_Minutes(), u"00") + u":" +
                             brevix::FormatNumber<int32_t>(left.get_Seconds(), u"00"));
}

void ClearRankingEvents()
{
    Web::GetRankingSuccess = nullptr;
    Web::GetRankingFail = nullptr;
}

void ClearRewardEvents()
{
    Web::GetRewardsSuccess = nullptr;
    Web::GetRewardsFail = nullptr;
}

void ClearScoreEvents()
{
    Web::SendScoreSuccess = nullptr;
    Web::SendScoreFail = nullptr;
}

void ClearReclaimEvents()
{
    Web::ReclaimRewardSuccess = nullptr;
    Web::ReclaimRewardFail = nullptr;
}

void Log(const std::string& line)
{
    OrmelEngine::Debug::Log(brevix::NewStringUtf8(line));
}

void LogWith(const char* line, brevix::String* text)
{
    std::string utf8 = brevix::ToUtf8(text);
    // Matches only at the very start, so a reply holding the prefix further in is still logged by
    // length.
    if (utf8.rfind(Web::kFailPrefix, 0) == 0)
        Log(std::string(line) + " " + utf8);
    else
        Web::LogReply(line, text);
}
} // namespace weekly_steps
} // namespace Game
