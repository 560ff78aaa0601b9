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

TEST(DeviceGeneration, EveryRuleOfTheModelTableInItsOrder)
{
    const struct
    {
        // Some rules compare only the start of the text: "iPhone7,10" begins with "iPhone7,1" and
        // gives 22. Others compare the number after the comma: "iPad2,4" gives 10 and "iPad2,5"
        // gives 15. The match is case-sensitive, so "iphone7,2" gives 0.
        const char* model;
        // A known family with an unlisted model gives 10001 for iPhone, 10002 for iPad and 10003
        // for iPod. In the last rows -3 falls below the bound of 5, the overlong number counts as
        // a large one, and "x" reads as 0.
        int generation;
    } cases[] = {
        // One row per rule, and the bounds of the numbered ones.
        {"iPhone2,1", 3},      {"iPhone2,2", 10001},   {"iPhone3,1", 8},      {"iPhone3,", 8},
        {"iPhone4,1", 11},     {"iPhone4,2", 11},      {"iPhone5,1", 13},     {"iPhone5,2", 13},
        {"iPhone5,3", 17},     {"iPhone5,", 13},       {"iPhone6,1", 18},     {"iPhone6,3", 18},
        {"iPhone7,2", 21},     {"iPhone7,2x", 21},     {"iPhone7,1", 22},     {"iPhone7,10", 22},
        {"iPod1,1", 4},        {"iPod2,1", 5},         {"iPod3,1", 6},        {"iPod4,1", 9},
        {"iPod4,2", 10003},    {"iPod5,1", 14},        {"iPod5,2", 14},       {"iPad1,1", 7},
        {"iPad1,2", 10002},    {"iPad2,4", 10},        {"iPad2,5", 15},       {"iPad2,8", 15},
        {"iPad3,3", 12},       {"iPad3,4", 16},        {"iPad3,7", 16},       {"iPad4,3", 19},
        {"iPad4,4", 20},       {"iPad4,6", 20},        {"iPad4,7", 23},       {"iPad4,10", 23},
        {"iPad5,2", 10002},    {"iPad5,3", 24},        {"iPad5,5", 24},
        // The families' fallbacks and what is none of them.
        {"iPhone1,1", 10001},  {"iPhone9,1", 10001},   {"iPhone", 10001},     {"iPad13,1", 10002},
        {"iPod9,1", 10003},    {"x86_64", 0},          {"", 0},               {"iphone7,2", 0},
        // The number is read as atoi reads it, without overflowing.
        {"iPad2,-3", 10},      {"iPad2,99999999999999999999", 15}, {"iPad4,x", 19},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.generation, DeviceGenerationFromModel(c.model)) << c.model;
    // Ties the two functions together for whatever model is in force, so it holds on any machine.
    EXPECT_EQ(DeviceGenerationFromModel(GetDeviceModel()), GetDeviceGeneration());
}

namespace
{
// Gives every test an empty banner state and clears it again afterwards. The system version is
// restored too, because a test may lower it and it outlasts the fixture.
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
    // These first checks use the version already in force, which must be one that offers type 1;
    // the fixture sets it only on the way out.
    EXPECT_TRUE(AdBannerTypeAvailable(0));
    EXPECT_TRUE(AdBannerTypeAvailable(1));
    EXPECT_FALSE(AdBannerTypeAvailable(2));
    EXPECT_FALSE(AdBannerTypeAvailable(-1));
    SetSystemVersion(5, 1);
    EXPECT_TRUE(AdBannerTypeAvailable(0));
    EXPECT_FALSE(AdBannerTypeAvailable(1));
    // 6.0 is the lowest version tried that offers type 1, against 5.1 just before, while type 0 is
    // offered at both.
    SetSystemVersion(6, 0);
    EXPECT_TRUE(AdBannerTypeAvailable(1));
}

