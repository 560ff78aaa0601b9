// The device's answers about itself: generations and densities by model, languages, the rendering
// size of targetResolution, the time since start-up, media authorisation, version ranges and the
// backup mark of a missing path.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/iOS/iPhoneSystemInfo.h"
#include "platform/apple/DeviceInfo.h"
#include "platform/apple/MediaAuthorization.h"
#include "platform/apple/SystemLanguage.h"
#include "platform/apple/SystemVersion.h"

TEST(SystemInfo, ModelsGiveTheirGenerationAndDensity)
{
    struct Case
    {
        const char* model;
        int generation;
        int dpi;
    };
    // The number after the comma can matter: iPad2,4 has 132 and iPad2,5 has 163. Models without
    // an entry of their own get a number for their family, as iPhone9,1 gives 10001, iPad5,1 10002
    // and iPod9,1 10003, and still have a density. A name of no known family gives generation 0
    // and density -1.
    const Case cases[] = {
        {"iPhone7,2", 21, 326}, {"iPhone7,1", 22, 401}, {"iPhone5,3", 17, 326}, {"iPhone5,2", 13, 326},
        {"iPod4,1", 9, 326},    {"iPad2,5", 15, 163},   {"iPad2,4", 10, 132},   {"iPad3,1", 12, 264},
        {"iPad4,3", 19, 264},   {"iPad4,7", 23, 326},   {"iPad5,1", 10002, 264}, {"iPhone9,1", 10001, 326},
        {"iPad1,1", 7, 132},    {"iPad2,1", 10, 132},   {"iPhone1,1", 10001, 326}, {"iPod5,2", 14, 326},
        {"iPhone4,2", 11, 326}, {"iPad3,7", 16, 264},   {"iPad4,10", 23, 326},  {"iPad5,5", 24, 264},
        {"iPhone2,1", 3, 163},  {"iPod1,1", 4, 163},    {"iPod2,1", 5, 163},    {"iPod3,1", 6, 163},
        {"iPhone3,1", 8, 326},  {"iPhone6,1", 18, 326}, {"iPad4,4", 20, 326}, {"iPod9,1", 10003, 326},
        {"", 0, -1},            {"Pixel", 0, -1},
    };
    for (const Case& c : cases)
    {
        // The empty row asks DeviceGenerationFromModel directly, and its density is read with the
        // model set to "none".
        apple::SetDeviceModel(c.model[0] != '\0' ? c.model : "none");
        if (c.model[0] == '\0')
            EXPECT_EQ(apple::DeviceGenerationFromModel(""), 0);
        else
            EXPECT_EQ(apple::GetDeviceGeneration(), c.generation) << c.model;
        ios::ResetDeviceDPI();
        EXPECT_EQ(ios::GetDeviceDPI(), c.dpi) << c.model;
    }
    // An unknown density is asked again, a known one kept.
    apple::SetDeviceModel("Pixel");
    ios::ResetDeviceDPI();
    EXPECT_EQ(ios::GetDeviceDPI(), -1);
    apple::SetDeviceModel("iPad3,1");
    // No reset is needed here, as the -1 before it was not kept. The 264 is, so the next model
    // still reads 264 instead of its own 132.
    EXPECT_EQ(ios::GetDeviceDPI(), 264);
    apple::SetDeviceModel("iPad1,1");
    EXPECT_EQ(ios::GetDeviceDPI(), 264) << "kept";
    apple::SetDeviceModel("");
    ios::ResetDeviceDPI();
}

TEST(SystemInfo, EveryGenerationHasItsDensity)
{
    // Generation by generation: 1-6 and 15 163, 7 and 10 132, 12 16 19 24 10002 264, 22 401,
    // the rest of the named ones 326, anything else unknown.
    const int expected[25] = {-1,  163, 163, 163, 163, 163, 163, 132, 326, 326, 132, 326, 264,
                              326, 326, 163, 264, 326, 326, 264, 326, 326, 401, 326, 264};
    // The index is the generation itself, so a new one needs both a longer table and a higher
    // bound.
    for (int generation = 0; generation <= 24; ++generation)
        EXPECT_EQ(ios::DeviceDPIForGeneration(generation), expected[generation]) << generation;
    EXPECT_EQ(ios::DeviceDPIForGeneration(10001), 326);
    EXPECT_EQ(ios::DeviceDPIForGeneration(10002), 264);
    EXPECT_EQ(ios::DeviceDPIForGeneration(10003), 326);
    // These lie just outside the accepted ranges: 25 after the last numbered generation, 10000 and
    // 10004 on either side of the family numbers.
    for (int other : {25, 10000, 10004, -1})
        EXPECT_EQ(ios::DeviceDPIForGeneration(other), -1) << other;
}

