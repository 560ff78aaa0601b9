// The device services through the script API and their internal calls: ad banners (types,
// placing by script, loaded ads and taps reaching the static events), interstitials' loads,
// the device generation, full-screen movies, and local notifications with their dates, user
// data and schedule.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "Runtime/ScriptBindings/iOSServicesBindings.h"
#include "platform/apple/AdBanner.h"
#include "platform/apple/DeviceInfo.h"
#include "platform/apple/LocalNotifications.h"
#include "platform/apple/MoviePlayer.h"
#include "platform/apple/PropertyList.h"
#include "platform/script_runtime/corlib/Collections/ArrayList.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/iOS/ADBannerView.h"
#include "scriptapi/iOS/ADInterstitialAd.h"
#include "scriptapi/iOS/Handheld.h"
#include "scriptapi/iOS/LocalNotification.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

namespace iostest
{
// Handlers for the banner events: each counts its calls.
struct BannerListeners : brevix::Object
{
    // Static because the handlers run without a target object. Loads of banners and of
    // interstitials both count in `loads`, so a test that listens to either must start from zero,
    // which the fixture's SetUp sees to.
    static int32_t loads;
    static int32_t clicks;
    static void Loaded() { ++loads; }
    static void Clicked() { ++clicks; }
    BREVIX_CLASS(BannerListeners)
};
int32_t BannerListeners::loads;
int32_t BannerListeners::clicks;
} // namespace iostest

// The names given here are the ones Handler looks up, so renaming a method means changing the
// string here and in the tests that ask for it.
BREVIX_DEFINE_CLASS(iostest::BannerListeners, brevix::Object, bridgetest::kImage, "Tests", "BannerListeners",
                    brevix::kTypePublic)
{
    d.AddMethod<&iostest::BannerListeners::Loaded>("Loaded", brevix::kMethodPublic);
    d.AddMethod<&iostest::BannerListeners::Clicked>("Clicked", brevix::kMethodPublic);
}

namespace iostest
{
using namespace OrmelEngine;
using coretest::RaisedBy;

namespace
{
// Builds a delegate of type D over a static method of BannerListeners. The target is null because
// the method is static, and the lookup asks for a method with no parameters. `name` has to be one
// registered above: "Loaded" or "Clicked".
template <class D>
D* Handler(const char* name)
{
    return brevix::NewDelegate<D>(nullptr, brevix::ClassFindMethod(BannerListeners::StaticClass(), name, 0));
}

// Fixture for banners and interstitials. The native banners, the screen size and the script events
// are shared by the whole process, so they are reset before each test and the banners and events
// once more after it.
class ScriptBanners : public ::testing::Test
{
protected:
    void SetUp() override
    {
        apple::AdBannerReset();
        // The root view is 320 x 480 while the shell is 640 x 960 pixels, two pixels to one view
        // unit on each axis. The expected frames below are in view units, the positions set by
        // script in pixels.
        apple::AdBannerSetRootViewSize(320.0f, 480.0f);
        static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetShellSize(640, 960);
        BannerListeners::loads = 0;
        BannerListeners::clicks = 0;
        // The events are static fields, so a handler left by one test would still be called in the
        // next and spoil its counts.
        ADBannerView::onBannerWasLoaded = nullptr;
        ADBannerView::onBannerWasClicked = nullptr;
        ADInterstitialAd::onInterstitialWasLoaded = nullptr;
    }
    void TearDown() override
    {
        apple::AdBannerReset();
        // The availability test lowers the version. Setting 8.1 again lets later tests create a
        // MediumRect, which 5.1 does not offer.
        apple::SetSystemVersion(8, 1);
        ADBannerView::onBannerWasLoaded = nullptr;
        ADBannerView::onBannerWasClicked = nullptr;
        ADInterstitialAd::onInterstitialWasLoaded = nullptr;
    }

