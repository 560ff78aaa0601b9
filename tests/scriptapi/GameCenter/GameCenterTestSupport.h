#pragma once
// The Game Center tests run on the bridge tests' process with the engine's classes set up
// and the scripts installed as the receiver of the shell's Game Center answers. Each test
// starts from a fresh platform: the stand-in service emptied, nothing queued, and the
// script class's static state as its static constructor leaves it. The callbacks record
// what they were called with.
#include <string>
#include <vector>

#include "platform/apple/GameCenter.h"
#include "platform/apple/GameKit.h"
#include "scriptapi/SocialPlatforms/GameCenterPlatform.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

namespace gctest
{
using namespace OrmelEngine;
using namespace OrmelEngine::SocialPlatforms;
using namespace OrmelEngine::SocialPlatforms::GameCenter;
using coretest::RaisedBy;

// Script methods the tests make callbacks of; each call is written down.
struct Callbacks : brevix::Object
{
    static std::vector<std::string>& Calls();
    static brevix::Array<IUserProfile*>* users;
    static brevix::Array<IAchievementDescription*>* descriptions;
    static brevix::Array<IAchievement*>* achievements;
    static brevix::Array<IScore*>* scores;

    static void First(bool ok);
    static void Second(bool ok);
    static void Users(brevix::Array<IUserProfile*>* value);
    static void Descriptions(brevix::Array<IAchievementDescription*>* value);
    static void Achievements(brevix::Array<IAchievement*>* value);
    static void Scores(brevix::Array<IScore*>* value);
    BREVIX_CLASS(Callbacks)
};

template <class D>
D* Callback(const char* method)
{
    return brevix::NewDelegate<D>(nullptr, brevix::ClassFindMethod(Callbacks::StaticClass(), method, 1));
}

inline BoolCallback* First() { return Callback<BoolCallback>("First"); }
inline BoolCallback* Second() { return Callback<BoolCallback>("Second"); }

inline brevix::String* Text(const char* utf8)
{
    return brevix::NewStringUtf8(utf8);
}

inline std::string Utf8(brevix::String* text)
{
    return text != nullptr ? brevix::ToUtf8(text) : "(null)";
}

inline std::string TextOf(brevix::Object* object)
{
    return Utf8(brevix::ObjectToString(object));
}

// A square RGBA photo of one colour.
inline apple::GameKitImage Photo(int32_t size, uint8_t red)
{
    apple::GameKitImage image{size, size, {}};
    for (int32_t i = 0; i < size * size; ++i)
        image.rgba.insert(image.rgba.end(), {red, 0, 0, 255});
    return image;
}

class GameCenterTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The stand-in knows a local player "Me" (G:1, under age, with a photo), two friends
    // (Ann with a photo, Bob without), a stranger and a leaderboard "laps".
    void FillService();
    // Signed in on the service, the answer delivered to the scripts.
    void SignIn();
    // Everything the service was asked answered, and every queued result delivered.
    void AnswerAndDeliver(bool fail = false);
    void DeliverAll();

    GameCenterPlatform* platform = nullptr;
    LogRecorder log;
};
} // namespace gctest
