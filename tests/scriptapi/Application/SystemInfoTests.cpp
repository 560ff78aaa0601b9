// OrmelEngine.SystemInfo, QualitySettings, TextAsset and LayerMask through their internal
// calls.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <string>
#include <vector>

#include <sys/utsname.h>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/GameCode/TagManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "platform/apple/UserDefaults.h"
#include "Runtime/Misc/TextAsset.h"
#include "scriptapi/Core/LayerMask.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/QualitySettings.h"
#include "scriptapi/Core/SystemInfo.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/scriptapi/Application/ApplicationTestSupport.h"

using namespace apptest;
using OrmelEngine::SystemInfo;

// The capability record is a global that outlives the test, so it is copied here and put back on
// the last line. A failed EXPECT lets the test run on to that restore; an ASSERT in between would
// return early and leave these made-up device facts for later tests.
TEST(ScriptSystemInfo, TheGraphicsFactsComeFromTheDevicesCapabilityRecord)
{
    GraphicsCaps saved = gGraphicsCaps;
    std::strcpy(gGraphicsCaps.rendererString, "llvmpipe (LLVM 15.0.6, 256 bits)");
    std::strcpy(gGraphicsCaps.vendorString, "Mesa");
    std::strcpy(gGraphicsCaps.driverVersionString, "OpenGL ES 3.2 Mesa 22.3.6");
    gGraphicsCaps.rendererID = 0x1234;
    gGraphicsCaps.vendorID = 0x10de;
    gGraphicsCaps.videoMemoryMB = 512;
    gGraphicsCaps.shaderCaps = 30;
    gGraphicsCaps.hasRenderToTexture = true;
    gGraphicsCaps.npotRT = 0;
    EXPECT_EQ(U(SystemInfo::get_graphicsDeviceName()), "llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ(U(SystemInfo::get_graphicsDeviceVendor()), "Mesa");
    EXPECT_EQ(U(SystemInfo::get_graphicsDeviceVersion()), "OpenGL ES 3.2 Mesa 22.3.6");
    EXPECT_EQ(SystemInfo::get_graphicsDeviceID(), 0x1234);
    EXPECT_EQ(SystemInfo::get_graphicsDeviceVendorID(), 0x10de);
    EXPECT_EQ(SystemInfo::get_graphicsMemorySize(), 512);
    EXPECT_EQ(SystemInfo::get_graphicsShaderLevel(), 30);

    // Image effects need render textures of any size.
    struct Case
    {
        bool renderToTexture;
        int npot;
        bool imageEffects;
    } cases[] = {{false, 0, false}, {false, 1, false}, {true, 0, false}, {true, 2, true}};
    // The two answers part on the third row: with npotRT at 0, render textures are reported but
    // image effects are not. The second row shows the reverse, that a non-zero npotRT is not
    // enough without render textures.
    for (const Case& c : cases)
    {
        gGraphicsCaps.hasRenderToTexture = c.renderToTexture;
        gGraphicsCaps.npotRT = c.npot;
        EXPECT_EQ(SystemInfo::get_supportsRenderTextures(), c.renderToTexture);
        EXPECT_EQ(SystemInfo::get_supportsImageEffects(), c.imageEffects) << c.renderToTexture << " " << c.npot;
    }
    gGraphicsCaps = saved;
}

TEST(ScriptSystemInfo, TheDevicesFactsComeFromTheRunningSystem)
{
    utsname names;
    // The structure holds nothing defined until uname succeeds, so a failure has to end the test
    // before its strings are read.
    ASSERT_EQ(uname(&names), 0);
    // The expected text is built from the same system call: a sysname of "Linux" and a release of
    // "6.1.0" must read as "Linux 6.1.0".
    EXPECT_EQ(U(SystemInfo::get_operatingSystem()), std::string(names.sysname) + " " + names.release);
    EXPECT_EQ(U(SystemInfo::get_processorType()), names.machine);
    EXPECT_EQ(U(SystemInfo::get_deviceModel()), names.machine);
    EXPECT_GE(SystemInfo::get_processorCount(), 1);
    EXPECT_GT(SystemInfo::get_systemMemorySize(), 0);
    std::string identifier = U(SystemInfo::get_deviceUniqueIdentifier());
    // A vendor identifier's form: upper-case hexadecimal in groups of 8-4-4-4-12.
    ASSERT_EQ(identifier.size(), 36u) << identifier;
    // The size check above makes these indexes valid. They follow from the group lengths: 8, then
    // 8+1+4 = 13, 18 and 23.
    for (size_t at : {8u, 13u, 18u, 23u})
        EXPECT_EQ(identifier[at], '-') << identifier;
    // Four dashes out of 36 characters leave 32. A dash in a fifth place would pass the position
    // check but fails this count.
    std::string digits = identifier;
    digits.erase(std::remove(digits.begin(), digits.end(), '-'), digits.end());
    EXPECT_EQ(digits.size(), 32u);
    EXPECT_EQ(digits.find_first_not_of("0123456789ABCDEF"), std::string::npos) << identifier;
    // The identifier is not made anew for each call: a second one answers the same text.
    EXPECT_EQ(U(SystemInfo::get_deviceUniqueIdentifier()), identifier);
}

TEST(ScriptQualitySettings, SteppingStaysWithinTheLevelsAndIsRememberedEveryTime)
{
    using OrmelEngine::QualitySettings;
    // Inside this test the plain name means the script class, so the native manager needs the
    // leading colons. Levels are set up through the native object and stepped through the script
    // class.
    ManagerInSlot<::QualitySettings> quality(kQualitySettingsSlot);
    brevix::Array<brevix::String*>* names = QualitySettings::get_names();
    std::vector<std::string> texts;
    for (int32_t i = 0; i < names->Count(); ++i)
        texts.push_back(U((*names)[i]));
    // The order counts as well as the names, since a name's index is its level: six names give
    // levels 0 to 5, the two ends tested below.
    EXPECT_EQ(texts, (std::vector<std::string>{"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"}));

    quality->SetQualityLevel(4, false);
    QualitySettings::IncreaseLevel();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    // At the top the level stays, and is stored again.
    PlayerPrefsDeleteKey("OrmelGraphicsQuality");
    QualitySettings::IncreaseLevel(true);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    // The key was deleted just before the step, so the 5 was written by a call that left the level
    // as it was. A result of -1 would mean nothing was stored.
    EXPECT_EQ(PlayerPrefsGetInt("OrmelGraphicsQuality", -1), 5);

    quality->SetQualityLevel(0, false);
    PlayerPrefsDeleteKey("OrmelGraphicsQuality");
    QualitySettings::DecreaseLevel();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    // The default of -1 matters here: with a default of 0, a missing key would look like a stored
    // level 0.
    EXPECT_EQ(PlayerPrefsGetInt("OrmelGraphicsQuality", -1), 0);
    QualitySettings::IncreaseLevel();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);

    // This has to run before the player settings below exist: without them the colour space is
    // Uninitialized, and with them it is Gamma.
    EXPECT_EQ(QualitySettings::get_activeColorSpace(), OrmelEngine::ColorSpace::Uninitialized);
    ManagerInSlot<PlayerSettings> settings(kPlayerSettingsSlot);
    EXPECT_EQ(QualitySettings::get_activeColorSpace(), OrmelEngine::ColorSpace::Gamma);
}