    // Allocation and construction are separate steps here: New gives the object and ctor must run
    // before `_bannerView` is read. The tests end the banner themselves with Finalize.
    ADBannerView* NewBanner(ADBannerView::Type type, ADBannerView::Layout layout)
    {
        auto* banner = brevix::New<ADBannerView>();
        banner->ctor(type, layout);
        return banner;
    }
};

brevix::Hashtable* Table()
{
    return brevix::Hashtable::Create();
}

// A table as the interface scripts hand it in, and a dictionary handed out read as a table.
brevix::IDictionary* AsDictionary(brevix::Hashtable* table)
{
    // Only the pointer's type changes; nothing is copied, so the callee sees the very table the
    // test filled.
    return reinterpret_cast<brevix::IDictionary*>(table);
}

// The cast is unchecked, so the class is compared first and a mismatch fails the test. Null passes
// through without a failure, which lets callers test for it.
brevix::Hashtable* AsTable(brevix::IDictionary* dictionary)
{
    if (dictionary != nullptr && dictionary->klass != brevix::Hashtable::StaticClass())
        ADD_FAILURE() << "a dictionary of another class";
    return reinterpret_cast<brevix::Hashtable*>(dictionary);
}

brevix::String* Text(const char* utf8)
{
    return brevix::NewStringUtf8(utf8);
}

// Fixture for local notifications. The schedule and the permission requests live on the platform's
// side and outlast a test, and several tests count them from empty.
class ScriptNotifications : public ::testing::Test
{
protected:
    void SetUp() override { apple::LocalNotificationsReset(); }
    void TearDown() override { apple::LocalNotificationsReset(); }

    // After ctor, `notificationWrapper` points to the native notification. The caller ends the
    // object with Destroy or Finalize.
    LocalNotification* NewNotification()
    {
        auto* notification = brevix::New<LocalNotification>();
        notification->ctor();
        return notification;
    }
    // The fire date the native notification holds after the script set it.
    double FireDateOf(brevix::DateTime date)
    {
        LocalNotification* notification = NewNotification();
        notification->set_fireDate(date);
        // The native object has to be read before Destroy, which sets the wrapper to null.
        apple::LocalNotification* native = static_cast<apple::LocalNotification*>(notification->notificationWrapper);
        // A missing date becomes NaN, which equals nothing, so the caller's EXPECT_EQ fails
        // instead of the test reading an empty optional.
        double seconds = native->fireDate.value_or(std::nan(""));
        notification->Destroy();
        return seconds;
    }
};
} // namespace

TEST_F(ScriptBanners, TypesAvailableFollowTheSystemVersion)
{
    EXPECT_TRUE(ADBannerView::IsAvailable(ADBannerView::Type::Banner));
    EXPECT_TRUE(ADBannerView::IsAvailable(ADBannerView::Type::MediumRect));
    // A number that is neither of the two types is answered with false rather than an error.
    EXPECT_FALSE(ADBannerView::IsAvailable(static_cast<ADBannerView::Type>(2)));
    // 5.1 and 6.0 lie on either side of the version that brings MediumRect; Banner is there on
    // both.
    apple::SetSystemVersion(5, 1);
    EXPECT_TRUE(ADBannerView::IsAvailable(ADBannerView::Type::Banner));
    EXPECT_FALSE(ADBannerView::IsAvailable(ADBannerView::Type::MediumRect));
    apple::SetSystemVersion(6, 0);
    EXPECT_TRUE(ADBannerView::IsAvailable(ADBannerView::Type::MediumRect));
}

TEST_F(ScriptBanners, APositionInPixelsReachesTheBannerAsFractionsAndTheBannerStaysCentred)
{
    // The frames expected below fit a banner 300 wide and 250 high. BottomRight in a 320 x 480
    // view then gives x = 320 - 300 = 20 and y = 480 - 250 = 230.
    ADBannerView* banner = NewBanner(ADBannerView::Type::MediumRect, ADBannerView::Layout::BottomRight);
    auto* native = static_cast<apple::AdBanner*>(banner->_bannerView);
    ASSERT_NE(nullptr, native);
    // Hidden, it waits below the root view; shown, it stands at its layout's place.
    EXPECT_EQ(20.0f, apple::AdBannerGetFrame(native).x);
    // While hidden the banner is parked past the lower edge by half its height, 480 + 125 = 605,
    // but already has its layout's x.
    EXPECT_EQ(480.0f + 125.0f, apple::AdBannerGetFrame(native).y);
    EXPECT_FALSE(apple::AdBannerIsVisible(native));
    banner->set_visible(true);
    EXPECT_TRUE(apple::AdBannerIsVisible(native));
    EXPECT_EQ(230.0f, apple::AdBannerGetFrame(native).y);

    // The pixels are divided by the shell's size: 320 / 640 = 0.5 and 480 / 960 = 0.5.
    banner->set_position(Vector2{320.0f, 480.0f});
    float x = 0.0f;
    float y = 0.0f;
    apple::AdBannerGetMovedTo(native, x, y);
    EXPECT_EQ(0.5f, x);
    EXPECT_EQ(0.5f, y);
    // An explicit position replaces the layout, and -1 says that none applies any more.
    EXPECT_EQ(-1, apple::AdBannerGetLayout(native));
    // The fraction 0.5 is not used for x: centring gives (320 - 300) / 2 = 10. For y it is, as the
    // top edge: 0.5 * 480 = 240.
    EXPECT_EQ(10.0f, apple::AdBannerGetFrame(native).x);
    EXPECT_EQ(240.0f, apple::AdBannerGetFrame(native).y);
    // Whatever x says, the banner stays centred.
    banner->set_position(Vector2{600.0f, 480.0f});
    // 600 / 640 is 0.9375, far to the right if it were applied, yet x is still 10.
    EXPECT_EQ(10.0f, apple::AdBannerGetFrame(native).x);

    EXPECT_FALSE(banner->get_loaded());
    // The loaded state is read straight from the native banner, so it changes at once; the events,
    // by contrast, wait for DeliverShellNotifications.
    apple::AdBannerLoadAd(native);
    EXPECT_TRUE(banner->get_loaded());
    banner->Finalize();
}

TEST_F(ScriptBanners, AScreenWithoutWidthOrHeightGivesAFinitePosition)
{
    ADBannerView* banner = NewBanner(ADBannerView::Type::Banner, ADBannerView::Layout::Top);
    auto* native = static_cast<apple::AdBanner*>(banner->_bannerView);
    // No width, no height, and neither. With the two positions below this covers both bad
    // divisions: 0 / 0 would be NaN and 320 / 0 infinity.
    const int sizes[][2] = {{0, 960}, {640, 0}, {0, 0}};
    for (const auto& size : sizes)
    {
        SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]));
        // The size must be set before the position, since the fractions are worked out from the
        // screen as it is when set_position runs.
        static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetShellSize(size[0], size[1]);
        for (const Vector2& position : {Vector2{0.0f, 0.0f}, Vector2{320.0f, 480.0f}})
        {
            banner->set_position(position);
            float x = -1.0f;
            float y = -1.0f;
            apple::AdBannerGetMovedTo(native, x, y);
            EXPECT_TRUE(std::isfinite(x) && std::isfinite(y)) << x << ", " << y;
            EXPECT_TRUE(std::isfinite(apple::AdBannerGetFrame(native).x));
            EXPECT_TRUE(std::isfinite(apple::AdBannerGetFrame(native).y));
        }
    }
    // A side of no pixels puts the banner at its start.
    static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetShellSize(640, 0);
    // The width is still 640, so x is 320 / 640 = 0.5 as usual; y becomes 0 in place of 480 / 0.
    banner->set_position(Vector2{320.0f, 480.0f});
    // -1 differs from both expected values, so an output left unwritten fails the checks.
    float x = -1.0f;
    float y = -1.0f;
    apple::AdBannerGetMovedTo(native, x, y);
    EXPECT_EQ(0.5f, x);
    EXPECT_EQ(0.0f, y);
    banner->Finalize();
}

