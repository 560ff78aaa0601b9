#include "game/online/CupReplies.h"

#include "game/GameScripts.h"
#include "game/online/JSONNode.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"

namespace Game
{
namespace cup_replies
{
namespace
{
// The date member with "/" read as ".", parsed exactly.
bool ReadDate(JSONNode* tournament, const char* member, brevix::String*& text, brevix::DateTime& date,
              std::string& fault)
{
    text = brevix::Strings::Replace(tournament->get_Item(member)->get_Value(), brevix::Intern(u"/"), brevix::Intern(u"."));
    if (brevix::DateTime::TryParseExact(text, brevix::Intern(kDateFormat), nullptr, date))
        return true;
    fault = std::string("\"") + member + "\" is not a date";
    return false;
}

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

bool ReadRankingWeek(brevix::String* reply, RankingWeek& into, std::string& fault)
{
    JSONNode* tournament = JSONNode::Parse(reply)->get_Item("tournament");
    into.week = tournament->get_Item("week")->get_AsInt();
    return ReadDate(tournament, "currentDate", into.currentDate, into.now, fault) &&
           ReadDate(tournament, "finishDate", into.finishDate, into.end, fault);
}

int32_t ReadTrace(brevix::String* reply)
{
    return JSONNode::Parse(reply)->get_Item("trace")->get_AsInt();
}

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
            ++read;
            rows->Add(ReadRow(users->get_Item(read - 1), read));
        }
    }
    return rows;
}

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