TEST(ScriptLayerMask, LayerNamesByIndexAndIndexesByExactName)
{
    using OrmelEngine::LayerMask;
    RegisterLayer(8, "Karts");
    EXPECT_EQ(U(LayerMask::LayerToName(0)), "Default");
    EXPECT_EQ(U(LayerMask::LayerToName(8)), "Karts");
    // Index 31 is in range but has no name, and reads as empty. The indexes 32 and -1 further down
    // give the same text but also log a message.
    EXPECT_EQ(U(LayerMask::LayerToName(31)), "");
    EXPECT_EQ(LayerMask::NameToLayer(S("Karts")), 8);
    EXPECT_EQ(LayerMask::NameToLayer(S("Ignore Raycast")), 2);
    // A different case, a trailing space and a mere prefix are all refused. The empty string finds
    // no layer either, although unnamed layers read as empty.
    for (const char* other : {"karts", "Karts ", "Kart", "", "Nothing"})
        EXPECT_EQ(LayerMask::NameToLayer(S(other)), -1) << "'" << other << "'";

    auto names = [](std::initializer_list<const char*> list) {
        auto* array = brevix::NewArray<brevix::String*>(list.size());
        size_t i = 0;
        for (const char* name : list)
            (*array)[i++] = S(name);
        return array;
    };
    // An unknown name adds no bit: "Default" is layer 0, so the mask is 1 << 0 = 1.
    EXPECT_EQ(LayerMask::GetMask(names({"Default", "Nothing"})), 1);
    // A repeated name sets its bit once: 256 | 4 = 260, where adding the values up would give 516.
    EXPECT_EQ(LayerMask::GetMask(names({"Karts", "Ignore Raycast", "Karts"})), (1 << 8) | (1 << 2));
    EXPECT_EQ(LayerMask::GetMask(names({})), 0);
    EXPECT_EQ(coretest::RaisedBy([] { LayerMask::GetMask(nullptr); }), "NullReferenceException: ");
    LayerMask mask = LayerMask::FromInt(-1);
    EXPECT_EQ(LayerMask::ToInt(mask), -1);
    mask.set_value(6);
    EXPECT_EQ(mask.get_value(), 6);
    EXPECT_EQ(mask.m_Mask, 6);

    // The recorder starts only here, so the count of two covers just the two lookups that follow.
    LogRecorder log;
    EXPECT_EQ(U(LayerMask::LayerToName(32)), "");
    EXPECT_EQ(U(LayerMask::LayerToName(-1)), "");
    ASSERT_EQ(log.Count(), 2u);
    for (const LoggedMessage& message : log.GetMessages())
        EXPECT_EQ(message.text, "Layer index out of bounds");
    // Layer names are shared state, so the "Karts" layer registered above must not stay for other
    // tests.
    ResetTagsAndLayers();
}