TEST_F(ScriptBanners, AHandlerAddedTwiceRunsTwicePerLoadAndOnceAfterOneRemoval)
{
    ADBannerView* banner = NewBanner(ADBannerView::Type::Banner, ADBannerView::Layout::Top);
    auto* native = static_cast<apple::AdBanner*>(banner->_bannerView);
    auto* loaded = Handler<ADBannerView::BannerWasLoadedDelegate>("Loaded");
    // Adding the same delegate again is not filtered out: the event then holds two entries, and
    // each runs.
    ADBannerView::add_onBannerWasLoaded(loaded);
    ADBannerView::add_onBannerWasLoaded(loaded);
    ADBannerView::add_onBannerWasClicked(Handler<ADBannerView::BannerWasClickedDelegate>("Clicked"));

    apple::AdBannerLoadAd(native);
    // A load is only noted at first. Handlers run when DeliverShellNotifications is called, so the
    // count is still 0 here and 2 after it.
    EXPECT_EQ(0, BannerListeners::loads);
    DeliverShellNotifications();
    EXPECT_EQ(2, BannerListeners::loads);
    EXPECT_EQ(0, BannerListeners::clicks);

    // Removal takes away one of the two entries, not both. The next load therefore adds one: 2 + 1
    // = 3.
    ADBannerView::remove_onBannerWasLoaded(loaded);
    apple::AdBannerLoadAd(native);
    // A load and a tap waiting for the same delivery each reach their own event.
    apple::AdBannerTap(native);
    DeliverShellNotifications();
    EXPECT_EQ(3, BannerListeners::loads);
    EXPECT_EQ(1, BannerListeners::clicks);

    // Without handlers the reports fire nothing.
    ADBannerView::remove_onBannerWasLoaded(loaded);
    // Removing the last entry leaves the field null, and the delivery below has to cope with that;
    // the count stays at 3.
    EXPECT_EQ(nullptr, ADBannerView::onBannerWasLoaded);
    apple::AdBannerLoadAd(native);
    DeliverShellNotifications();
    EXPECT_EQ(3, BannerListeners::loads);
    banner->Finalize();
}

