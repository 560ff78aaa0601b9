#pragma once
// The game's only HTTP client: the game server (weekly rankings, series times, rewards,
// trophies, the published version) and the network's display-name service. Each request is
// started by a static operation, runs as a coroutine on the one live instance (Traveler) and
// ends by raising exactly one of its two static events with one text: the reply body on
// success, an error text on failure. Callers subscribe their handlers first, then start the
// request; they parse the reply themselves (JSONNode) and empty the events as their handlers
// run. The client never retries, shows nothing and logs nothing: that is the callers' part.
//
// Without a live instance a request is dropped silently; only the display-name request fails
// at once with the empty text, so the picker can fall back to the built-in words.
//
// The two bases are settings of the build (a text resource "WebSettings", see LoadSettings).
// A base must be "https://" (the connection verifies the peer and its host name) unless its
// host is the loopback interface; another base fails every request with "Cant load this: "
// and the reason, like a transport failure, and nothing is sent.
#include <cstdint>

#include "platform/script_runtime/corlib/Delegate.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct WWW;
struct WWWForm;
} // namespace OrmelEngine

namespace Game
{
typedef brevix::ActionOf<brevix::String*> WebEvent;

struct Web : OrmelEngine::BrevixBehaviour
{
    static constexpr const char* kDisplayNamesPath = "/qv/flow/display-names";
    static constexpr const char* kVersionPath = "/zalvorix/web/appversion.json";
    static constexpr const char* kRankingPath = "/zalvorix/web/api/user/";
    static constexpr const char* kSendScorePath = "/zalvorix/web/api/user/ranking_update/";
    static constexpr const char* kRewardsPath = "/zalvorix/web/api/user/rewards/";
    static constexpr const char* kTrophiesPath = "/zalvorix/web/api/user/get/trophies/";
    static constexpr const char* kRankingTrophiesPath = "/zalvorix/web/api/user/get/ranking_by_trophies/";
    static constexpr const char* kReclaimRewardPath = "/zalvorix/web/api/user/get/reward/";
    // The prefix of every failure that is not the server's own refusal.
    static constexpr const char* kFailPrefix = "Cant load this: ";
    // A reply body larger than this fails its request ("Cant load this: Reply too large") as soon
    // as it shows to be: by its announced length before the body, else where the data passes it,
    // the transfer stopping there. No reply of the game is near it.
    static constexpr int32_t kMaxReplyBytes = 1024 * 1024;

    // Scheme and host (and port) of the game server and of the display-name service, with no
    // trailing path. Empty: every request fails.
    static brevix::String* gameServerBase;
    static brevix::String* displayNameServiceBase;
    // The game's page in the platform's store, opened by the version check's pop-up; only an
    // "https://" address is opened. Empty: the pop-up's store button does nothing.
    static brevix::String* storePageAddress;

    // The live instance; none until the first Awake.
    static Web* Traveler;
    // The form of the latest POST and the latest request.
    OrmelEngine::WWWForm* form;
    OrmelEngine::WWW* www;

    static WebEvent* GetNamesSuccess;
    static WebEvent* GetNamesFail;
    static WebEvent* GetVersionSuccess;
    static WebEvent* GetVersionFail;
    static WebEvent* GetRankingSuccess;
    static WebEvent* GetRankingFail;
    static WebEvent* SendScoreSuccess;
    static WebEvent* SendScoreFail;
    static WebEvent* GetRewardsSuccess;
    static WebEvent* GetRewardsFail;
    static WebEvent* GetTrophiesSuccess;
    static WebEvent* GetTrophiesFail;
    static WebEvent* RankingTrophiesSuccess;
    static WebEvent* RankingTrophiesFail;
    static WebEvent* ReclaimRewardSuccess;
    static WebEvent* ReclaimRewardFail;

    // The first instance becomes Traveler and outlives scene loads; a later one destroys its
    // own game object.
    void Awake();
    void OnDestroy();

    // GET displayNameServiceBase + "/qv/flow/display-names" (an XML reply).
    static void GetToonNames();
    // GET gameServerBase + "/zalvorix/web/appversion.json" (not tested for "success").
    static void GetCurrentVersion();
    // POST "week" always, and "serie", "page", "limit" each only when 1 or more. Week
    // -2147483648 asks for the current week.
    static void GetRanking(int32_t week, int32_t serie, int32_t page, int32_t limit);
    // POST "userId", "userName", "serie" (always) and "time" in seconds, written with a
    // decimal point whatever the current culture.
    static void SendScore(int32_t serie, float time);
    // POST "userId".
    static void GetMyRewards();
    // POST "userId".
    static void GetMyTrophies();
    // GET.
    static void RankingTrophies();
    // POST "rewardId".
    static void ReclaimReward(brevix::String* rewardId);

    // The requests' coroutines, each waiting on the request it was started with.
    brevix::Enumerator getToonNames(OrmelEngine::WWW* request);
    brevix::Enumerator getCurrentVersion(OrmelEngine::WWW* request);
    brevix::Enumerator getRanking(OrmelEngine::WWW* request);
    brevix::Enumerator sendScore(OrmelEngine::WWW* request);
    brevix::Enumerator getMyRewards(OrmelEngine::WWW* request);
    brevix::Enumerator getMyTrophies(OrmelEngine::WWW* request);
    brevix::Enumerator rankingTrophies(OrmelEngine::WWW* request);
    brevix::Enumerator reclaimReward(OrmelEngine::WWW* request);

    // Reads the text resource "WebSettings" once a process when it exists (the data builder
    // writes it); tests set the statics directly.
    static void LoadSettings();
    static bool settingsLoaded;
    // Applies a settings text: lines "gameServerBase = <base>", "displayNameServiceBase =
    // <base>" and "storePageAddress = <address>", white space around both trimmed, '#' starting a comment line. A line that does
    // not read is logged by its number alone and changes nothing; false when one did not.
    static bool ApplySettings(brevix::String* text);

    // Logs the line with the reply's length in place of the reply: replies carry other players'
    // identifiers and names, which stay out of the log. The screens log their replies so.
    static void LogReply(const char* line, brevix::String* reply);
    BREVIX_CLASS(Web)
};
} // namespace Game
