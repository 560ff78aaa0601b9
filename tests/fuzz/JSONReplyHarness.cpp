/*
 * Parses each input twice, once as raw bytes and once as a decoded script text, and compares the
 * outcome with what nlohmann::json accepts. For each pass Reply judges the acceptance or refusal,
 * then Node visits the whole tree and Screens follows the fixed paths of the game's replies, on
 * refused texts as well. Broken expectations are not thrown but noted in the one report that both
 * passes share. That report keeps the first fault, counts nodes over both passes, and is marked
 * parsed if either pass was read.
 */
#include "tests/fuzz/JSONReplyHarness.h"

#include <cfloat>
#include <cmath>
#include <exception>

#include <nlohmann/json.hpp>

#include "game/online/JSONNode.h"
#include "platform/script_runtime/Runtime.h"

namespace
{
using Game::JSONNode;

// Holds the report by reference, so the report must outlive it.
struct Walk
{
    JSONReplyReport& report;

    // Only the first fault is kept, so a later one that merely follows from it does not hide the
    // cause.
    void Fault(const std::string& what)
    {
        if (report.fault.empty())
            report.fault = what;
    }

    // Every read of a node; its children in turn.
    void Node(JSONNode* node, int depth)
    {
        if (node == nullptr)
        {
            Fault("a read answered null");
            return;
        }
        ++report.nodes;
        // The root is depth 0, and nodes down to kMaxDepth + 1 are allowed.
        if (depth > JSONNode::kMaxDepth + 1)
            Fault("a tree deeper than the bound");
        if (node->get_Value() == nullptr)
            Fault("a value read as null");
        // A value such as 1e308 is finite as a double but beyond FLT_MAX, so simply narrowing it
        // would give infinity. Both widths are therefore checked.
        float f = node->get_AsFloat();
        if (!std::isfinite(f) || std::fabs(f) > FLT_MAX)
            Fault("a number read as no finite float");
        if (!std::isfinite(node->get_AsDouble()))
            Fault("a number read as no finite double");
        // The results are not judged; these reads only have to come back without throwing.
        node->get_AsInt();
        node->get_AsBool();
        int32_t count = node->get_Count();
        if (count < 0 || (count > 0 && !node->get_IsArray() && !node->get_IsObject()))
            Fault("a count of a node that holds nothing");
        // `count` is the first index past the end. The answer is held against arrays only, but the
        // read itself has to work on any kind of node.
        if (node->get_Item(count)->get_Exists() && node->get_IsArray())
            Fault("an element past the end");
        if (node->get_Item(-1)->get_Exists())
            Fault("an element before the start");
        for (int32_t i = 0; i < count; ++i)
        {
            // An object's children are taken straight from `items`, which runs parallel to `keys`,
            // so each member is visited even when two share a key.
            JSONNode* child = node->get_IsArray() ? node->get_Item(i) : (*node->items)[i];
            if (node->get_IsObject())
            {
                brevix::String* key = (*node->keys)[i];
                // Asks only that the key finds something. With {"success":false,"success":true}
                // either member satisfies it.
                if (key == nullptr || !node->get_Item(key)->get_Exists())
                    Fault("a member not found by its own key");
            }
            Node(child, depth + 1);
        }
    }

