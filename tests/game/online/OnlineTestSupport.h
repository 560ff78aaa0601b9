#pragma once
// What the online screens' tests against the loopback fake share: texts both ways, the log lines
// seen (first line of each), and frames run with the main run loop between them so that the
// fake's replies reach their requests.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Log/LogMessage.h"
#include "game/online/Web.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Time.h"
#include "support/GameProcess.h"
#include "tests/Runtime/WebRequest/WebRequestTestSupport.h"
#include "tests/game/framework/TouchTestSupport.h"
#include "tests/game/online/FakeGameServer.h"

namespace onlinetest
{
inline brevix::String* T(const std::string& text)
{
    return brevix::NewStringUtf8(text);
}

inline std::string U(brevix::String* text)
{
    return text == nullptr ? std::string() : brevix::ToUtf8(text);
}

inline std::vector<std::string>& LogLines()
{
    static std::vector<std::string> lines;
    return lines;
}

// A log listener that keeps the first line of each message.
inline void ListenLog(const char* text, int, const char*, int, uint32_t, int, int)
{
    std::string line = text;
    LogLines().push_back(line.substr(0, line.find('\n')));
}

inline bool Logged(const std::string& line)
{
    return std::find(LogLines().begin(), LogLines().end(), line) != LogLines().end();
}

// One frame (0.01 s unless said), then a few milliseconds of the main run loop.
inline void Step(double seconds = 0.01)
{
    ormel::support::RunFrame(seconds);
    webtest::RunLoopWhileTransfersOpen(0.005);
}

// Frames until the condition holds (at most 500: about five seconds unless the frames are
// longer), then a few more so that a request that should not come would have come; whether it
// held.
inline bool RunUntil(const std::function<bool()>& done, double seconds = 0.01)
{
    bool met = false;
    for (int frame = 0; frame < 500 && !(met = done()); ++frame)
        Step(seconds);
    for (int frame = 0; frame < 20; ++frame)
        Step(seconds);
    return met || done();
}

// The engine's time of each request the fake saw over `frames` frames of `seconds`.
inline std::vector<double> RequestTimes(const fakeserver::FakeGameServer& fake, int frames, double seconds)
{
    std::vector<double> times;
    for (int frame = 0; frame < frames; ++frame)
    {
        ormel::support::RunFrame(seconds);
        webtest::RunLoopWhileTransfersOpen(0.002);
        while (times.size() < fake.RequestCount())
            times.push_back(OrmelEngine::Time::get_time());
    }
    return times;
}

// A screen's test on the touch table's window: the server client ("Web") on the fake, the log
// lines listened to, and widgets made on objects of their own.
class ServedScreenTest : public frameworktest::TouchTest
{
protected:
    void SetUp() override
    {
        TouchTest::SetUp();
        LogLines().clear();
        SetLogListener(&ListenLog);
        Game::Web::gameServerBase = T(m_Fake.Base());
        AddScript<Game::Web>(Make("Web", Vector3f(0, 0, 0)));
    }
    void TearDown() override
    {
        SetLogListener(nullptr);
        Game::Web::gameServerBase = nullptr;
        TouchTest::TearDown();
    }
    template <class W>
    W* Widget(const std::string& name)
    {
        return AddScript<W>(Make(name, Vector3f(0, 0, 0)));
    }

    fakeserver::FakeGameServer m_Fake;
};
} // namespace onlinetest
