// The device services' stand-ins: the model table behind the device generation, ad banners
// with their layouts and reports, the full-screen movie player, local notifications and the
// permission request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/apple/AdBanner.h"
#include "platform/apple/DeviceInfo.h"
#include "platform/apple/LocalNotifications.h"
#include "platform/apple/MoviePlayer.h"
#include "platform/apple/SharedApplication.h"

using namespace apple;

TEST(DeviceGeneration, KnownModelsTheirFamiliesAndEverythingElse)
{
    const struct
    {
        const char* model;
        int generation;
    } cases[] = {
        {"iPhone1,1", 1},       {"iPhone3,3", 8},       {"iPhone5,4", 17},   {"iPhone7,2", 21},  {"iPhone7,1", 22},
        {"iPod5,1", 14},        {"iPad2,5", 15},        {"iPad3,4", 16},     {"iPad4,9", 23},    {"iPad5,4", 24},
        {"iPhone9,1", 10001},   {"iPad13,1", 10002},    {"iPod9,1", 10003},  {"iPhone", 10001},  {"x86_64", 0},
        {"", 0},                {"iphone7,2", 0},       {"iPhone7,2 ", 10001},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.generation, DeviceGenerationFromModel(c.model)) << c.model;
    EXPECT_EQ(DeviceGenerationFromModel(GetDeviceModel()), GetDeviceGeneration());
}

namespace
{
class Banners : public ::testing::Test
{
protected:
    void SetUp() override { AdBannerReset(); }
    void TearDown() override
    {
        AdBannerReset();
        SetSystemVersion(8, 1);
    }
};
} // namespace

TEST_F(Banners, TypesAreOfferedByTheSystemVersion)
{
    EXPECT_TRUE(AdBannerTypeAvailable(0));
    EXPECT_TRUE(AdBannerTypeAvailable(1));
    EXPECT_FALSE(AdBannerTypeAvailable(2));
    EXPECT_FALSE(AdBannerTypeAvailable(-1));
    SetSystemVersion(5, 1);
    EXPECT_TRUE(AdBannerTypeAvailable(0));
    EXPECT_FALSE(AdBannerTypeAvailable(1));
    SetSystemVersion(6, 0);
    EXPECT_TRUE(AdBannerTypeAvailable(1));
}

TEST_F(Banners, LayoutBitsPlaceTheBannerAndAMoveCentresItAtTheScriptsHeight)
{
    AdBannerSetRootViewSize(400.0f, 800.0f);
    const struct
    {
        int type;
        int layout;
        AdBannerFrame frame;
    } cases[] = {
        {0, 0, {0, 0, 400, 50}},         {0, 1, {0, 750, 400, 50}},       {0, 2, {0, 375, 400, 50}},
        {1, 0, {0, 0, 300, 250}},        {1, 4, {100, 0, 300, 250}},      {1, 8, {50, 0, 300, 250}},
        {1, 5, {100, 550, 300, 250}},    {1, 10, {50, 275, 300, 250}},    {1, 6, {100, 275, 300, 250}},
    };
    for (const auto& c : cases)
    {
        AdBanner* banner = AdBannerCreate(c.type, c.layout);
        AdBannerFrame frame = AdBannerGetFrame(banner);
        EXPECT_EQ(c.frame.x, frame.x) << c.type << "/" << c.layout;
        EXPECT_EQ(c.frame.y, frame.y) << c.type << "/" << c.layout;
        EXPECT_EQ(c.frame.width, frame.width) << c.type << "/" << c.layout;
        EXPECT_EQ(c.frame.height, frame.height) << c.type << "/" << c.layout;
        EXPECT_FALSE(AdBannerIsVisible(banner));
        AdBannerDestroy(banner);
    }

    AdBanner* banner = AdBannerCreate(1, 1);
    AdBannerMove(banner, 0.9f, 0.25f);
    AdBannerFrame right = AdBannerGetFrame(banner);
    AdBannerMove(banner, 0.1f, 0.25f);
    AdBannerFrame left = AdBannerGetFrame(banner);
    EXPECT_EQ(-1, AdBannerGetLayout(banner));
    EXPECT_EQ(right.x, left.x);
    EXPECT_EQ(50.0f, left.x);
    // Its centre half its height below the script's fraction of the height.
    EXPECT_EQ(200.0f + 125.0f, left.y + left.height / 2);
    // A turned root view lays it out again.
    AdBannerSetRootViewSize(800.0f, 400.0f);
    EXPECT_EQ(250.0f, AdBannerGetFrame(banner).x);
    EXPECT_EQ(100.0f, AdBannerGetFrame(banner).y);
    AdBannerDestroy(banner);
}

