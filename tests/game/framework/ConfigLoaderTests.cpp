// The configuration file loader over text assets: keys and values as the file holds them, the
// numbers read on demand, repeated keys, a file cut before its last line feed, the one load
// per process, the component that loads its file when its scene wakes, and the bit-mask mark.
#include <gtest/gtest.h>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "game/framework/ConfigLoader.h"
#include "platform/script_runtime/corlib/AttributeUsage.h"
#include "scriptapi/Graphics/TextAnchor.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/framework/FrameworkTestSupport.h"

namespace frameworktest
{
namespace
{
using Game::ConfigLoader;
using Game::Property;

// Every test starts as a process does: nothing loaded, no table.
class ConfigLoading : public ::testing::Test
{
protected:
    // The loader keeps its state in statics that outlive a test, so it is cleared on both sides:
    // before, in case other code in the process has loaded something, and after, so that nothing
    // is left for later tests.
    void SetUp() override { Forget(); }
    void TearDown() override
    {
        Forget();
        for (Object* asset : m_Assets)
            DestroyObjectHighLevel(asset);
    }
    // Both statics go together: with loaded still true the next Load would be ignored, and the
    // table would still hold the last test's keys.
    static void Forget()
    {
        ConfigLoader::loaded = false;
        ConfigLoader::properties = nullptr;
    }

    // Makes a native text asset and hands back its script object, which is what Load takes. The
    // text is passed on exactly as written, so a test decides itself whether the last line ends in
    // a line feed.
    OrmelEngine::TextAsset* Asset(std::string_view text)
    {
        auto* asset =
            static_cast<TextAsset*>(CreateObjectOfClass(kClassTextAsset, 0, kMemDefault, kCreateObjectDefault));
        asset->SetScriptText(text);
        m_Assets.push_back(asset);
        return static_cast<OrmelEngine::TextAsset*>(ScriptObjectFor(asset));
    }

    // Null for an absent key, hence the ASSERT_NE before a result is used where the key's presence
    // is itself in question.
    static Property* Get(std::u16string_view key) { return ConfigLoader::Get(S(key)); }

