// Property-list values from a remote notification's JSON payload (kinds and type codes, and
// the payloads refused by name), the record of a received notification, and the stores of the
// device token, the registration error and the registered types.
#include <gtest/gtest.h>

#include "platform/apple/DeviceInfo.h"
#include "platform/apple/LocalNotifications.h"
#include "platform/apple/RemoteNotifications.h"

namespace remotenotificationtest
{
using namespace apple;
using Kind = PropertyListValue::Kind;

// Reads a text the tests expect to be accepted. A refusal is recorded as a failure with the text
// and the parser's error, but the test carries on with the value as it stands.
PropertyListValue Parse(const std::string& json)
{
    PropertyListValue value;
    std::string error;
    EXPECT_TRUE(ParsePropertyListJson(json, "payload", value, error)) << json << ": " << error;
    return value;
}

TEST(PropertyListJson, ValuesTakeTheKindsAndTypeCodesOfThePlatformsSerialization)
{
    // The literals are raw, so the parser and not the compiler decodes the escapes in "s", while
    // "raw" carries its letter as plain UTF-8 bytes. The key "i" is written twice on purpose.
    const PropertyListValue v = Parse(
        R"( {"i": 7, "big": 9223372036854775807, "over": 9223372036854775808, "r": -1.5e2, "t": true,)"
        R"( "f": false, "n": null, "s": "a\"\u00e9\ud83d\ude00\n", "raw": "é", "list": [1, [], {}], "i": 8} )");
    ASSERT_EQ(v.kind, Kind::Dictionary);
    struct Case
    {
        const char* key;
        Kind kind;
        // Compared with the value's text, where a number keeps its type code; null leaves it
        // empty.
        const char* code;
        // A number read as "q" or "c" fills both integer and number, while one read as "d" leaves
        // integer at 0. The "over" row is one above INT64_MAX, so it no longer fits 64 bits and
        // becomes a double.
        int64_t integer;
        double number;
    } cases[] = {
        {"i", Kind::Number, "q", 8, 8.0}, // a repeated key keeps its place and takes the later value
        {"big", Kind::Number, "q", INT64_MAX, (double)INT64_MAX},
        {"over", Kind::Number, "d", 0, 9223372036854775808.0},
        {"r", Kind::Number, "d", 0, -150.0},
        {"t", Kind::Number, "c", 1, 1.0},
        {"f", Kind::Number, "c", 0, 0.0},
        {"n", Kind::Other, "", 0, 0.0},
    };
    for (const Case& c : cases)
    {
        const PropertyListValue* found = v.Find(c.key);
        // Stops the test at a missing key, because the next lines dereference the pointer.
        ASSERT_NE(found, nullptr) << c.key;
        EXPECT_EQ(found->kind, c.kind) << c.key;
        EXPECT_EQ(found->text, c.code) << c.key;
        EXPECT_EQ(found->integer, c.integer) << c.key;
        EXPECT_EQ(found->number, c.number) << c.key;
    }
    EXPECT_EQ(v.entries.front().first, "i");
    // Eleven members are written, but the second "i" replaces the value of the first, which leaves
    // ten entries with "i" still in front.
    EXPECT_EQ(v.entries.size(), 10u);
    // The escaped pair d83d, de00 joins to the one code point U+1F600, hence four UTF-8 bytes and
    // not two groups of three.
    EXPECT_EQ(v.Find("s")->text, "a\"\xC3\xA9\xF0\x9F\x98\x80\n");
    EXPECT_EQ(v.Find("raw")->text, "\xC3\xA9");
    const PropertyListValue* list = v.Find("list");
    ASSERT_EQ(list->elements.size(), 3u);
    EXPECT_EQ(list->elements[1].kind, Kind::Array);
    EXPECT_EQ(list->elements[2].kind, Kind::Dictionary);
}