TEST(SystemInfo, TheFirstPreferredLanguageGivesItsNumber)
{
    struct Case
    {
        std::vector<std::string> languages;
        int language;
    };
    // A region or script suffix doesn't prevent a match, and "iw", the older code for Hebrew, is
    // still accepted. Of several languages only the first counts. "gsw" and an empty list both
    // give 40.
    const Case cases[] = {
        {{"nb"}, 26}, {{"iw"}, 17}, {{"en-GB"}, 10}, {{"pt-BR"}, 28}, {{"zh-Hans"}, 6}, {{"gsw"}, 40},
        {{"fr", "de"}, 14}, {{}, 40},
    };
    for (const Case& c : cases)
    {
        apple::SetPreferredLanguages(&c.languages);
        // The check for an empty list is needed because languages[0] must not be read on one.
        EXPECT_EQ(apple::GetSystemLanguage(), c.language) << (c.languages.empty() ? "none" : c.languages[0]);
    }
    // The list belongs to this function, so it is withdrawn before the function ends.
    apple::SetPreferredLanguages(nullptr);
}

TEST(SystemInfo, TargetResolutionAsksAFixedOrScaledSize)
{
    struct Case
    {
        int setting, generation, screenWidth, screenHeight, width, height;
    };
    // Settings 5 to 7 give fixed sizes, 3 and 4 scale the screen by a factor that depends on the
    // generation. Setting 3 halves 1024 by 768 on generation 7, takes 0.6 of 640 by 960 on 8 and
    // three quarters on 21, where 562.5 by 1000.5 is cut to 562 by 1000. Settings 0 and 9 keep the
    // screen's size.
    const Case cases[] = {
        {5, 21, 750, 1334, 320, 480},  {6, 21, 750, 1334, 640, 960}, {7, 21, 750, 1334, 768, 1024},
        {4, 7, 1024, 768, 768, 576},   {3, 8, 640, 960, 384, 576},   {3, 7, 1024, 768, 512, 384},
        {4, 8, 640, 960, 512, 768},    {3, 21, 750, 1334, 562, 1000}, {4, 21, 750, 1334, 750, 1334},
        {0, 21, 750, 1334, 750, 1334}, {9, 21, 750, 1334, 750, 1334},
    };
    for (const Case& c : cases)
    {
        int width = 0, height = 0;
        ios::TargetResolutionSize(c.setting, c.generation, c.screenWidth, c.screenHeight, width, height);
        EXPECT_EQ(width, c.width) << c.setting << " on " << c.generation;
        EXPECT_EQ(height, c.height) << c.setting << " on " << c.generation;
    }
}

TEST(SystemInfo, MediaAuthorisationByKindAndTheSystemsAnswer)
{
    EXPECT_EQ(ios::GetMediaAuthorizationStatus(3), 2) << "an unknown kind";
    EXPECT_EQ(ios::GetMediaAuthorizationStatus(0), 2);
    EXPECT_EQ(ios::GetMediaAuthorizationStatus(1), 0) << "nothing asked yet";
    struct Case
    {
        int status, answer;
    };
    // The system's numbers are not passed through: authorised, 3, becomes 1, while denied, 2, and
    // restricted, 1, both become 2. Not determined stays 0.
    const Case cases[] = {{3, 1}, {2, 2}, {1, 2}, {0, 0}};
    for (const Case& c : cases)
    {
        apple::SetCaptureDeviceAuthorizationStatus(2, c.status);
        EXPECT_EQ(ios::GetMediaAuthorizationStatus(2), c.answer) << c.status;
    }
    // On a system that can't be asked, access counts as granted, so kind 1 now gives 1 where it
    // gave 0 above.
    apple::SetCaptureDeviceAnswersAuthorization(false);
    EXPECT_EQ(ios::GetMediaAuthorizationStatus(1), 1) << "before the question existed";
    apple::SetCaptureDeviceAnswersAuthorization(true);
}

TEST(SystemInfo, TimeVersionRangesAndTheBackupMarkOfAMissingPath)
{
    const double first = GetTimeSinceStartup();
    EXPECT_GE(first, 0.0);
    double later = first;
    // Two readings in a row may be equal if the clock's step is coarse, so it is read until it
    // moves, with a bound that keeps a stopped clock from hanging the test.
    for (int i = 0; i < 1000000 && later <= first; ++i)
        later = GetTimeSinceStartup();
    EXPECT_GT(later, first);

    apple::SetSystemVersion(7, 1);
    // The lower bound belongs to the range and the upper one doesn't: 7.1 lies within 7.0 to 8.0,
    // but 8.0 itself is out.
    EXPECT_TRUE(apple::IsSystemVersionInRange("7.0", "8.0"));
    EXPECT_FALSE(apple::IsSystemVersionInRange("7.2", "8.0"));
    apple::SetSystemVersion(8, 0);
    EXPECT_FALSE(apple::IsSystemVersionInRange("7.0", "8.0"));
    apple::SetSystemVersion(8, 1);

    const std::filesystem::path missing = std::filesystem::temp_directory_path() / "ormel-no-such-file-for-backup";
    // Makes sure the path is missing even if an earlier run left something there; removing a path
    // that doesn't exist is no error. Marking it must then neither fail nor create it.
    std::filesystem::remove(missing);
    ExcludeFromBackup(missing.string());
    EXPECT_FALSE(std::filesystem::exists(missing));
}