TEST_F(ScriptBanners, AnInterstitialsLoadReachesItsHandlersOnceAtTheNextDelivery)
{
    auto* loaded = Handler<ADInterstitialAd::InterstitialWasLoadedDelegate>("Loaded");
    // Two entries of one handler are added so that the count tells handlers from marks: two marks
    // and two entries give 2, where a call per mark would give 4.
    ADInterstitialAd::add_onInterstitialWasLoaded(loaded);
    ADInterstitialAd::add_onInterstitialWasLoaded(loaded);
    MarkInterstitialLoaded();
    MarkInterstitialLoaded();
    EXPECT_EQ(0, BannerListeners::loads);
    DeliverShellNotifications();
    EXPECT_EQ(2, BannerListeners::loads) << "each handler once, however often it was marked";
    // The delivery used up the mark, so a second one without a new mark calls nobody.
    DeliverShellNotifications();
    EXPECT_EQ(2, BannerListeners::loads);

    // One entry is left, so one new mark brings the count from 2 to 3.
    ADInterstitialAd::remove_onInterstitialWasLoaded(loaded);
    MarkInterstitialLoaded();
    DeliverShellNotifications();
    EXPECT_EQ(3, BannerListeners::loads);
    ADInterstitialAd::remove_onInterstitialWasLoaded(loaded);
    EXPECT_EQ(nullptr, ADInterstitialAd::onInterstitialWasLoaded);
    MarkInterstitialLoaded();
    DeliverShellNotifications();
    EXPECT_EQ(3, BannerListeners::loads);
}

TEST(ScriptDevice, TheGenerationIsTheModelTables)
{
    // The expected value is looked up from the model the platform reports, not written as a
    // constant, so the test holds whatever model that is.
    EXPECT_EQ(apple::DeviceGenerationFromModel(apple::GetDeviceModel()), (int)iPhone::get_generation());
}

TEST(ScriptMovies, AMoviePlaysWithAspectFitUnlessToldAndItsColourBecomesBytes)
{
    // There is no fixture here and the player's state is shared, so a movie left playing would
    // keep this one from starting.
    apple::MoviePlayerReset();
    // One channel for each case of the conversion to bytes: 1.5 is clamped to 255, -1 to 0, 0.5
    // gives 127.5 and rounds up to 128, and NaN becomes 0.
    Color colour{1.5f, -1.0f, 0.5f, std::nanf("")};
    EXPECT_TRUE(Handheld::PlayFullScreenMovie(Text("intro.mp4"), colour, FullScreenMovieControlMode::Full));
    apple::MoviePlayback playback = apple::GetMoviePlayback();
    // The call above names no scaling mode; this overload supplies AspectFit.
    EXPECT_EQ((int)FullScreenMovieScalingMode::AspectFit, playback.scalingMode);
    EXPECT_EQ((int)FullScreenMovieControlMode::Full, playback.controlMode);
    EXPECT_EQ(255, playback.background[0]);
    EXPECT_EQ(0, playback.background[1]);
    EXPECT_EQ(128, playback.background[2]);
    EXPECT_EQ(0, playback.background[3]);
    // The first movie has to end before the next call, because a movie that is still playing is
    // not replaced.
    apple::MovieFinish();

    Color black{0.0f, 0.0f, 0.0f, 1.0f};
    // The internal call takes the scaling mode explicitly, so a value other than the default shows
    // that it is passed on.
    EXPECT_TRUE(Handheld::INTERNAL_CALL_PlayFullScreenMovie(Text("https://host/m.mp4"), black,
                                                            FullScreenMovieControlMode::CancelOnInput,
                                                            FullScreenMovieScalingMode::Fill));
    EXPECT_EQ((int)FullScreenMovieScalingMode::Fill, apple::GetMoviePlayback().scalingMode);
    EXPECT_TRUE(apple::GetMoviePlayback().isURL);
    // One that cannot start while another plays still answers true.
    EXPECT_TRUE(Handheld::PlayFullScreenMovie(Text("other.mp4"), black, FullScreenMovieControlMode::Full));
    // The location is still that of the earlier movie: the return value alone does not tell
    // whether the new one started.
    EXPECT_EQ("https://host/m.mp4", apple::GetMoviePlayback().location);
    apple::MoviePlayerReset();
}