    // The native assets made by Asset, destroyed in TearDown; tests must not destroy them
    // themselves.
    std::vector<Object*> m_Assets;
};
} // namespace

TEST_F(ConfigLoading, KeysAndValuesAreTakenAsTheFileHoldsThem)
{
    EXPECT_EQ(Get(u"speed"), nullptr) << "nothing before a load";
    // The first space ends the key and the rest of the line is the value: "gap  2 " gives the key
    // "gap" and the value " 2 ", with the second space kept.
    ConfigLoader::Load(Asset("speed 12\nname Big kart\ngap  2 \nwheel 0.75\n"));
    ASSERT_NE(Get(u"speed"), nullptr);
    EXPECT_EQ(Get(u"speed")->Integer(), 12);
    EXPECT_EQ(V(Get(u"speed")->String()), u"12");
    EXPECT_EQ(V(Get(u"name")->String()), u"Big kart");
    EXPECT_EQ(V(Get(u"gap")->String()), u" 2 ") << "values keep their spaces";
    EXPECT_EQ(Get(u"gap")->Integer(), 2) << "numbers may have white space around them";
    EXPECT_EQ(Get(u"wheel")->GetFloat(), 0.75f);
    EXPECT_EQ(Get(u"Speed"), nullptr) << "keys are compared with their case";
    EXPECT_EQ(Get(u"nothing"), nullptr);
}

TEST_F(ConfigLoading, CarriageReturnsStayInTheValuesAndNumbersStillRead)
{
    // Only the line feed ends a line, so the carriage return stays as the value's last character;
    // number reading passes over it as white space.
    ConfigLoader::Load(Asset("speed 12\r\nname Big kart\r\nloss -3.5\r\n"));
    EXPECT_EQ(V(Get(u"speed")->String()), u"12\r");
    EXPECT_EQ(Get(u"speed")->Integer(), 12);
    EXPECT_EQ(V(Get(u"name")->String()), u"Big kart\r");
    EXPECT_EQ(Get(u"loss")->GetFloat(), -3.5f);
}

TEST_F(ConfigLoading, ARepeatedKeyIsReportedAndKeepsItsFirstValue)
{
    LogRecorder log;
    // Three lines with one key make two reports, one for each repeat, and 3 stays.
    ConfigLoader::Load(Asset("laps 3\nlaps 5\nlaps 7\n"));
    EXPECT_EQ(Get(u"laps")->Integer(), 3);
    EXPECT_EQ(log.CountContaining("Config file already have property: laps"), 2) << log.Texts();
}

TEST_F(ConfigLoading, LinesWithoutASpaceBecomeTheStartOfTheNextKey)
{
    // The search for a key's space runs on across line feeds: after "first 1" the rest begins with
    // the empty line, so the next key is "\nsecond". "trailing" has no space after it, so it ends
    // the load without an entry or an exception.
    ConfigLoader::Load(Asset("first 1\n\nsecond 2\nlonely\nthird 3\ntrailing"));
    EXPECT_EQ(Get(u"first")->Integer(), 1);
    EXPECT_EQ(Get(u"second"), nullptr);
    ASSERT_NE(Get(u"\nsecond"), nullptr);
    EXPECT_EQ(Get(u"\nsecond")->Integer(), 2);
    ASSERT_NE(Get(u"lonely\nthird"), nullptr);
    EXPECT_EQ(Get(u"lonely\nthird")->Integer(), 3);
}

TEST_F(ConfigLoading, AFileWithoutItsLastLineFeedLoadsNothingUntilALaterLoad)
{
    // Unlike a last line without a space, "name Big kart" has a key but no line feed to end its
    // value, and that raises.
    EXPECT_EQ(RaisedBy([&] { ConfigLoader::Load(Asset("speed 12\nname Big kart")); }),
              "ArgumentOutOfRangeException");
    EXPECT_FALSE(ConfigLoader::loaded);
    EXPECT_EQ(Get(u"speed"), nullptr) << "the lines before it are in the table, but the load did not complete";
    ConfigLoader::Load(nullptr);
    EXPECT_EQ(Get(u"speed"), nullptr);
    // The failed load left loaded false, so this one runs, and starts afresh: speed is 14, not the
    // earlier 12, and is not reported as a repeat.
    ConfigLoader::Load(Asset("speed 14\n"));
    EXPECT_EQ(Get(u"speed")->Integer(), 14);
    EXPECT_EQ(Get(u"name"), nullptr);
}

TEST_F(ConfigLoading, TheFirstCompletedLoadIsTheOnlyOne)
{
    ConfigLoader::Load(Asset("speed 12\n"));
    // Ignored as a whole: the known key keeps 12 and the new key is not added.
    ConfigLoader::Load(Asset("speed 20\nname Other\n"));
    EXPECT_EQ(Get(u"speed")->Integer(), 12);
    EXPECT_EQ(Get(u"name"), nullptr);
}

TEST_F(ConfigLoading, ValuesThatAreNoNumbersRaiseEachTimeTheyAreRead)
{
    // 3000000000 is above the 32-bit limit of 2147483647 yet reads as a float; an exponent is
    // accepted for floats only.
    ConfigLoader::Load(Asset("word abc\nhuge 3000000000\nsigned +41\nfloat 1e3\n"));
    Property* word = Get(u"word");
    EXPECT_EQ(RaisedBy([&] { word->Integer(); }), "FormatException");
    // A failed read leaves the flag unset, so the next call parses again and raises again.
    EXPECT_FALSE(word->haveInt);
    EXPECT_EQ(RaisedBy([&] { word->Integer(); }), "FormatException");
    EXPECT_EQ(RaisedBy([&] { word->GetFloat(); }), "FormatException");
    EXPECT_EQ(RaisedBy([&] { Get(u"huge")->Integer(); }), "OverflowException");
    EXPECT_EQ(Get(u"huge")->GetFloat(), 3e9f);
    EXPECT_EQ(Get(u"signed")->Integer(), 41);
    EXPECT_EQ(RaisedBy([&] { Get(u"float")->Integer(); }), "FormatException");
    EXPECT_EQ(Get(u"float")->GetFloat(), 1000.0f);
    // A read value is kept: the text no longer matters.
    Property* signedValue = Get(u"signed");
    // 41 was parsed and kept by the read above; parsing "zzz" now would raise.
    signedValue->valueS = S(u"zzz");
    EXPECT_EQ(signedValue->Integer(), 41);
}

TEST(BitMaskAttribute, KeepsTheEnumerationsTypeForTheEditorAndGoesOnFields)
{
    auto* mark = brevix::New<Game::BitMaskAttribute>();
    auto* type = static_cast<brevix::SystemType*>(brevix::TypeObjectOf(brevix::ClassOf<OrmelEngine::TextAnchor>()));
    mark->ctor(type);
    EXPECT_EQ(mark->propType, type);
    brevix::Class* klass = Game::BitMaskAttribute::StaticClass();
    EXPECT_TRUE(brevix::ClassIsSubclassOf(klass, OrmelEngine::PropertyAttribute::StaticClass()));
    // Equality rather than a bit test: fields are the sole permitted target.
    EXPECT_EQ(brevix::AttributeUsageOf(klass).validOn, (int32_t)brevix::AttributeTargets::Field);
}

TEST_F(ConfigLoading, TheComponentLoadsItsFileWhenItWakes)
{
    // Created inactive, so that adding the component does not wake it before its config is
    // assigned.
    Ormel::GameObject* holder = CreateGameObjectWithComponentsAndFlags("Config", false, 0, "Transform", nullptr);
    auto* twin = static_cast<OrmelEngine::GameObject*>(ScriptObjectFor(holder));
    auto* configuration = twin->AddComponent<Game::Configuration>();
    ASSERT_NE(configuration, nullptr);
    configuration->config = Asset("grip 9\n");
    EXPECT_EQ(Get(u"grip"), nullptr);
    // Activation wakes the component within this call, so the key is there on the next line
    // without running a frame.
    twin->SetActive(true);
    ASSERT_NE(Get(u"grip"), nullptr);
    EXPECT_EQ(Get(u"grip")->Integer(), 9);
    DestroyObjectHighLevel(holder);
}
} // namespace frameworktest
