// Tag names from script code: the tag's number, or OrmelEngine.OrmelException naming the
// tag when no tag has the name.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Brevix/ScriptingTags.h"
#include "Runtime/Core/GameCode/TagManager.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/Runtime/Brevix/RaisedScriptException.h"

TEST(ScriptingTags, DefinedTagNamesGiveTheirNumbers)
{
    EXPECT_EQ(ScriptTagNameToTag(ScriptStringNew("Untagged")), 0);
    EXPECT_EQ(ScriptTagNameToTag(ScriptStringNew("MainCamera")), 5);
    EXPECT_EQ(ScriptTagNameToTag(ScriptStringNew("Player")), 6);
    EXPECT_EQ(ScriptTagNameToTag(ScriptStringNew("GameController")), 7);

    // A user tag, named outside ASCII: the script string reaches the table as UTF-8.
    ASSERT_EQ(StringToTag("K\xC3\xA4" "fer"), -1);
    RegisterTag(20001, "K\xC3\xA4" "fer");
    EXPECT_EQ(ScriptTagNameToTag(brevix::NewString(u"K\u00E4fer")), 20001);
    EXPECT_STREQ(TagToString(20001), "K\xC3\xA4" "fer");
    ResetTagsAndLayers();
    EXPECT_EQ(StringToTag("K\xC3\xA4" "fer"), -1);
}

TEST(ScriptingTags, UndefinedTagNamesRaiseOrmelExceptionNamingTheTag)
{
    struct Case
    {
        ScriptingString* name;
        const char* message;
    };
    const Case cases[] = {
        {ScriptStringNew("Kart"), "Tag: Kart is not defined!"},
        // Names match exactly: case counts.
        {ScriptStringNew("maincamera"), "Tag: maincamera is not defined!"},
        // The name is an argument of the message, never its format.
        {ScriptStringNew("100% %s %n"), "Tag: 100% %s %n is not defined!"},
        {brevix::NewString(u"K\u00E4fer"), "Tag: K\xC3\xA4" "fer is not defined!"},
    };
    for (const Case& c : cases)
    {
        int returned = -2;
        bridgetest::RaisedException raised =
            bridgetest::RaisedExceptionOf([&] { returned = ScriptTagNameToTag(c.name); });
        EXPECT_EQ(raised.className, "OrmelEngine.OrmelException") << c.message;
        EXPECT_EQ(raised.message, c.message);
        // The script call ends at the raise: nothing comes back to set.
        EXPECT_EQ(returned, -2) << c.message;
    }
}
