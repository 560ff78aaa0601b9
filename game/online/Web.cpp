#include "game/online/Web.h"

#include <cctype>
#include <string>

#include "game/GameScripts.h"
#include "game/online/JSONNode.h"
#include "game/online/UserInfo.h"
#include "platform/script_runtime/corlib/Text/Number.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Resources.h"
#include "scriptapi/WebRequest/WWW.h"
#include "scriptapi/WebRequest/WWWForm.h"

namespace Game
{
namespace webclient
{
enum class Reply
{
    // Handed on as it came.
    Plain,
    // Handed on as success only when its "success" member reads true.
    Checked
};

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// 127.0.0.0/8 written as four decimal numbers.
bool IsLoopbackIPv4(const std::string& host)
{
    int parts = 0;
    size_t at = 0;
    std::string first;
    while (at <= host.size())
    {
        size_t dot = host.find('.', at);
        if (dot == std::string::npos)
            dot = host.size();
        std::string part = host.substr(at, dot - at);
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(part) > 255)
            return false;
        if (parts == 0)
            first = part;
        ++parts;
        at = dot + 1;
    }
    return parts == 4 && std::stoi(first) == 127;
}

bool IsLoopbackHost(const std::string& authority)
{
    std::string host = authority.substr(authority.rfind('@') == std::string::npos ? 0 : authority.rfind('@') + 1);
    if (!host.empty() && host[0] == '[')
        return host.rfind("[::1]", 0) == 0 && (host.size() == 5 || host[5] == ':');
    host = host.substr(0, host.find(':'));
    return host == "localhost" || IsLoopbackIPv4(host);
}

// Why the base cannot be asked, or "" when it can: an empty base, or a scheme other than
// https to a host off this machine, where replies and the player's identifier would cross
// the network in the clear.
std::string RefusalOf(brevix::String* base, const char* what)
{
    std::string text = base == nullptr ? std::string() : brevix::ToUtf8(base);
    if (text.empty())
        return std::string("no address is set for the ") + what;
    std::string lower = Lower(text);
    if (lower.rfind("https://", 0) == 0)
        return std::string();
    if (lower.rfind("http://", 0) == 0)
    {
        std::string rest = lower.substr(7);
        if (IsLoopbackHost(rest.substr(0, rest.find_first_of("/?#"))))
            return std::string();
    }
    // The address itself is a build setting and stays out of the texts.
    return std::string("the address of the ") + what + " is not https";
}

// The two servers the client asks.
enum class Endpoint
{
    GameServer,
    // Its failures carry the error alone, with no prefix.
    NameService
};

brevix::String* BaseOf(Endpoint endpoint)
{
    return endpoint == Endpoint::NameService ? Web::displayNameServiceBase : Web::gameServerBase;
}

const char* WhatOf(Endpoint endpoint)
{
    return endpoint == Endpoint::NameService ? "display-name service" : "game server";
}

brevix::String* Text(const std::string& utf8)
{
    return brevix::NewStringUtf8(utf8);
}

// Starts the request on the live instance, or returns null when there is none (the request
// is dropped) or the base is refused (the coroutine then fails it on the next frame).
OrmelEngine::WWW* Begin(Endpoint endpoint, const char* path, OrmelEngine::WWWForm* form)
{
    Web* web = Web::Traveler;
    if (!RefusalOf(BaseOf(endpoint), WhatOf(endpoint)).empty())
        return nullptr;
    brevix::String* url = Text(brevix::ToUtf8(BaseOf(endpoint)) + path);
    if (form != nullptr)
    {
        web->form = form;
        web->www = OrmelEngine::WWW::Create(url, form);
    }
    else
        web->www = OrmelEngine::WWW::Create(url);
    // Stopped as it passes the limit (or refused by its announced length), never read whole first.
    web->www->set_replyLimit(Web::kMaxReplyBytes);
    return web->www;
}

// What a finished request raises: exactly one of its two events, each only when it has
// handlers, read now, so the handlers subscribed when the reply came receive it.
void Finish(OrmelEngine::WWW* request, Endpoint endpoint, WebEvent* success, WebEvent* fail, Reply reply)
{
    const bool prefixed = endpoint != Endpoint::NameService;
    const std::string prefix = prefixed ? Web::kFailPrefix : "";
    if (request == nullptr)
    {
        Raise(fail, Text(prefix + RefusalOf(BaseOf(endpoint), WhatOf(endpoint))));
        return;
    }
    brevix::String* error = request->get_error();
    if (error != nullptr && error->length != 0)
    {
        Raise(fail, prefixed ? brevix::Strings::Concat(Text(prefix), error) : error);
        return;
    }
    brevix::String* body = request->get_text();
    if (reply == Reply::Plain)
    {
        Raise(success, body);
        return;
    }
    JSONNode* parsed = JSONNode::Parse(body);
    if (parsed->get_ParseError() != nullptr)
    {
        Raise(fail, brevix::Strings::Concat(Text(prefix), parsed->get_ParseError()));
        return;
    }
    // A refusal carries the server's own words: the body, as it came.
    Raise(parsed->get_Item("success")->get_AsBool() ? success : fail, body);
}

OrmelEngine::WWWForm* NewForm()
{
    return OrmelEngine::WWWForm::Create();
}

void Field(OrmelEngine::WWWForm* form, const char* name, brevix::String* value)
{
    form->AddField(brevix::NewStringUtf8(name), value != nullptr ? value : brevix::Intern(u""));
}

void Field(OrmelEngine::WWWForm* form, const char* name, int32_t value)
{
    form->AddField(brevix::NewStringUtf8(name), value);
}

std::u16string Trimmed(std::u16string_view text)
{
    size_t start = text.find_first_not_of(u" \t\r");
    if (start == std::u16string_view::npos)
        return std::u16string();
    size_t end = text.find_last_not_of(u" \t\r");
    return std::u16string(text.substr(start, end - start + 1));
}
} // namespace webclient