TEST_F(Banners, LayoutBitsPlaceAShownBannerAndAHiddenOneSitsBelowTheRootView)
{
    // Centres of shown banners on a 320 x 480 root view.
    const struct
    {
        int type;
        // Bit 1 puts the banner at the bottom and bit 2 in the middle of the height, which a strip
        // ignores. Bit 4 puts it at the right and bit 8 in the middle of the width. Layout 10 is 2
        // + 8, so a type 1 banner is centred both ways at 160, 240.
        int layout;
        // The centres follow from the sizes: a strip is 50 high, so at the bottom its centre is
        // 480 - 25 = 455. Type 1 is 300 x 250, so at the right its centre is 320 - 150 = 170.
        float x, y;
    } cases[] = {
        {0, 0, 160, 25},   {0, 1, 160, 455},  {0, 2, 160, 25},   {0, 3, 160, 455}, // a strip: top or bottom
        {0, 4, 160, 25},   {1, 0, 150, 125},  {1, 4, 170, 125},  {1, 8, 160, 125},
        {1, 5, 170, 355},  {1, 10, 160, 240}, {1, 6, 170, 240},
    };
    for (const auto& c : cases)
    {
        AdBanner* banner = AdBannerCreate(c.type, c.layout);
        AdBannerShow(banner, true);
        AdBannerFrame centre = AdBannerGetCentre(banner);
        EXPECT_EQ(c.x, centre.x) << c.type << "/" << c.layout;
        EXPECT_EQ(c.y, centre.y) << c.type << "/" << c.layout;
        // Hidden: the same x, entirely below the root view.
        AdBannerShow(banner, false);
        EXPECT_EQ(c.x, AdBannerGetCentre(banner).x);
        // The centre lies a full banner height below the edge, so a strip's centre is at 530 and
        // its top at 505, out of sight.
        EXPECT_EQ(480.0f + centre.height, AdBannerGetCentre(banner).y);
        AdBannerDestroy(banner);
    }

    // A move: centred across whatever x says, the top at the script's fraction of the height.
    AdBanner* banner = AdBannerCreate(1, 1);
    AdBannerShow(banner, true);
    AdBannerMove(banner, 0.9f, 0.25f);
    // A move gives up the layout bits, and -1 reports that no layout applies any more.
    EXPECT_EQ(-1, AdBannerGetLayout(banner));
    EXPECT_EQ(160.0f, AdBannerGetCentre(banner).x);
    // 0.25 of the 480 high root view is 120, and it sets the frame's top edge, not the centre.
    EXPECT_EQ(120.0f, AdBannerGetFrame(banner).y);
    AdBannerMove(banner, 0.1f, 0.25f);
    EXPECT_EQ(160.0f, AdBannerGetCentre(banner).x);
    AdBannerDestroy(banner);
}