TEST_F(Banners, LoadedAdsAndTapsAreReportedInOrder)
{
    AdBanner* banner = AdBannerCreate(0, 0);
    EXPECT_FALSE(AdBannerIsLoaded(banner));
    AdBannerTap(banner);
    EXPECT_TRUE(AdBannerTakeEvents().empty());
    AdBannerLoadAd(banner);
    AdBannerTap(banner);
    AdBannerLoadAd(banner);
    EXPECT_TRUE(AdBannerIsLoaded(banner));
    EXPECT_EQ(std::vector<AdBannerEvent>({AdBannerEvent::AdLoaded, AdBannerEvent::ActionBegan, AdBannerEvent::AdLoaded}),
              AdBannerTakeEvents());
    EXPECT_TRUE(AdBannerTakeEvents().empty());
    AdBannerShow(banner, true);
    EXPECT_TRUE(AdBannerIsVisible(banner));
    AdBannerDestroy(banner);
}

TEST(MoviePlayer, PathsURLsAndOneMovieAtATime)
{
    MoviePlayerReset();
    const uint8_t grey[4] = {10, 20, 30, 255};
    SetApplicationBundlePath("/app");
    EXPECT_TRUE(PlayFullScreenMovie("intro.mp4", grey, kMovieControlCancelOnInput, 2));
    MoviePlayback playback = GetMoviePlayback();
    EXPECT_EQ("/app/Data/Raw/intro.mp4", playback.location);
    EXPECT_FALSE(playback.isURL);
    EXPECT_EQ(30, playback.background[2]);
    EXPECT_EQ(2, playback.scalingMode);
    // Nothing happens while a movie plays.
    EXPECT_TRUE(PlayFullScreenMovie("/abs/other.mp4", grey, kMovieControlFull, 1));
    EXPECT_EQ("/app/Data/Raw/intro.mp4", GetMoviePlayback().location);
    MovieTouch();
    EXPECT_FALSE(MovieIsPlaying());

    EXPECT_TRUE(PlayFullScreenMovie("/abs/other.mp4", grey, kMovieControlFull, 1));
    EXPECT_EQ("/abs/other.mp4", GetMoviePlayback().location);
    MovieTouch();
    EXPECT_TRUE(MovieIsPlaying());
    MovieFinish();
    EXPECT_TRUE(PlayFullScreenMovie("http://host/a.mp4", grey, kMovieControlHidden, 1));
    EXPECT_TRUE(GetMoviePlayback().isURL);
    EXPECT_EQ("http://host/a.mp4", GetMoviePlayback().location);
    MoviePlayerReset();
    SetApplicationBundlePath("");
}

TEST(LocalNotifications, TheScheduleKeepsCopiesAndCancelTakesAnEqualOne)
{
    LocalNotificationsReset();
    EXPECT_TRUE(ScheduledLocalNotifications().empty());
    LocalNotification first;
    first.fireDate = 10.0;
    first.alertBody = "Energy full";
    first.userInfo = UserInfo{{"kart", UserInfoValue{UserInfoValue::Kind::Int32, "", 3, 0.0}}};
    LocalNotification second = first;
    second.timeZone = "Europe/Paris";
    ScheduleLocalNotification(first);
    ScheduleLocalNotification(second);
    ScheduleLocalNotification(first);
    first.alertBody = "changed after scheduling";
    std::vector<LocalNotification> scheduled = ScheduledLocalNotifications();
    ASSERT_EQ(3u, scheduled.size());
    EXPECT_EQ("Energy full", *scheduled[0].alertBody);
    EXPECT_EQ("Europe/Paris", *scheduled[1].timeZone);

    CancelLocalNotification(first);
    EXPECT_EQ(3u, ScheduledLocalNotifications().size());
    CancelLocalNotification(scheduled[0]);
    scheduled = ScheduledLocalNotifications();
    ASSERT_EQ(2u, scheduled.size());
    EXPECT_TRUE(scheduled[0].timeZone.has_value());
    LocalNotificationsReset();
}

TEST(LocalNotifications, RegistrationEmptiesTokenAndErrorAndTakesTheNewerPathFromVersion8)
{
    LocalNotificationsReset();
    DidRegisterForRemoteNotifications("token");
    DidFailToRegisterForRemoteNotifications("no network");
    RegisterForRemoteNotifications(1 | 4);
    EXPECT_EQ("", GetRemoteNotificationDeviceToken());
    EXPECT_EQ("", GetRemoteNotificationError());
    SetSystemVersion(7, 1);
    RegisterForRemoteNotifications(2);
    SetSystemVersion(8, 1);
    std::vector<NotificationRegistration> asked = GetNotificationRegistrations();
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ(5, asked[0].types);
    EXPECT_TRUE(asked[0].withSettings);
    EXPECT_EQ(2, asked[1].types);
    EXPECT_FALSE(asked[1].withSettings);
    LocalNotificationsReset();
}