Web* Web::Traveler = nullptr;
brevix::String* Web::gameServerBase = nullptr;
brevix::String* Web::displayNameServiceBase = nullptr;
brevix::String* Web::storePageAddress = nullptr;
bool Web::settingsLoaded = false;
WebEvent* Web::GetNamesSuccess = nullptr;
WebEvent* Web::GetNamesFail = nullptr;
WebEvent* Web::GetVersionSuccess = nullptr;
WebEvent* Web::GetVersionFail = nullptr;
WebEvent* Web::GetRankingSuccess = nullptr;
WebEvent* Web::GetRankingFail = nullptr;
WebEvent* Web::SendScoreSuccess = nullptr;
WebEvent* Web::SendScoreFail = nullptr;
WebEvent* Web::GetRewardsSuccess = nullptr;
WebEvent* Web::GetRewardsFail = nullptr;
WebEvent* Web::GetTrophiesSuccess = nullptr;
WebEvent* Web::GetTrophiesFail = nullptr;
WebEvent* Web::RankingTrophiesSuccess = nullptr;
WebEvent* Web::RankingTrophiesFail = nullptr;
WebEvent* Web::ReclaimRewardSuccess = nullptr;
WebEvent* Web::ReclaimRewardFail = nullptr;

void Web::LoadSettings()
{
    if (settingsLoaded)
        return;
    settingsLoaded = true;
    auto* resource = OrmelEngine::Resources::Load<OrmelEngine::TextAsset>(brevix::Intern(u"WebSettings"));
    if (resource != nullptr)
        ApplySettings(resource->get_text());
}

bool Web::ApplySettings(brevix::String* text)
{
    if (text == nullptr)
        return true;
    std::u16string_view all = text->View();
    bool good = true;
    int32_t number = 0;
    for (size_t start = 0; start < all.size();)
    {
        size_t end = all.find(u'\n', start);
        if (end == std::u16string_view::npos)
            end = all.size();
        std::u16string line = webclient::Trimmed(all.substr(start, end - start));
        start = end + 1;
        ++number;
        if (line.empty() || line[0] == u'#')
            continue;
        size_t equals = line.find(u'=');
        std::u16string name = webclient::Trimmed(std::u16string_view(line).substr(0, equals));
        brevix::String* value =
            equals == std::u16string::npos
                ? nullptr
                : brevix::NewString(webclient::Trimmed(std::u16string_view(line).substr(equals + 1)));
        if (value != nullptr && name == u"gameServerBase")
            gameServerBase = value;
        else if (value != nullptr && name == u"displayNameServiceBase")
            displayNameServiceBase = value;
        else if (value != nullptr && name == u"storePageAddress")
            storePageAddress = value;
        else
        {
            good = false;
            OrmelEngine::Debug::LogError(
                webclient::Text("WebSettings: line " + std::to_string(number) + " does not read"));
        }
    }
    return good;
}

void Web::LogReply(const char* line, brevix::String* reply)
{
    const int32_t length = reply != nullptr ? reply->length : 0;
    OrmelEngine::Debug::Log(webclient::Text(std::string(line != nullptr ? line : "") + " (a reply of " +
                                            std::to_string(length) + " characters)"));
}

void Web::Awake()
{
    if (Traveler == nullptr || Traveler == this)
    {
        LoadSettings();
        Traveler = this;
        OrmelEngine::Object::DontDestroyOnLoad(get_gameObject());
        return;
    }
    OrmelEngine::Object::Destroy(get_gameObject());
}

void Web::OnDestroy()
{
    if (Traveler == this)
        Traveler = nullptr;
}