TEST_F(ScriptNotifications, FireDatesAreSecondsFromTheReferenceDate)
{
    using brevix::DateTime;
    using brevix::DateTimeKind;
    // The reference date is the start of 2001 in UTC, so this date is 0, and one day later is 24 *
    // 3600 = 86400.
    EXPECT_EQ(0.0, FireDateOf(DateTime::Create(2001, 1, 1, 0, 0, 0, DateTimeKind::Utc)));
    EXPECT_EQ(86400.0, FireDateOf(DateTime::Create(2001, 1, 2, 0, 0, 0, DateTimeKind::Utc)));
    // Dates before the reference are negative and keep their fraction: half a second before it is
    // -0.5.
    EXPECT_EQ(-0.5, FireDateOf(DateTime::Create(2000, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc)));
    // From 1970 to 2001 there are 31 years with 8 leap days, 11323 days in all, and 11323 * 86400
    // = 978307200.
    EXPECT_EQ(-978307200.0, FireDateOf(DateTime::Create(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc)));
    // A local time is taken to UTC first.
    DateTime local = DateTime::Create(2001, 1, 1, 0, 0, 0, DateTimeKind::Local);
    // The expected value is computed with the machine's own offset, so the test does not depend on
    // its time zone. A tick is 100 nanoseconds, hence the division by 1e7 to get seconds.
    EXPECT_EQ(static_cast<double>(local.ToUniversalTime().get_Ticks() - LocalNotification::m_NSReferenceDateTicks) /
                  1e7,
              FireDateOf(local));
}