namespace
{
// Writes each call from the banners into one list, so that a test can check the order across
// different callbacks and not just that they happened.
struct RecordingHost : AdBannerHost
{
    void SetPaused(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
    void UpdateOrientationFromRootController() override { calls.push_back("orientation"); }
    void SetViewTouchProcessing(const UIView*, int mode) override { calls.push_back("touches " + std::to_string(mode)); }
    void ClearViewTouchProcessing(const UIView*) override { calls.push_back("touches cleared"); }
    std::vector<std::string> calls;
};
} // namespace

TEST_F(Banners, AnInAppActionPausesTheGameAndAFailedLoadSlidesTheBannerOff)
{
    RecordingHost host;
    // Set before the banner is created, since creation already reports the touch mode to the host.
    SetAdBannerHost(&host);
    AdBanner* banner = AdBannerCreate(0, 0);
    EXPECT_EQ(std::vector<std::string>{"touches 1"}, host.calls);
    AdBannerShow(banner, true);
    // Refused without an ad, and the host hears nothing of it: the full list checked further down
    // holds a single "pause".
    EXPECT_FALSE(AdBannerBeginInAppAction(banner)); // no ad yet
    AdBannerLoadAd(banner);
    ASSERT_TRUE(AdBannerBeginInAppAction(banner));
    EXPECT_EQ("pause", host.calls.back());
    // Taking the events also empties the queue, so the later check sees just what finishing the
    // action added.
    EXPECT_EQ(std::vector<AdBannerEvent>({AdBannerEvent::AdLoaded}), AdBannerTakeEvents()) << "clicked only at the end";
    AdBannerFinishAction(banner);
    // The orientation is brought up to date before the game resumes, so the game does not run on
    // with the one from before the action.
    EXPECT_EQ((std::vector<std::string>{"touches 1", "pause", "orientation", "resume"}), host.calls);
    EXPECT_EQ(std::vector<AdBannerEvent>({AdBannerEvent::Clicked}), AdBannerTakeEvents());

    testing::internal::CaptureStdout();
    AdBannerFailToLoad(banner, "no inventory");
    EXPECT_EQ("ADBannerView error: no inventory\n", testing::internal::GetCapturedStdout());
    EXPECT_FALSE(AdBannerIsVisible(banner));
    // The failed load hides the banner, which puts a 50 high strip at the same place as an
    // explicit hide.
    EXPECT_EQ(480.0f + 50.0f, AdBannerGetCentre(banner).y);
    AdBannerDestroy(banner);
    EXPECT_EQ("touches cleared", host.calls.back());
    // The host is a local object, so the pointer is withdrawn before it goes out of scope. The
    // banner is destroyed first because its end is still reported to the host.
    SetAdBannerHost(nullptr);
}

TEST_F(Banners, LoadedAdsAndTapsAreReportedInOrder)
{
    AdBanner* banner = AdBannerCreate(0, 0);
    EXPECT_FALSE(AdBannerIsLoaded(banner));
    // A tap counts only once an ad is loaded; this one is dropped and does not turn up after the
    // load.
    AdBannerTap(banner);
    EXPECT_TRUE(AdBannerTakeEvents().empty());
    AdBannerLoadAd(banner);
    AdBannerTap(banner);
    // A second load over an ad already there is reported again, not merged with the first.
    AdBannerLoadAd(banner);
    EXPECT_TRUE(AdBannerIsLoaded(banner));
    EXPECT_EQ(std::vector<AdBannerEvent>({AdBannerEvent::AdLoaded, AdBannerEvent::Clicked, AdBannerEvent::AdLoaded}),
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
    // A relative path is looked up under Data/Raw in the bundle, while absolute paths and URLs are
    // taken as they are.
    EXPECT_EQ("/app/Data/Raw/intro.mp4", playback.location);
    EXPECT_FALSE(playback.isURL);
    EXPECT_EQ(30, playback.background[2]);
    EXPECT_EQ(2, playback.scalingMode);
    // Nothing happens while a movie plays.
    EXPECT_TRUE(PlayFullScreenMovie("/abs/other.mp4", grey, kMovieControlFull, 1));
    EXPECT_EQ("/app/Data/Raw/intro.mp4", GetMoviePlayback().location);
    // The control mode decides what a touch does: with cancel on input it ends the movie, with
    // full controls, further down, it leaves it playing.
    MovieTouch();
    EXPECT_FALSE(MovieIsPlaying());

    EXPECT_TRUE(PlayFullScreenMovie("/abs/other.mp4", grey, kMovieControlFull, 1));
    EXPECT_EQ("/abs/other.mp4", GetMoviePlayback().location);
    MovieTouch();
    EXPECT_TRUE(MovieIsPlaying());
    // Ends the movie explicitly; while it still played, the next request would be ignored.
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
    first.userInfo = PropertyListValue::MakeDictionary();
    first.userInfo->Set("kart", PropertyListValue::MakeInt(3));
    // Differs from the first in its time zone alone, which is enough to make the two unequal and
    // tells them apart in the list.
    LocalNotification second = first;
    second.timeZone = "Europe/Paris";
    ScheduleLocalNotification(first);
    ScheduleLocalNotification(second);
    ScheduleLocalNotification(first);
    // Changes the caller's object only. The scheduled copies keep "Energy full", and the object no
    // longer equals any of them.
    first.alertBody = "changed after scheduling";
    std::vector<LocalNotification> scheduled = ScheduledLocalNotifications();
    ASSERT_EQ(3u, scheduled.size());
    EXPECT_EQ("Energy full", *scheduled[0].alertBody);
    EXPECT_EQ("Europe/Paris", *scheduled[1].timeZone);

    CancelLocalNotification(first);
    // Cancelling goes by equal content, so the changed object matches nothing and all three stay.
    EXPECT_EQ(3u, ScheduledLocalNotifications().size());
    // Two scheduled entries equal this one, but a single call takes just the earlier of them. The
    // entry with the time zone moves to the front.
    CancelLocalNotification(scheduled[0]);
    scheduled = ScheduledLocalNotifications();
    ASSERT_EQ(2u, scheduled.size());
    EXPECT_TRUE(scheduled[0].timeZone.has_value());
    LocalNotificationsReset();
}

TEST(LocalNotifications, RegistrationEmptiesTokenAndErrorAndTakesTheNewerPathFromVersion8)
{
    LocalNotificationsReset();
    // Fills both stores first, so that the empty texts after registering show that they were
    // cleared.
    DidRegisterForRemoteNotifications("token");
    DidFailToRegisterForRemoteNotifications("no network");
    RegisterForRemoteNotifications(1 | 4);
    EXPECT_EQ("", GetRemoteNotificationDeviceToken());
    EXPECT_EQ("", GetRemoteNotificationError());
    SetSystemVersion(7, 1);
    RegisterForRemoteNotifications(2);
    SetSystemVersion(8, 1);
    std::vector<NotificationRegistration> asked = GetNotificationRegistrations();
    // Both requests are kept in the order they were made: 1 | 4 = 5 under 8.1 with settings, then
    // 2 under 7.1 without them.
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ(5, asked[0].types);
    EXPECT_TRUE(asked[0].withSettings);
    EXPECT_EQ(2, asked[1].types);
    EXPECT_FALSE(asked[1].withSettings);
    LocalNotificationsReset();
}