void Web::GetToonNames()
{
    if (Traveler == nullptr)
    {
        // The picker falls back to the words the game carries.
        Raise(GetNamesFail, brevix::Intern(u""));
        return;
    }
    Traveler->StartCoroutine(
        Traveler->getToonNames(webclient::Begin(webclient::Endpoint::NameService, kDisplayNamesPath, nullptr))
            .AsEnumerator());
}

void Web::GetCurrentVersion()
{
    if (Traveler == nullptr)
        return;
    Traveler->StartCoroutine(
        Traveler->getCurrentVersion(webclient::Begin(webclient::Endpoint::GameServer, kVersionPath, nullptr))
            .AsEnumerator());
}

void Web::GetRanking(int32_t week, int32_t serie, int32_t page, int32_t limit)
{
    if (Traveler == nullptr)
        return;
    OrmelEngine::WWWForm* request = webclient::NewForm();
    webclient::Field(request, "week", week);
    if (serie >= 1)
        webclient::Field(request, "serie", serie);
    if (page >= 1)
        webclient::Field(request, "page", page);
    if (limit >= 1)
        webclient::Field(request, "limit", limit);
    Traveler->StartCoroutine(
        Traveler->getRanking(webclient::Begin(webclient::Endpoint::GameServer, kRankingPath, request)).AsEnumerator());
}

void Web::SendScore(int32_t serie, float time)
{
    if (Traveler == nullptr)
        return;
    OrmelEngine::WWWForm* request = webclient::NewForm();
    webclient::Field(request, "userId", UserInfo::get_userID());
    webclient::Field(request, "userName", UserInfo::get_userName());
    webclient::Field(request, "serie", serie);
    // The invariant culture's text: a comma locale must not send "75,5".
    webclient::Field(request, "time", brevix::Single::ToString(time));
    Traveler->StartCoroutine(
        Traveler->sendScore(webclient::Begin(webclient::Endpoint::GameServer, kSendScorePath, request)).AsEnumerator());
}

void Web::GetMyRewards()
{
    if (Traveler == nullptr)
        return;
    OrmelEngine::WWWForm* request = webclient::NewForm();
    webclient::Field(request, "userId", UserInfo::get_userID());
    Traveler->StartCoroutine(
        Traveler->getMyRewards(webclient::Begin(webclient::Endpoint::GameServer, kRewardsPath, request))
            .AsEnumerator());
}

void Web::GetMyTrophies()
{
    if (Traveler == nullptr)
        return;
    OrmelEngine::WWWForm* request = webclient::NewForm();
    webclient::Field(request, "userId", UserInfo::get_userID());
    Traveler->StartCoroutine(
        Traveler->getMyTrophies(webclient::Begin(webclient::Endpoint::GameServer, kTrophiesPath, request))
            .AsEnumerator());
}

void Web::RankingTrophies()
{
    if (Traveler == nullptr)
        return;
    Traveler->StartCoroutine(
        Traveler->rankingTrophies(webclient::Begin(webclient::Endpoint::GameServer, kRankingTrophiesPath, nullptr))
            .AsEnumerator());
}

void Web::ReclaimReward(brevix::String* rewardId)
{
    if (Traveler == nullptr)
        return;
    OrmelEngine::WWWForm* request = webclient::NewForm();
    webclient::Field(request, "rewardId", rewardId);
    Traveler->StartCoroutine(
        Traveler->reclaimReward(webclient::Begin(webclient::Endpoint::GameServer, kReclaimRewardPath, request))
            .AsEnumerator());
}

// Each waits for its request (a refused one for a frame, so that no event is raised inside
// the call that started it) and raises one event of its pair.
brevix::Enumerator Web::getToonNames(OrmelEngine::WWW* request)
{
    co_yield request;
    webclient::Finish(request, webclient::Endpoint::NameService, GetNamesSuccess, GetNamesFail,
                      webclient::Reply::Plain);
}

brevix::Enumerator Web::getCurrentVersion(OrmelEngine::WWW* request)
{
    co_yield request;
    webclient::Finish(request, webclient::Endpoint::GameServer, GetVersionSuccess, GetVersionFail,
                      webclient::Reply::Plain);
}

brevix::Enumerator Web::getRanking(OrmelEngine::WWW* request)
{
    co_yield request;
    webclient::Finish(request, webclient::Endpoint::GameServer, GetRankingSuccess, GetRankingFail,
                      webclient::Reply::Checked);
}

brevix::Enumerator Web::sendScore(OrmelEngine::WWW* request)
{
    co_yield request;
    webclient::Finish(request, webclient::Endpoint::GameServer, SendScoreSuccess, SendScoreFail,
                      webclient::Reply::Checked);
}

brevix::Enumerator Web::getMyRewards(OrmelEngine::WWW* request)
{
    co_yield request;
    webclient::Finish(request, webclient::Endpoint::GameServer, GetRewardsSuccess, GetRewardsFail,
                      webclient::Reply::Checked);
}