TEST_F(ScriptNotifications, UserDataCrossesAsPropertyListValuesAndBack)
{
    using apple::PropertyListValue;
    LocalNotification* notification = NewNotification();
    // User data that was never set reads as an empty table, not as null.
    brevix::Hashtable* none = AsTable(notification->get_userInfo());
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(0, none->get_Count());

    // One entry for each kind of value that can cross, plus a null. The numbers differ in width
    // and type because each must come back as the type it went in as.
    brevix::Hashtable* info = Table();
    info->Add(Text("kart"), brevix::BoxValue(int32_t{3}));
    info->Add(Text("laps"), brevix::BoxValue(int64_t{1} << 40));
    info->Add(Text("energy"), brevix::BoxValue(2.5));
    info->Add(Text("speed"), brevix::BoxValue(1.25f));
    info->Add(Text("name"), Text("Zip"));
    info->Add(Text("full"), brevix::BoxValue(true));
    info->Add(Text("at"), brevix::BoxValue(brevix::DateTime::Create(2001, 1, 1, 0, 0, 0, brevix::DateTimeKind::Utc)));
    info->Add(Text("nothing"), nullptr);
    // A list made up of bytes alone crosses as one block of data. An empty list has no element to
    // show that, and crosses as an array.
    brevix::ArrayList* bytes = brevix::ArrayList::Create();
    bytes->Add(brevix::BoxValue(uint8_t{7}));
    bytes->Add(brevix::BoxValue(uint8_t{255}));
    info->Add(Text("bytes"), bytes);
    info->Add(Text("empty"), brevix::ArrayList::Create());
    brevix::Hashtable* inner = Table();
    // A list of several types stays an array, and its null element is left out. Being inside
    // another table, it also shows that nested values are converted.
    brevix::ArrayList* mixed = brevix::ArrayList::Create();
    mixed->Add(Text("a"));
    mixed->Add(nullptr);
    mixed->Add(brevix::BoxValue(int32_t{1}));
    inner->Add(Text("mixed"), mixed);
    info->Add(Text("inner"), inner);
    notification->set_userInfo(AsDictionary(info));

    // The platform's side: the values' kinds and codes; the null value left out.
    const auto* native = static_cast<apple::LocalNotification*>(notification->notificationWrapper);
    const PropertyListValue& stored = *native->userInfo;
    // Eleven entries were added, and the null one is not stored: 11 - 1 = 10.
    EXPECT_EQ(10u, stored.entries.size());
    EXPECT_EQ(nullptr, stored.Find("nothing"));
    // A 32-bit and a 64-bit integer are stored as different kinds, which is how the way back can
    // tell which box to make.
    EXPECT_EQ(PropertyListValue::MakeInt(3), *stored.Find("kart"));
    EXPECT_EQ(PropertyListValue::MakeInteger(int64_t{1} << 40), *stored.Find("laps"));
    EXPECT_EQ(PropertyListValue::MakeFloat(1.25f), *stored.Find("speed"));
    EXPECT_EQ(PropertyListValue::MakeBool(true), *stored.Find("full"));
    EXPECT_EQ(PropertyListValue::MakeDate(0.0), *stored.Find("at"));
    EXPECT_EQ(PropertyListValue::MakeData({7, 255}), *stored.Find("bytes"));
    EXPECT_EQ(PropertyListValue::MakeArray(), *stored.Find("empty"));
    const PropertyListValue* storedMixed = stored.Find("inner")->Find("mixed");
    ASSERT_NE(nullptr, storedMixed);
    EXPECT_EQ(2u, storedMixed->elements.size()) << "the null element left out";

    // And back as a new table of the scripts' values.
    auto* copy = AsTable(notification->get_userInfo());
    ASSERT_NE(nullptr, copy);
    // The getter builds a new table on the way back, so changes to the result do not reach the
    // table the script handed in.
    EXPECT_NE(info, copy);
    EXPECT_EQ(10, copy->get_Count());
    EXPECT_EQ(3, *static_cast<int32_t*>(brevix::Unbox(copy->get_Item(Text("kart")))));
    EXPECT_EQ(int64_t{1} << 40, *static_cast<int64_t*>(brevix::Unbox(copy->get_Item(Text("laps")))));
    EXPECT_EQ(2.5, *static_cast<double*>(brevix::Unbox(copy->get_Item(Text("energy")))));
    EXPECT_EQ(1.25f, *static_cast<float*>(brevix::Unbox(copy->get_Item(Text("speed")))));
    EXPECT_EQ("Zip", brevix::ToUtf8(static_cast<brevix::String*>(copy->get_Item(Text("name")))));
    brevix::Object* full = copy->get_Item(Text("full"));
    // The class is asserted before unboxing, because the cast below would read any box as a bool,
    // even one holding a number.
    ASSERT_EQ(brevix::ClassOf<bool>(), full->klass) << "a boolean returns boxed";
    EXPECT_TRUE(*static_cast<bool*>(brevix::Unbox(full)));
    brevix::Object* at = copy->get_Item(Text("at"));
    ASSERT_EQ(brevix::ClassOf<brevix::DateTime>(), at->klass);
    // The ticks from year 1 to the start of 2001: 730485 days of 864000000000 ticks each. The
    // stored 0.0 seconds has come back as the same date.
    EXPECT_EQ(631139040000000000, static_cast<brevix::DateTime*>(brevix::Unbox(at))->get_Ticks());
    brevix::Object* byteList = copy->get_Item(Text("bytes"));
    // The data block returns as a list of boxed bytes, the shape it had when set, and not as a
    // byte array.
    ASSERT_EQ(brevix::ArrayList::StaticClass(), byteList->klass);
    auto* returned = static_cast<brevix::ArrayList*>(byteList);
    ASSERT_EQ(2, returned->get_Count());
    EXPECT_EQ(brevix::ClassOf<uint8_t>(), returned->get_Item(1)->klass);
    EXPECT_EQ(255, *static_cast<uint8_t*>(brevix::Unbox(returned->get_Item(1))));
    EXPECT_EQ(0, static_cast<brevix::ArrayList*>(copy->get_Item(Text("empty")))->get_Count());
    brevix::Object* innerCopy = copy->get_Item(Text("inner"));
    ASSERT_EQ(brevix::Hashtable::StaticClass(), innerCopy->klass);
    EXPECT_EQ(2, static_cast<brevix::ArrayList*>(static_cast<brevix::Hashtable*>(innerCopy)->get_Item(Text("mixed")))
                     ->get_Count());

    // A platform number of another type code (a short integer) is dropped.
    static_cast<apple::LocalNotification*>(notification->notificationWrapper)->userInfo->Set("short", PropertyListValue::MakeNumber("s", 5));
    // The platform's dictionary now has 11 entries; the one that cannot be converted is skipped
    // without an exception, so the script still sees 10.
    EXPECT_EQ(10, AsTable(notification->get_userInfo())->get_Count());

    // Null clears the data, and reading it then gives an empty table again.
    notification->set_userInfo(nullptr);
    EXPECT_EQ(0, AsTable(notification->get_userInfo())->get_Count());
    notification->Destroy();
}