    // What the screens read of their replies; missing parts must simply read as nothing.
    void Screens(JSONNode* reply)
    {
        reply->get_Item("success")->get_AsBool();
        JSONNode* tournament = reply->get_Item("tournament");
        tournament->get_Item("week")->get_AsInt();
        tournament->get_Item("currentDate")->get_Value();
        tournament->get_Item("finishDate")->get_Value();
        int32_t trace = reply->get_Item("trace")->get_AsInt();
        // A trace of 1 reads element 0. A trace of 0, which is also what a missing one should read
        // as, asks for element -1 and must simply find nothing.
        reply->get_Item("series")->get_Item(trace - 1);
        JSONNode* series = reply->get_Item("series");
        // The <= steps one element past the end on purpose, so missing series, groups and users
        // are read as well. The caps of 8, 4 and 50 hold the work to 1600 rows however large the
        // reply is.
        for (int32_t serie = 0; serie <= series->get_Count() && serie < 8; ++serie)
            for (int32_t group = 0; group <= series->get_Item(serie)->get_Count() && group < 4; ++group)
            {
                JSONNode* users = series->get_Item(serie)->get_Item(group)->get_Item("users");
                for (int32_t row = 0; row <= users->get_Count() && row < 50; ++row)
                {
                    JSONNode* user = users->get_Item(row);
                    user->get_Item("userId")->get_Value();
                    user->get_Item("userName")->get_Value();
                    user->get_Item("time")->get_AsFloat();
                }
            }
        // No count is read here: the list ends at the first index that does not exist, so a reader
        // that kept answering past the end would show up as an overlong list.
        for (int32_t i = 0; reply->get_Item("rewards")->get_Item(i)->get_Exists(); ++i)
        {
            JSONNode* reward = reply->get_Item("rewards")->get_Item(i);
            reward->get_Item("id")->get_Value();
            reward->get_Item("serie")->get_AsInt();
            reward->get_Item("position")->get_AsInt();
            if (i > JSONNode::kMaxNodes)
                Fault("a rewards list without end");
        }
        for (int32_t i = 0; i < reply->get_Item("trophies")->get_Count(); ++i)
            reply->get_Item("trophies")->get_Item(i)->get_Item("Serie")->get_AsInt();
        reply->get_Item("version")->get_AsFloat();
    }

    // `strictlyJson` is the other parser's verdict on the same text. The two must agree, with one
    // exception: valid JSON may be refused when the reason names one of the reader's own bounds,
    // as for the 70 nested arrays of the "deep" seed.
    void Reply(JSONNode* reply, bool strictlyJson)
    {
        if (reply == nullptr)
        {
            Fault("Parse answered null");
            return;
        }
        bool parsed = reply->get_ParseError() == nullptr;
        if (!parsed)
        {
            std::string why = brevix::ToUtf8(reply->get_ParseError());
            // Bounds are recognised by the wording of the message, so rewording them in the reader
            // would turn these refusals into faults here.
            bool bounded = why.find("deeper than") != std::string::npos || why.find("more than") != std::string::npos ||
                           why.find("longer than") != std::string::npos;
            // rfind with position 0 matches at the start only, so this is a prefix test.
            if (why.rfind("JSON reply refused: ", 0) != 0)
                Fault("a refusal without its reason: " + why);
            if (strictlyJson && !bounded)
                Fault("JSON refused: " + why);
            if (reply->get_Exists())
                Fault("a refused text reads as something");
        }
        else if (!strictlyJson)
            Fault("a text that is not JSON was read");
        // Kept across both passes: the bad_utf8 seed is refused raw, reads once decoded, and so
        // counts as parsed.
        report.parsed = report.parsed || parsed;
        // A refused reply is walked too, since callers may read from it without looking at the
        // error first.
        Node(reply, 0);
        Screens(reply);
    }
};
} // namespace

// Both passes sit in one try, so an exception in the first skips the second. A fault noted before
// the exception stays the one reported.
JSONReplyReport RunJSONReplyInput(const uint8_t* data, size_t size)
{
    JSONReplyReport report;
    Walk walk{report};
    try
    {
        std::string raw(reinterpret_cast<const char*>(data), size);
        // The raw bytes up to a NUL, as a C text.
        std::string c(raw.c_str());
        walk.Reply(JSONNode::Parse(c.c_str()), nlohmann::json::accept(c));
        // As the client gets it: a script text decoded from the bytes, bad sequences replaced.
        brevix::String* text = brevix::NewStringUtf8(raw);
        // The strict parser is given the decoded text turned back into UTF-8, not the raw bytes.
        // Otherwise each replaced bad sequence would look like a disagreement.
        walk.Reply(JSONNode::Parse(text), nlohmann::json::accept(brevix::ToUtf8(text)));
    }
    catch (const std::exception& e)
    {
        walk.Fault(std::string("an exception escaped: ") + e.what());
    }
    catch (...)
    {
        walk.Fault("an exception escaped");
    }
    return report;
}

