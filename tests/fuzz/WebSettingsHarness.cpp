/*
 * Applies the input as settings text over two marker bases, then holds the reader's answer, the
 * logged lines and the bases against one another. The bases are static state of the client, so a
 * run saves them, replaces them with the markers and puts them back at its end, whether or not
 * something was thrown. Checks do not stop the run: each hands its finding to the report, which
 * keeps the first. The seeds at the end are plain inputs for the same run.
 */
#include "tests/fuzz/WebSettingsHarness.h"

#include <exception>
#include <regex>
#include <string_view>

#include "game/online/Web.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace
{
using Game::Web;

// Bases no settings line can give: a value is trimmed, and these end in a space.
const char16_t kGameServerBefore[] = u"https://game.before.invalid ";
const char16_t kDisplayNamesBefore[] = u"https://names.before.invalid ";

void Fault(WebSettingsReport& report, const std::string& what)
{
    // Later findings are dropped, because one broken promise can make the checks after it fail
    // too.
    if (report.fault.empty())
        report.fault = what;
}

// The text's lines as the reader numbers them: broken at each '\n', a final break opening no
// line of its own.
int LineCount(std::u16string_view text)
{
    int lines = 0;
    // For "a\nb\n" start goes 0, 2, 4 and the count is 2; an empty text has no lines, and a lone
    // "\n" has one.
    for (size_t start = 0; start < text.size(); ++lines)
    {
        const size_t end = text.find(u'\n', start);
        start = end == std::u16string_view::npos ? text.size() : end + 1;
    }
    return lines;
}

// A base after the text was applied: kept, or a value of the text that a line named.
bool CheckBase(WebSettingsReport& report, brevix::String* base, const char16_t* before, std::u16string_view name,
               std::u16string_view text)
{
    if (base == nullptr)
    {
        Fault(report, "a base became null");
        return false;
    }
    const std::u16string_view value = base->View();
    // Compared by content, not by pointer. False here means kept, and the caller then leaves the
    // report's base text empty.
    if (value == before)
        return false;
    if (text.find(name) == std::u16string_view::npos)
        Fault(report, "a base changed by a text that does not name it");
    // A substring search, so a necessary condition and not a second parse: an empty value is found
    // in any text and passes.
    if (text.find(value) == std::u16string_view::npos)
        Fault(report, "a base took a value that is not in the text");
    if (value.find(u'\n') != std::u16string_view::npos)
        Fault(report, "a base holds a line break");
    constexpr std::u16string_view kSpace = u" \t\r";
    // The empty test has to come first, since front() and back() are undefined on an empty view.
    if (!value.empty() && (kSpace.find(value.front()) != std::u16string_view::npos ||
                           kSpace.find(value.back()) != std::u16string_view::npos))
        Fault(report, "a base kept white space around its value");
    return true;
}
} // namespace

WebSettingsReport RunWebSettingsInput(const uint8_t* data, size_t size)
{
    WebSettingsReport report;
    // Saved outside the try block so that the restore at the end can reach them after an exception
    // as well.
    brevix::String* savedGameServer = Web::gameServerBase;
    brevix::String* savedDisplayNames = Web::displayNameServiceBase;
    try
    {
        brevix::String* text =
            brevix::NewStringUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
        Web::gameServerBase = brevix::NewString(kGameServerBefore);
        Web::displayNameServiceBase = brevix::NewString(kDisplayNamesBefore);
        // Must exist before the settings are applied, as the checks below read the reader's
        // messages from it.
        LogRecorder log;
        report.good = Web::ApplySettings(text);
        // Lines are counted in the decoded text the reader was given, not in the raw bytes.
        const std::u16string_view all = text->View();
        const int lines = LineCount(all);
        static const std::regex kRefusal("WebSettings: line ([0-9]+) does not read");
        int last = 0;
        for (const LoggedMessage& message : log.GetMessages())
        {
            // Only the message's first line is judged. It has to match the pattern as a whole, so
            // any piece of the refused line added to it counts as a fault.
            const std::string first = message.text.substr(0, message.text.find('\n'));
            std::smatch number;
            if (!std::regex_match(first, number, kRefusal))
            {
                Fault(report, "a log line other than a refused line's number: " + first.substr(0, 80));
                continue;
            }
            // Nine digits always fit an int. A longer number becomes 0, which fails the next test
            // because last is never below 0, instead of making std::stoi throw.
            const int line = number[1].length() <= 9 ? std::stoi(number[1].str()) : 0;
            // Numbers must rise strictly and stay within the text: of three lines, 1 then 3
            // passes, while 2 then 2 or a 4 is a fault.
            if (line <= last || line > lines)
                Fault(report, "a refused line numbered " + number[1].str() + " of " + std::to_string(lines));
            last = line;
            ++report.refused;
        }
        if (report.good != (report.refused == 0))
            Fault(report, report.good ? "true after refusing a line" : "false without refusing a line");
        report.gameServerSet = CheckBase(report, Web::gameServerBase, kGameServerBefore, u"gameServerBase", all);
        if (report.gameServerSet)
            report.gameServerBase = brevix::ToUtf8(Web::gameServerBase);
        report.displayNamesSet =
            CheckBase(report, Web::displayNameServiceBase, kDisplayNamesBefore, u"displayNameServiceBase", all);
    }
    catch (const brevix::ScriptException& e)
    {
        Fault(report, std::string("a script exception escaped: ") + e.what());
    }
    catch (const std::exception& e)
    {
        Fault(report, std::string("an exception escaped: ") + e.what());
    }
    Web::gameServerBase = savedGameServer;
    Web::displayNameServiceBase = savedDisplayNames;
    return report;
}

std::vector<std::pair<const char*, std::vector<uint8_t>>> WebSettingsSeeds()
{
    auto bytes = [](std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); };
    // The corpus test looks up each name in its table of expected answers, so a new or renamed
    // seed needs its entry there.
    return {
        {"both_bases", bytes("gameServerBase = https://games.example.invalid\n"
                             "displayNameServiceBase = https://names.example.invalid\n")},
        {"comments_crlf_and_padding", bytes("# the servers\r\n\r\n \t gameServerBase\t=  http://127.0.0.1:8080 \r\n")},
        {"refused_lines", bytes("gameServerBase\nsecretHost = https://hidden.example.invalid\n"
                                "displayNameServiceBase=https://names.example.invalid")},
        {"empty_value_and_equals_only", bytes("gameServerBase =\n=\n = https://nameless.example.invalid")},
        {"the_last_line_wins", bytes("gameServerBase = https://first.invalid\ngameServerBase = https://second.invalid")},
        {"lone_returns_and_bad_utf8", bytes("\r\r\n\xff\xfe = \xc3\ngameServerBase = https://g\xc3\xa9.invalid\r")},
        {"empty", bytes("")},
    };
}