TEST(ScriptTextAsset, TheTextEndsAtTheFirstZeroByteAndTheBytesHoldEveryByte)
{
    auto* asset = static_cast<TextAsset*>(CreateObjectOfClass(kClassTextAsset, 0, kMemBaseObject, kCreateObjectDefault));
    // Ten bytes count: three for "lap", the zero, four for "time" and two for the last UTF-8
    // character. The length is passed on explicitly, less the literal's own terminator, because a
    // plain C string would stop at the inner zero.
    const char stored[] = "lap\0time\xc3\xa9";
    asset->SetScriptText(std::string_view(stored, sizeof(stored) - 1));
    auto* twin = static_cast<OrmelEngine::TextAsset*>(ScriptObjectFor(asset));
    ASSERT_EQ(twin->klass, OrmelEngine::TextAsset::StaticClass());
    EXPECT_EQ(U(twin->get_text()), "lap");
    EXPECT_EQ(U(twin->ToString()), "lap");
    brevix::Array<uint8_t>* bytes = twin->get_bytes();
    ASSERT_EQ(bytes->Count(), 10);
    EXPECT_EQ(std::memcmp(&(*bytes)[0], stored, 10), 0);
    EXPECT_NE(twin->get_bytes(), bytes) << "a new array each time";

    asset->SetScriptText("");
    brevix::Array<uint8_t>* none = twin->get_bytes();
    ASSERT_NE(none, nullptr) << "an empty asset answers an empty array, not null";
    EXPECT_EQ(none->Count(), 0);
    EXPECT_EQ(U(twin->get_text()), "");

    // The script object outlives its native asset. From here both getters must raise instead of
    // answering an empty text or array, which would look like the empty asset above.
    DeleteObject(asset);
    EXPECT_EQ(RaisedBy([&] { twin->get_text(); }), "NullReferenceException: ");
    EXPECT_EQ(RaisedBy([&] { twin->get_bytes(); }), "NullReferenceException: ");
}