brevix::Enumerator Web::getMyTrophies(OrmelEngine::WWW* request)
{
    co_yield request;
    webclient::Finish(request, webclient::Endpoint::GameServer, GetTrophiesSuccess, GetTrophiesFail,
                      webclient::Reply::Checked);
}

brevix::Enumerator Web::rankingTrophies(OrmelEngine::WWW* request)
{
    co_yield request;
    webclient::Finish(request, webclient::Endpoint::GameServer, RankingTrophiesSuccess, RankingTrophiesFail,
                      webclient::Reply::Checked);
}

brevix::Enumerator Web::reclaimReward(OrmelEngine::WWW* request)
{
    co_yield request;
    webclient::Finish(request, webclient::Endpoint::GameServer, ReclaimRewardSuccess, ReclaimRewardFail,
                      webclient::Reply::Checked);
}

BREVIX_DEFINE_CLASS(Web, OrmelEngine::BrevixBehaviour, kGameImage, "", "Web", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = Web;
    d.AddStaticField("gameServerBase", &Self::gameServerBase);
    d.AddStaticField("displayNameServiceBase", &Self::displayNameServiceBase);
    d.AddStaticField("storePageAddress", &Self::storePageAddress);
    d.AddStaticField("settingsLoaded", &Self::settingsLoaded, kFieldPrivate);
    d.AddStaticField("Traveler", &Self::Traveler);
    d.AddField("form", &Self::form);
    d.AddField("www", &Self::www);
    d.AddStaticField("GetNamesSuccess", &Self::GetNamesSuccess);
    d.AddStaticField("GetNamesFail", &Self::GetNamesFail);
    d.AddStaticField("GetVersionSuccess", &Self::GetVersionSuccess);
    d.AddStaticField("GetVersionFail", &Self::GetVersionFail);
    d.AddStaticField("GetRankingSuccess", &Self::GetRankingSuccess);
    d.AddStaticField("GetRankingFail", &Self::GetRankingFail);
    d.AddStaticField("SendScoreSuccess", &Self::SendScoreSuccess);
    d.AddStaticField("SendScoreFail", &Self::SendScoreFail);
    d.AddStaticField("GetRewardsSuccess", &Self::GetRewardsSuccess);
    d.AddStaticField("GetRewardsFail", &Self::GetRewardsFail);
    d.AddStaticField("GetTrophiesSuccess", &Self::GetTrophiesSuccess);
    d.AddStaticField("GetTrophiesFail", &Self::GetTrophiesFail);
    d.AddStaticField("RankingTrophiesSuccess", &Self::RankingTrophiesSuccess);
    d.AddStaticField("RankingTrophiesFail", &Self::RankingTrophiesFail);
    d.AddStaticField("ReclaimRewardSuccess", &Self::ReclaimRewardSuccess);
    d.AddStaticField("ReclaimRewardFail", &Self::ReclaimRewardFail);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::GetToonNames>("GetToonNames", kMethodPublic);
    d.AddMethod<&Self::GetCurrentVersion>("GetCurrentVersion", kMethodPublic);
    d.AddMethod<&Self::GetRanking>("GetRanking", kMethodPublic, {"week", "serie", "page", "limit"});
    d.AddMethod<&Self::SendScore>("SendScore", kMethodPublic, {"serie", "time"});
    d.AddMethod<&Self::GetMyRewards>("GetMyRewards", kMethodPublic);
    d.AddMethod<&Self::GetMyTrophies>("GetMyTrophies", kMethodPublic);
    d.AddMethod<&Self::RankingTrophies>("RankingTrophies", kMethodPublic);
    d.AddMethod<&Self::ReclaimReward>("ReclaimReward", kMethodPublic, {"rewardId"});
    d.AddMethod<&Self::getToonNames>("getToonNames", kMethodPrivate, {"request"});
    d.AddMethod<&Self::getCurrentVersion>("getCurrentVersion", kMethodPrivate, {"request"});
    d.AddMethod<&Self::getRanking>("getRanking", kMethodPrivate, {"request"});
    d.AddMethod<&Self::sendScore>("sendScore", kMethodPrivate, {"request"});
    d.AddMethod<&Self::getMyRewards>("getMyRewards", kMethodPrivate, {"request"});
    d.AddMethod<&Self::getMyTrophies>("getMyTrophies", kMethodPrivate, {"request"});
    d.AddMethod<&Self::rankingTrophies>("rankingTrophies", kMethodPrivate, {"request"});
    d.AddMethod<&Self::reclaimReward>("reclaimReward", kMethodPrivate, {"request"});
    d.AddMethod<&Self::LoadSettings>("LoadSettings", kMethodPublic);
    d.AddMethod<&Self::ApplySettings>("ApplySettings", kMethodPublic, {"text"});
}
} // namespace Game
