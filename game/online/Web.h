#pragma once
// The game server's client as far as the front end asks it: the weekly ranking. A request is
// a form posted through the engine's web request to the ranking path below serverAddress; the
// answer arrives through the two static events, the reply's text on success and the error's
// text on failure, once per request. Requests are run by the web object Traveler; without it
// nothing is asked.
#include <cstdint>

#include "platform/script_runtime/corlib/Delegate.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct Web : OrmelEngine::BrevixBehaviour
{
    // Below serverAddress.
    static constexpr const char* kRankingPath = "/ranking";
    // A ranking reply larger than this is refused.
    static constexpr int32_t kMaxReplyBytes = 1024 * 1024;

    // The game server, "http://host[:port]"; a setting. Empty: every request fails.
    static brevix::String* serverAddress;
    static Web* Traveler;
    static brevix::ActionOf<brevix::String*>* GetRankingSuccess;
    static brevix::ActionOf<brevix::String*>* GetRankingFail;

    void Awake();
    void OnDestroy();
    static void GetRanking(int32_t week, int32_t serie, int32_t page, int32_t limit);
    brevix::Enumerator PostRanking(int32_t week, int32_t serie, int32_t page, int32_t limit);
    BREVIX_CLASS(Web)
};
} // namespace Game
