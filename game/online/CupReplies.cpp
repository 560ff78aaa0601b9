/*
 * Checks the JSON replies about a cup's ranking week and its rewards, then turns them into the
 * rows and rewards the screens use. ReadRankingWeek and CheckRewards test a reply and describe the
 * first fault they meet; the other public functions pick out values without reporting any fault,
 * so a reply has to pass its check before they run. Each public function parses the reply text
 * again, so nothing is kept between calls and their order matters only for that check.
 */
#include "game/online/CupReplies.h"

#include <climits>
#include <cmath>

#include "game/GameScripts.h"
#include "game/online/JSONNode.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"

namespace Game
{
namespace cup_replies
{
namespace
{
using Kind = JSONNode::Kind;

bool Is(JSONNode* node, Kind kind)
{
    return node->kind == static_cast<int32_t>(kind);
}

// A number without a fraction that 32 bits hold.
bool IsWhole(JSONNode* node)
{
    // The finite test turns away infinity and not-a-number before the range is compared. 3.0
    // passes, 3.5 fails on its fraction and 2147483648 fails as one above INT32_MAX, so a number
    // that passes fits the int32_t it is later read into.
    return Is(node, Kind::Number) && std::isfinite(node->number) && node->number == std::trunc(node->number) &&
           node->number >= double(INT32_MIN) && node->number <= double(INT32_MAX);
}

// Always returns false, so a check can record its fault and leave in one statement. A check that
// passes leaves `fault` as it was.
bool Refuse(std::string& fault, const std::string& what)
{
    fault = what;
    return false;
}

// The date member with "/" read as ".", parsed exactly.
bool ReadDate(JSONNode* tournament, const char* member, brevix::String*& text, brevix::DateTime& date,
              std::string& fault)
{
    JSONNode* node = tournament->get_Item(member);
    // `text` is written before the kind and the format are tested, so it changes even when the
    // date is refused.
    text = brevix::Strings::Replace(node->get_Value(), brevix::Intern(u"/"), brevix::Intern(u"."));
    if (Is(node, Kind::Text) && brevix::DateTime::TryParseExact(text, brevix::Intern(kDateFormat), nullptr, date))
        return true;
    fault = std::string("\"") + member + "\" is not a date";
    return false;
}

// A member the reply leaves out reads as "" or 0, as the screens always read it; one that is
// there must be of its type.
bool AbsentOr(JSONNode* node, Kind kind)
{
    return !node->get_Exists() || Is(node, kind);
}

bool AbsentOrWhole(JSONNode* node)
{
    return !node->get_Exists() || IsWhole(node);
}

// The size of "time" is not limited here; CupFrame::TimeText shows a time no span can hold as
// "--:--:--".
bool CheckRow(JSONNode* row, std::string& fault)
{
    if (!Is(row, Kind::Object))
        return Refuse(fault, "a row of \"users\" is not an object");
    if (!AbsentOr(row->get_Item("userId"), Kind::Text))
        return Refuse(fault, "a row's \"userId\" is not a text");
    if (!AbsentOr(row->get_Item("userName"), Kind::Text))
        return Refuse(fault, "a row's \"userName\" is not a text");
    if (!AbsentOr(row->get_Item("time"), Kind::Number))
        return Refuse(fault, "a row's \"time\" is not a number");
    return true;
}

// Every serie, group and row is checked, though ReadSerieRows takes a single serie: one bad row
// anywhere refuses the whole reply. Empty lists pass at each level.
bool CheckSeries(JSONNode* root, std::string& fault)
{
    JSONNode* series = root->get_Item("series");
    if (!Is(series, Kind::Array))
        return Refuse(fault, "\"series\" is not a list");
    for (int32_t s = 0; s < series->get_Count(); ++s)
    {
        JSONNode* groups = series->get_Item(s);
        if (!Is(groups, Kind::Array))
            return Refuse(fault, "a serie of \"series\" is not a list");
        for (int32_t g = 0; g < groups->get_Count(); ++g)
        {
            JSONNode* users = groups->get_Item(g)->get_Item("users");
            if (!Is(users, Kind::Array))
                return Refuse(fault, "a group's \"users\" is not a list");
            for (int32_t r = 0; r < users->get_Count(); ++r)
                if (!CheckRow(users->get_Item(r), fault))
                    return false;
        }
    }
    return true;
}

// `position` comes from the caller's count, not from the reply, so the order of the rows in the
// reply is the ranking.
UserRanking* ReadRow(JSONNode* user, int32_t position)
{
    auto* row = brevix::New<UserRanking>();
    row->id = user->get_Item("userId")->get_Value();
    row->name = user->get_Item("userName")->get_Value();
    row->time = user->get_Item("time")->get_AsFloat();
    row->position = position;
    return row;
}
} // namespace

// `into` is filled as the checks go, so after a false return it may hold some of the new values;
// use it only when the result is true.
bool ReadRankingWeek(brevix::String* reply, RankingWeek& into, std::string& fault)
{
    JSONNode* root = JSONNode::Parse(reply);
    if (root->get_ParseError() != nullptr)
        return Refuse(fault, brevix::ToUtf8(root->get_ParseError()));
    JSONNode* tournament = root->get_Item("tournament");
    JSONNode* week = tournament->get_Item("week");
    if (!IsWhole(week))
        return Refuse(fault, "\"week\" is not a whole number");
    into.week = week->get_AsInt();
    if (into.week < 1)
        return Refuse(fault, "\"week\" is not 1 or more");
    if (!ReadDate(tournament, "currentDate", into.currentDate, into.now, fault) ||
        !ReadDate(tournament, "finishDate", into.finishDate, into.end, fault))
        return false;
    // Strictly before: equal dates are refused too, so an accepted week always has time left
    // between `now` and `end`.
    if (!(into.now < into.end))
        return Refuse(fault, "\"finishDate\" is not after \"currentDate\"");
    // Only the type is checked. Whether the index fits the cup's circuits is left to
    // CupFrame::UpdateRankingSuccess.
    if (!IsWhole(root->get_Item("trace")))
        return Refuse(fault, "\"trace\" is not a whole number");
    return CheckSeries(root, fault);
}

// An empty "rewards" list passes. The ranges of "serie" and "position" are not checked:
// CupFinish::TextKey and CupFinish::Credit have results for values outside their tables.
bool CheckRewards(brevix::String* reply, std::string& fault)
{
    JSONNode* root = JSONNode::Parse(reply);
    if (root->get_ParseError() != nullptr)
        return Refuse(fault, brevix::ToUtf8(root->get_ParseError()));
    JSONNode* list = root->get_Item("rewards");
    if (!Is(list, Kind::Array))
        return Refuse(fault, "\"rewards\" is not a list");
    for (int32_t i = 0; i < list->get_Count(); ++i)
    {
        JSONNode* item = list->get_Item(i);
        if (!Is(item, Kind::Object))
            return Refuse(fault, "a reward is not an object");
        if (!AbsentOr(item->get_Item("id"), Kind::Text))
            return Refuse(fault, "a reward's \"id\" is not a text");
        if (!AbsentOrWhole(item->get_Item("serie")))
            return Refuse(fault, "a reward's \"serie\" is not a whole number");
        if (!AbsentOrWhole(item->get_Item("position")))
            return Refuse(fault, "a reward's \"position\" is not a whole number");
    }
    return true;
}

int32_t ReadTrace(brevix::String* reply)
{
    return JSONNode::Parse(reply)->get_Item("trace")->get_AsInt();
}

// `serieIndex` counts from 0, while CupFrame::serieNumber counts from 1. A `maxRows` of 0 gives an
// empty list.
brevix::List<UserRanking*>* ReadSerieRows(brevix::String* reply, int32_t serieIndex, int32_t maxRows)
{
    auto* rows = brevix::List<UserRanking*>::Create();
    JSONNode* groups = JSONNode::Parse(reply)->get_Item("series")->get_Item(serieIndex);
    int32_t read = 0;
    for (int32_t g = 0; read < maxRows && groups->get_Item(g)->get_Exists(); ++g)
    {
        JSONNode* users = groups->get_Item(g)->get_Item("users");
        while (read < maxRows && users->get_Item(read)->get_Exists())
        {
            // Counted before the row is built, so the row at index 0 gets position 1.
            ++read;
            rows->Add(ReadRow(users->get_Item(read - 1), read));
        }
    }
    return rows;
}

// Adds exactly `count` rows without asking whether each user exists, so the caller's count decides
// the length; 0 gives an empty list.
brevix::List<UserRanking*>* ReadFirstGroupRows(brevix::String* reply, int32_t count)
{
    auto* rows = brevix::List<UserRanking*>::Create();
    JSONNode* users = JSONNode::Parse(reply)->get_Item("series")->get_Item(0)->get_Item(0)->get_Item("users");
    for (int32_t i = 0; i < count; ++i)
    {
        rows->Add(ReadRow(users->get_Item(i), i + 1));
    }
    return rows;
}

brevix::List<CupFinishReward*>* ReadRewards(brevix::String* reply)
{
    auto* rewards = brevix::List<CupFinishReward*>::Create();
    JSONNode* list = JSONNode::Parse(reply)->get_Item("rewards");
    // The first index that does not exist ends the list, so an empty one gives no rewards, not
    // null.
    for (int32_t i = 0; list->get_Item(i)->get_Exists(); ++i)
    {
        JSONNode* item = list->get_Item(i);
        auto* reward = brevix::New<CupFinishReward>();
        reward->id = item->get_Item("id")->get_Value();
        reward->serie = item->get_Item("serie")->get_AsInt();
        reward->position = item->get_Item("position")->get_AsInt();
        rewards->Add(reward);
    }
    return rewards;
}
} // namespace cup_replies
} // namespace Game