TEST(PropertyListJson, DamagedDeepAndOversizedPayloadsAreRefusedByName)
{
    std::string deep(64, '[');
    deep += std::string(64, ']');
    Parse(deep); // 64 deep is still read
    // One more pair of brackets makes 65 levels, the first depth that is refused.
    const std::string tooDeep = "[" + deep + "]";
    // The two quotes count as well, so this text is 2 bytes over the limit although its content is
    // exactly at it.
    const std::string oversized = "\"" + std::string(kPropertyListJsonMaxBytes, 'a') + "\"";
    struct Case
    {
        const char* what;
        std::string text;
        // Only a part of the message is matched. For "01" the parser takes the 0 as a complete
        // number and then complains of the 1 left over, so the problem named is text after the
        // value.
        const char* problem;
    } cases[] = {
        {"empty", "", "a value missing"},
        {"nested 65 deep", tooDeep, "nested too deep"},
        {"oversized", oversized, "more than the 65536"},
        {"text after the value", "{} 1", "text after the value"},
        {"leading zero", "01", "text after the value"},
        {"cut object", "{\"a\": 1", "an object not closed"},
        {"cut text", "\"abc", "a text not closed"},
        {"key no text", "{1: 2}", "a key that is no text"},
        {"lone surrogate", "\"\\ud800x\"", "a lone surrogate"},
        {"low surrogate first", "\"\\udc00\"", "a lone surrogate"},
        {"bad escape", "\"\\q\"", "an unknown escape"},
        {"cut escape", "\"\\u12", "an escape cut short"},
        {"control character", "\"a\tb\"", "a control character"},
        {"overlong UTF-8", "\"\xC0\xAF\"", "no UTF-8"},
        {"encoded surrogate", "\"\xED\xA0\x80\"", "no UTF-8"},
        {"cut UTF-8", "\"\xE2\x82", "no UTF-8"},
        {"infinite number", "1e999", "out of range"},
        {"bare minus", "-", "an unexpected character"},
        {"point without digits", "1.", "digits after its point"},
        {"unknown word", "nul", "an unknown word"},
    };
    for (const Case& c : cases)
    {
        // Filled beforehand so that the last check can tell an untouched value from one that was
        // cleared or half written.
        PropertyListValue value = PropertyListValue::MakeString("kept");
        std::string error;
        EXPECT_FALSE(ParsePropertyListJson(c.text, "payload.json", value, error)) << c.what;
        // Finding the name at position 0 means that the message starts with the name the caller
        // passed in.
        EXPECT_EQ(error.rfind("payload.json: ", 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(value.text, "kept") << c.what; // a refused text leaves the value alone
    }
}

TEST(RemoteNotifications, TheRecordReadsApsAndKeepsEveryOtherKeyAsUserInfo)
{
    struct Case
    {
        const char* json;
        const char* body;
        bool showView;
        int32_t badge;
        const char* sound;
        // A payload with no key besides "aps" has no userInfo at all, not an empty dictionary. A
        // key whose value is null still counts, so "x" gives 1.
        size_t userKeys; // -1: none
    } cases[] = {
        {R"({"aps": {"alert": "Energy full", "badge": 3, "sound": "horn.caf"}, "kart": 2, "track": "beach"})",
         "Energy full", true, 3, "horn.caf", 2},
        {R"({"aps": {"alert": {"body": "Race!"}}})", "Race!", true, 0, "", (size_t)-1},
        {R"({"aps": {"alert": {"body": "Quiet", "show-view": false}}})", "Quiet", false, 0, "", (size_t)-1},
        {R"({"aps": {}})", "", true, 0, "", (size_t)-1},
        // Values of the wrong kind are passed over; a payload that is no dictionary gives the defaults.
        {R"({"aps": {"alert": 5, "badge": "7", "sound": null}, "x": null})", "", true, 0, "", 1},
        {R"({"aps": {"badge": 2.5}})", "", true, 0, "", (size_t)-1},
        {R"(["aps"])", "", true, 0, "", (size_t)-1},
    };
    for (const Case& c : cases)
    {
        // Each payload goes through both steps, text to value and value to record. A badge of 2.5
        // comes out as 0, so a fraction is passed over and not cut to 2.
        const RemoteNotificationRecord record = ParseRemoteNotification(Parse(c.json));
        EXPECT_EQ(record.alertBody, c.body) << c.json;
        EXPECT_EQ(record.showView, c.showView) << c.json;
        EXPECT_EQ(record.badge, c.badge) << c.json;
        EXPECT_EQ(record.sound, c.sound) << c.json;
        // Checked apart from the entry count, since the optional may only be dereferenced when it
        // holds a dictionary.
        EXPECT_EQ(record.userInfo.has_value(), c.userKeys != (size_t)-1) << c.json;
        if (record.userInfo)
        {
            EXPECT_EQ(record.userInfo->entries.size(), c.userKeys) << c.json;
            EXPECT_EQ(record.userInfo->Find("aps"), nullptr) << c.json;
        }
    }
    const RemoteNotificationRecord first = ParseRemoteNotification(Parse(R"({"aps": {}, "kart": 2, "track": "beach"})"));
    EXPECT_EQ(first.userInfo->Find("kart")->integer, 2);
    EXPECT_EQ(first.userInfo->Find("track")->text, "beach");
}

TEST(RemoteNotifications, TokenErrorAndRegisteredTypesAreStoredAndClearedByRegistering)
{
    // The token, the error and the registered types outlive a test, so the stores are emptied
    // before the first check and again at the end.
    LocalNotificationsReset();
    // With nothing registered the answer is -1, which keeps it apart from a registration for no
    // types, 0.
    EXPECT_EQ(GetRegisteredRemoteNotificationTypes(), -1);
    // The bytes include a zero at the front, which would cut the token short if it were handled as
    // a C string.
    StoreDeviceToken({0x00, 0xff, 0x10});
    EXPECT_EQ(GetStoredDeviceToken(), (std::vector<uint8_t>{0x00, 0xff, 0x10}));
    // A failure without a description still leaves a text, so an empty error can only mean that
    // none is stored.
    StoreRegistrationError(std::nullopt);
    EXPECT_EQ(GetRemoteNotificationError(), "unknown error");
    StoreRegistrationError(std::string("no network"));
    EXPECT_EQ(GetRemoteNotificationError(), "no network");

    SetSystemVersion(8, 1);
    // Both stores are filled at this point, so the empty results below come from registering
    // itself.
    RegisterForRemoteNotifications(1 | 4);
    EXPECT_TRUE(GetStoredDeviceToken().empty());
    EXPECT_EQ(GetRemoteNotificationError(), "");
    EXPECT_EQ(GetRegisteredRemoteNotificationTypes(), 1 | 4);
    // The older registration does not remember its types.
    SetSystemVersion(7, 1);
    RegisterForRemoteNotifications(2);
    // Still 5 from the call under 8.1: registering for 2 under 7.1 neither replaces nor clears the
    // remembered types.
    EXPECT_EQ(GetRegisteredRemoteNotificationTypes(), 1 | 4);
    // The version is shared by the whole process, so it is put back for the tests that follow.
    SetSystemVersion(8, 1);
    LocalNotificationsReset();
}
} // namespace remotenotificationtest