TEST_F(ScriptNotifications, UserDataOfAnotherKeyOrValueOrTooDeepIsRefusedLeavingTheDataAsItWas)
{
    LocalNotification* notification = NewNotification();
    // This single entry is the data that must survive each refusal; the count of 1 in the loop
    // below checks it.
    brevix::Hashtable* kept = Table();
    kept->Add(Text("kart"), brevix::BoxValue(int32_t{3}));
    notification->set_userInfo(AsDictionary(kept));

    // Dictionaries nested `levels` deep, the innermost holding a number.
    auto nested = [](int levels) {
        // The loop adds levels - 1 tables below the outer one. nested(1) is one table with "n" in
        // it, and nested(3) is next, next, n.
        brevix::Hashtable* outer = Table();
        brevix::Hashtable* current = outer;
        for (int level = 1; level < levels; ++level)
        {
            brevix::Hashtable* next = Table();
            current->Add(Text("next"), next);
            current = next;
        }
        current->Add(Text("n"), brevix::BoxValue(int32_t{1}));
        return outer;
    };
    brevix::Hashtable* numberKey = Table();
    numberKey->Add(brevix::BoxValue(int32_t{1}), Text("one"));
    brevix::Hashtable* shortValue = Table();
    // A 16-bit integer is not among the accepted value types, although 32-bit and 64-bit ones are.
    shortValue->Add(Text("short"), brevix::BoxValue(int16_t{2}));
    brevix::Hashtable* badByte = Table();
    brevix::ArrayList* bytes = brevix::ArrayList::Create();
    // The list begins with a byte and goes on with an int. Such a list is refused, unlike the mix
    // of text and number in the test above.
    bytes->Add(brevix::BoxValue(uint8_t{1}));
    bytes->Add(brevix::BoxValue(int32_t{2}));
    badByte->Add(Text("bytes"), bytes);
    brevix::Hashtable* itself = Table();
    // A table that contains itself has no end. It must be answered with the exception, as the 65
    // levels are, and not followed until the stack runs out.
    itself->Add(Text("me"), itself);
    brevix::Hashtable* listInItself = Table();
    brevix::ArrayList* loop = brevix::ArrayList::Create();
    loop->Add(loop);
    listInItself->Add(Text("loop"), loop);

    const char* kInvalid = "OrmelException: Invalid key/value type.";
    const std::pair<const char*, brevix::Hashtable*> refused[] = {
        {"an integer key", numberKey},  {"a short value", shortValue},        {"a list of bytes and more", badByte},
        {"a table in itself", itself}, {"a list in itself", listInItself}, {"65 deep", nested(65)},
    };
    for (const auto& [what, refusedTable] : refused)
    {
        // A structured binding cannot be captured by a lambda before C++20, so the pointer is
        // copied to a plain variable first.
        brevix::Hashtable* table = refusedTable;
        EXPECT_EQ(kInvalid, RaisedBy([&] { notification->set_userInfo(AsDictionary(table)); })) << what;
        EXPECT_EQ(1, AsTable(notification->get_userInfo())->get_Count()) << what;
    }
    // An empty string from RaisedBy means that nothing was raised: 64 levels are accepted, and 65
    // is the first depth refused.
    EXPECT_EQ("", RaisedBy([&] { notification->set_userInfo(AsDictionary(nested(64))); }));

    // A platform date that no DateTime holds (or no number at all) is refused, not overflowed.
    auto* native = static_cast<apple::LocalNotification*>(notification->notificationWrapper);
    // 1e20 seconds is 1e27 ticks, far beyond the 64-bit tick count, in either direction. NaN needs
    // its own case because every ordered comparison with it is false.
    for (double seconds : {1e20, -1e20, std::nan("")})
    {
        // The dates are put straight into the native data, since no script DateTime could carry
        // them there. A fresh dictionary also removes the 64 nested levels, so the date is the one
        // thing that can be refused.
        native->userInfo = apple::PropertyListValue::MakeDictionary();
        native->userInfo->Set("at", apple::PropertyListValue::MakeDate(seconds));
        EXPECT_EQ(kInvalid, RaisedBy([&] { notification->get_userInfo(); })) << seconds;
    }
    // The last tick DateTime holds still converts.
    native->userInfo->Set("at", apple::PropertyListValue::MakeDate(
                                    static_cast<double>(brevix::DateTime::MaxTicks - 631139040000000000) / 1e7));
    // Set replaced the NaN under the same key, so there is one entry. So many ticks exceed 2^53
    // and a double holds them only roughly, which is why just the entry is checked and not its
    // exact ticks.
    EXPECT_EQ(1, AsTable(notification->get_userInfo())->get_Count());
    notification->Destroy();
}

