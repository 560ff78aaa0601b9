// The bundle's Info.plist: its values by kind, nested, and the texts the shell reads with
// their fallbacks; refused files named in their errors.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/apple/InfoPlist.h"
#include "platform/apple/SharedApplication.h"
#include "tests/Classes/TemporaryFolder.h"

namespace info_plist
{
namespace
{
const char kInfoPlist[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>CFBundleVersion</key><string>1.4.2</string>
  <key>UIStatusBarHidden</key><true/>
  <key>Ormel_LoadingActivityIndicatorStyle</key><integer>-1</integer>
  <key>Scale</key><real>0.5</real>
  <key>UISupportedInterfaceOrientations</key>
  <array><string>UIInterfaceOrientationPortrait</string><integer>3</integer><string>UIInterfaceOrientationLandscapeLeft</string></array>
  <key>Nested</key><dict><key>Inner</key><false/></dict>
</dict>
</plist>
)";
} // namespace

TEST(InfoPlist, ValuesReadByKindAndTheBundlesTextsWithTheirFallbacks)
{
    TemporaryFolder bundle;
    std::ofstream(bundle.path + "/Info.plist") << kInfoPlist;
    apple::SetApplicationBundlePath(bundle.path);
    apple::ReloadInfoPlist();
    const apple::PlistDictionary& plist = apple::GetInfoPlist();
    ASSERT_EQ(plist.size(), 6u);
    EXPECT_TRUE(plist.at("UIStatusBarHidden").boolean);
    EXPECT_EQ(plist.at("Ormel_LoadingActivityIndicatorStyle").integer, -1);
    EXPECT_EQ(plist.at("Scale").real, 0.5);
    EXPECT_EQ(plist.at("Nested").entries.at("Inner").kind, apple::PlistValue::Kind::Boolean);
    EXPECT_EQ(apple::GetInfoPlistString("CFBundleVersion"), "1.4.2");
    EXPECT_EQ(apple::GetInfoPlistString("CFBundleShortVersionString", "none"), "none");
    EXPECT_EQ(apple::GetInfoPlistString("UIStatusBarHidden", "no text"), "no text");
    EXPECT_EQ(apple::GetInfoPlistStringArray("UISupportedInterfaceOrientations"),
              (std::vector<std::string>{"UIInterfaceOrientationPortrait", "UIInterfaceOrientationLandscapeLeft"}));

    // A bundle without one: every key has its fallback.
    TemporaryFolder empty;
    apple::SetApplicationBundlePath(empty.path);
    apple::ReloadInfoPlist();
    EXPECT_TRUE(apple::GetInfoPlist().empty());
    apple::SetApplicationBundlePath("");
    apple::ReloadInfoPlist();
}

TEST(InfoPlist, RefusedTextsNameTheFileAndGiveNothing)
{
    std::string deep;
    for (int i = 0; i < 40; ++i)
        deep = "<array>" + deep + "</array>";
    const char* cases[] = {
        "",
        "<plist><dict><key>a</key><string>x</string>",
        "<plist><array/></plist>",
        "<plist><dict><string>no key</string></dict></plist>",
        "<plist><dict><key>a</key></dict></plist>",
        "<plist><dict><key>a</key><integer>12x</integer></dict></plist>",
        "<plist><dict><key>a</key><integer>99999999999999999999</integer></dict></plist>",
        "<plist><dict><key>a</key><real></real></dict></plist>",
        "<plist><dict><key>a</key><blob/></dict></plist>",
    };
    for (const char* text : cases)
    {
        apple::PlistDictionary plist;
        std::string error;
        EXPECT_FALSE(apple::ParsePlistText(text, "Bundle/Info.plist", plist, error)) << text;
        EXPECT_TRUE(plist.empty()) << text;
        EXPECT_NE(error.find("'Bundle/Info.plist'"), std::string::npos) << error;
    }
    apple::PlistDictionary plist;
    std::string error;
    EXPECT_FALSE(apple::ParsePlistText("<plist><dict><key>a</key>" + deep + "</dict></plist>", "deep", plist, error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
    EXPECT_FALSE(apple::ReadPlistFile("/nonexistent/Info.plist", plist, error));
    EXPECT_NE(error.find("'/nonexistent/Info.plist'"), std::string::npos) << error;
}

} // namespace info_plist
