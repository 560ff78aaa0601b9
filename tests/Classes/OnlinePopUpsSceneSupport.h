#pragma once
// What the online pop-ups' player tests share: the client pointed at the loopback fake, the run
// loop turned until the client's latest request has its answer.
#include <gtest/gtest.h>

#include <string>

#include "game/online/Web.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/WebRequest/WWW.h"
#include "tests/Runtime/WebRequest/WebRequestTestSupport.h"
#include "tests/game/online/FakeGameServer.h"

namespace playeronlinepopupstest
{
using fakeserver::FakeAnswer;
using Fake = fakeserver::FakeGameServer;

inline std::string U(brevix::String* text) { return text != nullptr ? brevix::ToUtf8(text) : "<null>"; }

// The client asks the fake, whatever the folder's settings say.
inline void AskTheFake(const Fake& fake)
{
    Game::Web::settingsLoaded = true;
    Game::Web::gameServerBase = Game::Web::displayNameServiceBase = brevix::NewStringUtf8(fake.Base());
}

// The player's run loop turns between frames on the device; here the test turns it until the
// client's latest request has its answer, so that the frames after it do not depend on timing.
inline void AwaitTheAnswer()
{
    ASSERT_NE(Game::Web::Traveler, nullptr);
    ASSERT_TRUE(webtest::RunLoopUntil([] {
        OrmelEngine::WWW* request = Game::Web::Traveler->www;
        return request != nullptr && request->get_isDone();
    })) << "the fake never answered";
}
} // namespace playeronlinepopupstest