TEST_F(ScriptNotifications, TheScheduleListsNewWrappersOfCopiesAndCancelsThroughThem)
{
    // An empty schedule is an array of length 0, not null.
    brevix::Array<LocalNotification*>* none = NotificationServices::get_scheduledLocalNotifications();
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(0, none->Count());

    // A null argument raises, unlike a destroyed notification, which the next test shows is
    // ignored.
    EXPECT_EQ("NullReferenceException: (null)", RaisedBy([] { NotificationServices::ScheduleLocalNotification(nullptr); }));
    EXPECT_EQ("NullReferenceException: (null)", RaisedBy([] { NotificationServices::CancelLocalNotification(nullptr); }));

    LocalNotification* reminder = NewNotification();
    reminder->SetFireDate(3600.0);
    reminder->set_alertBody(Text("Your kart is full of energy"));
    reminder->set_timeZone(Text("Europe/Paris"));
    // Setting null removes the zone set just before; the copy is checked below to have none.
    reminder->set_timeZone(nullptr);
    brevix::Hashtable* info = Table();
    info->Add(Text("kart"), brevix::BoxValue(int64_t{7}));
    reminder->set_userInfo(AsDictionary(info));
    NotificationServices::ScheduleLocalNotification(reminder);
    // Changed after the first scheduling to show that the schedule holds a copy: the first entry
    // must keep its text, and the second, scheduled after this line, must have none.
    reminder->set_alertBody(nullptr);
    NotificationServices::ScheduleLocalNotification(reminder);

    brevix::Array<LocalNotification*>* scheduled = NotificationServices::get_scheduledLocalNotifications();
    ASSERT_EQ(2, scheduled->Count());
    LocalNotification* first = (*scheduled)[0];
    // The list hands out wrappers of its own, so the object that was scheduled is not among them.
    EXPECT_NE(reminder, first);
    auto* native = static_cast<apple::LocalNotification*>(first->notificationWrapper);
    EXPECT_EQ(3600.0, native->fireDate.value());
    EXPECT_FALSE(native->timeZone.has_value());
    EXPECT_EQ("Your kart is full of energy", native->alertBody.value());
    EXPECT_EQ(7, *static_cast<int64_t*>(brevix::Unbox(AsTable(first->get_userInfo())
                                                           ->get_Item(Text("kart")))));
    EXPECT_FALSE(static_cast<apple::LocalNotification*>((*scheduled)[1]->notificationWrapper)->alertBody.has_value());

    // `first` is neither the scheduled object nor the stored one, yet cancelling through it
    // removes the matching entry. The one left is the entry without a body.
    NotificationServices::CancelLocalNotification(first);
    scheduled = NotificationServices::get_scheduledLocalNotifications();
    ASSERT_EQ(1, scheduled->Count());
    EXPECT_FALSE(static_cast<apple::LocalNotification*>((*scheduled)[0]->notificationWrapper)->alertBody.has_value());
    for (LocalNotification* listed : {first, (*scheduled)[0], reminder})
        listed->Finalize();
}

TEST_F(ScriptNotifications, AfterDestroyEveryCallDoesNothing)
{
    LocalNotification* notification = NewNotification();
    notification->Destroy();
    // The null wrapper is what marks the object as destroyed. The script object itself can still
    // be called, and each call below has to get by without a native notification.
    EXPECT_EQ(nullptr, notification->notificationWrapper);
    notification->SetFireDate(10.0);
    notification->set_alertBody(Text("late"));
    notification->set_timeZone(Text("UTC"));
    notification->set_userInfo(AsDictionary(Table()));
    // This is the one case where the getter gives null; a live notification without data gives an
    // empty table.
    EXPECT_EQ(nullptr, notification->get_userInfo()) << "null for a destroyed notification";
    NotificationServices::ScheduleLocalNotification(notification);
    NotificationServices::CancelLocalNotification(notification);
    EXPECT_TRUE(apple::ScheduledLocalNotifications().empty());
    // Destroying again, and finalizing after that, finds no native object left to release.
    notification->Destroy();
    notification->Finalize();
}

TEST_F(ScriptNotifications, ThePermissionRequestAsksForTheTypes)
{
    // The types are flags joined bit by bit, and the platform gets the same bits: Alert is 4 and
    // Badge is 1, so 5 is expected below.
    NotificationServices::RegisterForRemoteNotificationTypes(
        static_cast<RemoteNotificationType>((int)RemoteNotificationType::Alert | (int)RemoteNotificationType::Badge));
    std::vector<apple::NotificationRegistration> asked = apple::GetNotificationRegistrations();
    // Asserted, because the next line reads the first element. The fixture's reset makes sure that
    // no request of another test is counted.
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(5, asked[0].types);
}
} // namespace iostest
