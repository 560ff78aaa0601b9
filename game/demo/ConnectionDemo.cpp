/*
 * Runs a request for a ranking through its success, retry and give-up paths. Ask opens a round by
 * clearing the round's count, subscribing both handlers and sending the request; RankingFail
 * either sends it again or hands Ask to the connection pop-up, which closes the loop. The two
 * events are static, so each round that ends empties them before another can subscribe.
 */
#include "game/demo/ConnectionDemo.h"

#include <string>

#include "game/online/Web.h"
#include "game/online/WebConnection.h"
#include "game/uikit/UILabel.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/StackFrames.h"

namespace Demo
{
namespace connectiondemo
{
Game::WebEvent* Handler(ConnectionDemo* demo, const char* method)
{
    // The last argument is the number of parameters the named method takes: 1 for the ranking
    // handlers, 0 for Ask below.
    return Game::Handler<Game::WebEvent>(ConnectionDemo::StaticClass(), demo, method, 1);
}

void Show(ConnectionDemo* demo, const std::string& text)
{
    if (OrmelEngine::Object::op_Implicit(demo->status))
        demo->status->set_text(brevix::NewStringUtf8(text));
}
} // namespace connectiondemo

void ConnectionDemo::Awake()
{
    BREVIX_FRAME(ConnectionDemo, "Awake");
    if (OrmelEngine::Object::op_Implicit(connection))
        connection->Setup();
}

void ConnectionDemo::Start()
{
    BREVIX_FRAME(ConnectionDemo, "Start");
    Ask();
}

void ConnectionDemo::Ask()
{
    BREVIX_FRAME(ConnectionDemo, "Ask");
    // Only the round's count restarts; failures runs on, so a second round that fails throughout
    // takes the label from 6 to 10.
    tries = 0;
    Game::Subscribe(Game::Web::GetRankingSuccess, connectiondemo::Handler(this, "RankingSuccess"));
    Game::Subscribe(Game::Web::GetRankingFail, connectiondemo::Handler(this, "RankingFail"));
    // The first argument is the lowest int32_t, written as a subtraction because 2147483648 does
    // not fit an int and so cannot simply be negated.
    Game::Web::GetRanking(-2147483647 - 1, 1, 1, 50);
}

void ConnectionDemo::RankingSuccess(brevix::String*)
{
    BREVIX_FRAME(ConnectionDemo, "RankingSuccess");
    Game::Web::GetRankingSuccess = nullptr;
    Game::Web::GetRankingFail = nullptr;
    connectiondemo::Show(this, "Ranking received");
}

void ConnectionDemo::RankingFail(brevix::String*)
{
    BREVIX_FRAME(ConnectionDemo, "RankingFail");
    ++tries;
    ++failures;
    connectiondemo::Show(this, "Failed tries: " + std::to_string(failures));
    // With kTries at 5, failures 1 to 4 ask again and the fifth goes on to the pop-up. The count
    // is raised before the request, so the round would still end if a failure were raised inside
    // GetRanking.
    if (tries < kTries)
    {
        // The handlers stay subscribed for the retry.
        Game::Web::GetRanking(-2147483647 - 1, 1, 1, 50);
        return;
    }
    Game::Web::GetRankingSuccess = nullptr;
    Game::Web::GetRankingFail = nullptr;
    Game::WebConnection::Show(Game::Handler<Game::Reload>(StaticClass(), this, "Ask", 0));
}

BREVIX_DEFINE_CLASS(ConnectionDemo, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "ConnectionDemo",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = ConnectionDemo;
    d.AddField("connection", &Self::connection);
    d.AddField("status", &Self::status);
    d.AddField("tries", &Self::tries, kFieldPrivate);
    d.AddField("failures", &Self::failures, kFieldPrivate);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Ask>("Ask");
    d.AddMethod<&Self::RankingSuccess>("RankingSuccess", kMethodPublic, {"reply"});
    d.AddMethod<&Self::RankingFail>("RankingFail", kMethodPublic, {"error"});
}
} // namespace Demo
