// The JSON reply reader: members and elements read by key and position, every read of a
// missing or mistyped node giving "", 0 or false, numbers saturated, and texts that are not
// JSON, too deep, too long or too many values refused with a reason.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "game/online/JSONNode.h"

namespace onlinetest
{
namespace jsonnodetests
{
using Game::JSONNode;

// A null string comes out as "<null>", so an expectation of "" holds only for a string that is
// there and empty.
std::string U(brevix::String* text)
{
    return text != nullptr ? brevix::ToUtf8(text) : "<null>";
}

TEST(JSONNodeTest, AReplyIsReadMemberByMemberAndAbsentPartsReadAsNothing)
{
    JSONNode* reply = JSONNode::Parse(
        "{\"success\":true,\"tournament\":{\"week\":7,\"currentDate\":\"12/05/2015 10:00:00\"},\"trace\":2,"
        "\"series\":[[{\"users\":[{\"userId\":\"u-1\",\"userName\":\"P\\u00efm\",\"time\":75.25}]}]],"
        "\"rewards\":[{\"id\":\"r1\",\"serie\":\"3\",\"position\":1.9}]}");
    // A null ParseError is how a parse reports success. The root is never null here, so this is
    // what tells a good reply from a refused one.
    ASSERT_EQ(reply->get_ParseError(), nullptr);
    EXPECT_TRUE(reply->get_Item("success")->get_AsBool());
    EXPECT_EQ(reply->get_Item("tournament")->get_Item("week")->get_AsInt(), 7);
    EXPECT_EQ(U(reply->get_Item("tournament")->get_Item("currentDate")->get_Value()), "12/05/2015 10:00:00");
    // Walks series[0][0].users[0]: two nested arrays, then an object holding an array. No step is
    // checked for null, because get_Item hands back a node even where nothing is found.
    JSONNode* row = reply->get_Item("series")->get_Item(0)->get_Item(0)->get_Item("users")->get_Item(0);
    // The two bytes c3 af are the UTF-8 form of the escaped character, so the text is compared
    // after decoding.
    EXPECT_EQ(U(row->get_Item("userName")->get_Value()), "P\xc3\xafm");
    EXPECT_FLOAT_EQ(row->get_Item("time")->get_AsFloat(), 75.25f);
    EXPECT_EQ(U(row->get_Item("time")->get_Value()), "75.25") << "a number as the reply wrote it";
    // Numbers sent as texts read as numbers; a fraction is cut toward zero.
    EXPECT_EQ(reply->get_Item("rewards")->get_Item(0)->get_Item("serie")->get_AsInt(), 3);
    // 1.9 reads as 1, where rounding would give 2.
    EXPECT_EQ(reply->get_Item("rewards")->get_Item(0)->get_Item("position")->get_AsInt(), 1);
    EXPECT_EQ(reply->get_Item("rewards")->get_Count(), 1);

    // Missing members, indexes outside, and reads through the wrong kind.
    for (JSONNode* missing :
         {reply->get_Item("nothing"), reply->get_Item("rewards")->get_Item(1), reply->get_Item("rewards")->get_Item(-1),
          reply->get_Item("trace")->get_Item("x"), reply->get_Item("series")->get_Item("0"),
          reply->get_Item("tournament")->get_Item(0), reply->get_Item("nothing")->get_Item(3)->get_Item("deeper")})
    {
        // The list above mixes an absent key, indexes 1 and -1 of a one-element array, a key asked
        // of a number, the key "0" asked of an array (it is not turned into an index) and an index
        // asked of an object. The last entry goes on through a missing node twice, which works
        // only while a missing node is an object and not null.
        ASSERT_NE(missing, nullptr);
        EXPECT_FALSE(missing->get_Exists());
        EXPECT_EQ(U(missing->get_Value()), "");
        EXPECT_EQ(missing->get_AsInt(), 0);
        EXPECT_EQ(missing->get_AsFloat(), 0.0f);
        EXPECT_FALSE(missing->get_AsBool());
        EXPECT_EQ(missing->get_Count(), 0);
    }
    // The cast picks the overload that takes a string object; a null key is then treated as an
    // absent member.
    EXPECT_EQ(reply->get_Item(static_cast<brevix::String*>(nullptr))->get_Exists(), false);
    EXPECT_EQ(U(reply->get_Item("tournament")->get_Value()), "") << "an object has no text";
}

TEST(JSONNodeTest, ValuesReadAsEachKindWithSaturatedNumbers)
{
    struct Case
    {
        const char* json;
        bool asBool;
        int32_t asInt;
        float asFloat;
        const char* value;
    };
    // Only true and its text form give a true bool: 1 does not. Whole numbers stop at the int32
    // limits, so 99999999999 reads as 2147483647, while the float keeps its size and stops at
    // FLT_MAX for 1e300. Texts may have spaces or a plus sign around the number, but "4,5" and the
    // out-of-range "1e999" read as 0. The smallest int is written as -2147483647 - 1 because
    // 2147483648 does not fit an int.
    const Case cases[] = {
        {"true", true, 0, 0.0f, "true"},
        {"false", false, 0, 0.0f, "false"},
        {"null", false, 0, 0.0f, ""},
        {"\"TRUE\"", true, 0, 0.0f, "TRUE"},
        {"\"yes\"", false, 0, 0.0f, "yes"},
        {"1", false, 1, 1.0f, "1"},
        {"-2147483648", false, -2147483647 - 1, -2147483648.0f, "-2147483648"},
        {"99999999999", false, 2147483647, 99999999999.0f, "99999999999"},
        {"18446744073709551615", false, 2147483647, 18446744073709551615.0f, "18446744073709551615"},
        {"-1e300", false, -2147483647 - 1, -FLT_MAX, "-1e300"},
        {"1e300", false, 2147483647, FLT_MAX, "1e300"},
        {"-7.9", false, -7, -7.9f, "-7.9"},
        {"\" 42 \"", false, 42, 42.0f, " 42 "},
        {"\"+5\"", false, 5, 5.0f, "+5"},
        {"\"4,5\"", false, 0, 0.0f, "4,5"},
        {"\"1e999\"", false, 0, 0.0f, "1e999"},
        {"\"\"", false, 0, 0.0f, ""},
        {"[1,2]", false, 0, 0.0f, ""},
    };
    for (const Case& c : cases)
    {
        JSONNode* node = JSONNode::Parse(c.json);
        ASSERT_EQ(node->get_ParseError(), nullptr) << c.json;
        EXPECT_EQ(node->get_AsBool(), c.asBool) << c.json;
        EXPECT_EQ(node->get_AsInt(), c.asInt) << c.json;
        EXPECT_FLOAT_EQ(node->get_AsFloat(), c.asFloat) << c.json;
        // Checked apart from the float, since a double has room for 1e300 and so takes another
        // path to a finite result.
        EXPECT_TRUE(std::isfinite(node->get_AsDouble())) << c.json;
        EXPECT_EQ(U(node->get_Value()), c.value) << c.json;
    }
    // The last of a member named twice counts.
    EXPECT_EQ(JSONNode::Parse("{\"a\":1,\"b\":2,\"a\":3}")->get_Item("a")->get_AsInt(), 3);
    // A member written as null exists and says it is null, which sets it apart from an absent
    // member although both read as "", 0 and false.
    EXPECT_TRUE(JSONNode::Parse("{\"a\":null}")->get_Item("a")->get_Exists());
    EXPECT_TRUE(JSONNode::Parse("{\"a\":null}")->get_Item("a")->get_IsNull());
}

TEST(JSONNodeTest, TextsThatAreNotJsonOrTooLargeAreRefusedWithTheReason)
{
    // Exactly kMaxDepth nested arrays, the deepest text that is still read; wrapping it once more
    // gives the first depth that is refused.
    std::string deep(JSONNode::kMaxDepth, '[');
    deep += std::string(JSONNode::kMaxDepth, ']');
    std::string deeper = "[" + deep + "]";
    std::string many = "[";
    // The enclosing array counts as a value too, so kMaxNodes zeros make one value more than the
    // bound.
    for (int i = 0; i < JSONNode::kMaxNodes; ++i)
        many += i == 0 ? "0" : ",0";
    many += "]";
    // The two quotes count towards the length, which puts this text two characters over the bound.
    std::string longText = "\"" + std::string(JSONNode::kMaxTextLength, 'a') + "\"";
    struct Case
    {
        std::string json;
        const char* reason;
    };
    // The reader is strict: single quotes, a trailing comma, a comment, text after the value and
    // bytes that are not UTF-8 are each refused. A bare 1e999 refuses the whole reply, whereas the
    // same digits inside quotes parse and read as 0.
    const Case cases[] = {
        {"", "the text is not JSON"},
        {"{\"success\":tru", "the text is not JSON"},
        {"{\"a\":1} x", "the text is not JSON"},
        {"{'a':1}", "the text is not JSON"},
        {"[1,]", "the text is not JSON"},
        {"\"\xff\xfe\"", "the text is not JSON"},
        {"[1] // note", "the text is not JSON"},
        {"{\"time\":1e999}", "the text is not JSON"},
        {deeper, "nested deeper than 64"},
        {many, "more than 200000 values"},
        {longText, "longer than 4194304"},
    };
    for (const Case& c : cases)
    {
        JSONNode* node = JSONNode::Parse(c.json.c_str());
        // Only the first 40 characters are printed on failure, as some of these texts run to
        // megabytes.
        ASSERT_NE(node->get_ParseError(), nullptr) << c.json.substr(0, 40);
        EXPECT_NE(U(node->get_ParseError()).find(c.reason), std::string::npos) << U(node->get_ParseError());
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(U(node->get_ParseError()).rfind("JSON reply refused: ", 0), 0u);
        // A refused parse still returns a node, one that reads like a missing member, so handlers
        // can go on reading without a check.
        EXPECT_FALSE(node->get_Exists());
        EXPECT_FALSE(node->get_Item("success")->get_AsBool());
    }
    EXPECT_NE(JSONNode::Parse(static_cast<brevix::String*>(nullptr))->get_ParseError(), nullptr);
    // Right at the bounds it reads.
    EXPECT_EQ(JSONNode::Parse(deep.c_str())->get_ParseError(), nullptr);
    // Cutting the last three characters takes off ",0]". That leaves kMaxNodes - 1 zeros, and with
    // the array itself exactly kMaxNodes values.
    std::string most = many.substr(0, many.size() - 3) + "]";
    EXPECT_EQ(JSONNode::Parse(most.c_str())->get_ParseError(), nullptr);
    EXPECT_EQ(JSONNode::Parse(most.c_str())->get_Count(), JSONNode::kMaxNodes - 1);
}
TEST(JSONNodeTest, AReplyParsedAgainReadsAsItsOwnText)
{
    // The handlers of one reply each parse it: the same text, as the same string or an equal one,
    // reads the same; another text in between, a refused one among them, reads as itself.
    brevix::String* first = brevix::NewStringUtf8("{\"trace\":2,\"name\":\"a\"}");
    JSONNode* tree = JSONNode::Parse(first);
    // Compares pointers, not contents: the same text must give back the very tree parsed before.
    // The next line asks the same of a different string object with equal text.
    EXPECT_EQ(JSONNode::Parse(first), tree);
    EXPECT_EQ(JSONNode::Parse(brevix::NewStringUtf8("{\"trace\":2,\"name\":\"a\"}")), tree);
    struct Case
    {
        const char* json;
        int trace;
        bool refused;
    };
    // The third text returns to the first one after a refused parse. The fourth differs from it in
    // one letter and has the same length, so comparing lengths alone would hand back the wrong
    // tree.
    const Case cases[] = {{"{\"trace\":3}", 3, false}, {"{\"trace\":3", 0, true}, {"{\"trace\":2,\"name\":\"a\"}", 2, false},
                          {"{\"trace\":2,\"name\":\"b\"}", 2, false}, {"", 0, true}};
    for (const Case& c : cases)
    {
        JSONNode* node = JSONNode::Parse(brevix::NewStringUtf8(c.json));
        EXPECT_EQ(node->get_Item("trace")->get_AsInt(), c.trace) << c.json;
        EXPECT_EQ(node->get_ParseError() != nullptr, c.refused) << c.json;
    }
    EXPECT_EQ(U(JSONNode::Parse(brevix::NewStringUtf8("{\"name\":\"c\"}"))->get_Item("name")->get_Value()), "c");
    // After all the other texts the first string must still read its own name, "a" and not "c".
    EXPECT_EQ(U(JSONNode::Parse(first)->get_Item("name")->get_Value()), "a");
}
} // namespace jsonnodetests
} // namespace onlinetest