std::vector<std::pair<const char*, std::vector<uint8_t>>> JSONReplySeeds()
{
    // Takes a std::string, which stops at the first NUL when made from a literal. That is why
    // embedded_nul lists its bytes one by one.
    auto bytes = [](const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); };
    return {
        {"ranking",
         bytes("{\"success\":true,\"tournament\":{\"week\":5,\"currentDate\":\"12.05.2015 10:00:00\","
               "\"finishDate\":\"12/05/2015 12:40:05\"},\"trace\":1,\"series\":[[{\"users\":[{\"userId\":\"u-1\","
               "\"userName\":\"Pim\",\"time\":75.5},{\"userId\":\"u-2\",\"userName\":\"\\u0645\",\"time\":\"80\"}]}],"
               "[{\"users\":[]},{\"users\":[{\"time\":1e2}]}]]}")},
        {"ranking_dates_as_numbers",
         bytes("{\"success\":true,\"tournament\":{\"week\":\"7\",\"currentDate\":12052015,\"finishDate\":null},"
               "\"trace\":0,\"series\":{}}")},
        {"ranking_trace_negative", bytes("{\"success\":1,\"tournament\":[],\"trace\":-1,\"series\":[[[]]]}")},
        {"ranking_trace_huge", bytes("{\"success\":\"true\",\"trace\":99999999999999999999,\"series\":[null]}")},
        {"rewards", bytes("{\"success\":true,\"rewards\":[{\"id\":\"r1\",\"serie\":3,\"position\":1},{\"id\":7}]}")},
        {"rewards_not_a_list", bytes("{\"success\":true,\"rewards\":{\"0\":{\"id\":\"r\"}}}")},
        {"trophies", bytes("{\"success\":true,\"trophies\":[{\"Serie\":1,\"number\":2},{\"Serie\":9e9}]}")},
        {"trophy_ranking", bytes("{\"success\":true,\"ranking\":[{\"username\":\"Pim\",\"trophies\":3.5}]}")},
        {"version", bytes("{\"version\":1.25}")},
        {"refusal", bytes("{\"success\":false}")},
        {"duplicate_members", bytes("{\"success\":false,\"success\":true,\"a\":{\"a\":{\"a\":1}}}")},
        {"deep", bytes(std::string(70, '[') + std::string(70, ']'))},
        {"deep_objects", bytes([] {
             // Builds 66 objects, each the only member of the one around it, with a 1 innermost.
             // The braces balance, so depth is the only ground for refusing it.
             std::string text;
             for (int i = 0; i < 66; ++i)
                 text += "{\"a\":";
             return text + "1" + std::string(66, '}');
         }())},
        {"escapes", bytes("[\"\\ud83d\\ude00\",\"\\u0000x\",\"\\t\\\"\\\\\\/\"]")},
        {"lone_surrogate", bytes("{\"userName\":\"\\ud800\"}")},
        {"numbers", bytes("[0,-0,1e308,-1e-320,12345678901234567890,-9223372036854775809,0.1e1,1E+2]")},
        {"not_json", bytes("<DATAPACKET><ROW>Pim</ROW></DATAPACKET>")},
        {"cut", bytes("{\"success\":true,\"series\":[[{\"users\":[{\"userName\":\"P")},
        {"bad_utf8", bytes("{\"userName\":\"\xc3\x28\xff\"}")},
        {"embedded_nul", std::vector<uint8_t>{'{', '"', 'a', '"', ':', '1', '}', 0, '[', '1'}},
    };
}
