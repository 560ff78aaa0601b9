/*
 * Parses bytes as a JSON payload, turns the result into a notification record and notes in a
 * report what was found. Broken rules are flagged in report.fault instead of ending the process,
 * so a test can name the input behind them.
 */
#include "tests/fuzz/RemoteNotificationHarness.h"

#include <string>

#include "platform/apple/PropertyList.h"
#include "platform/apple/RemoteNotifications.h"

namespace remotenotificationharness
{
// Counts the value itself and, by recursion, all values below it; keys do not count. {"a":[1,2]}
// gives 4: the dictionary, the array and two numbers. The stack depth follows the payload's
// nesting.
int CountValues(const apple::PropertyListValue& value)
{
    int count = 1;
    for (const apple::PropertyListValue& element : value.elements)
        count += CountValues(element);
    for (const auto& entry : value.entries)
        count += CountValues(entry.second);
    return count;
}

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}
} // namespace remotenotificationharness

RemoteNotificationFuzzReport RunRemoteNotificationInput(const uint8_t* data, size_t size)
{
    RemoteNotificationFuzzReport report;
    apple::PropertyListValue payload;
    std::string error;
    // The string is built with its length, so zero bytes inside the input reach the parser.
    report.parsed = apple::ParsePropertyListJson(std::string(reinterpret_cast<const char*>(data), size),
                                                 "fuzzed payload", payload, error);
    if (!report.parsed)
    {
        // With position 0, rfind can match at the start alone, so this is a prefix test for the
        // name passed to the parser above.
        report.fault = error.rfind("fuzzed payload: ", 0) != 0;
        return report;
    }
    report.values = remotenotificationharness::CountValues(payload);
    const apple::RemoteNotificationRecord record = apple::ParseRemoteNotification(payload);
    report.userInfo = record.userInfo.has_value();
    report.alert = !record.alertBody.empty();
    if (record.userInfo && record.userInfo->Find("aps") != nullptr)
        report.fault = true;
    return report;
}

std::vector<std::pair<const char*, std::vector<uint8_t>>> RemoteNotificationSeeds()
{
    using remotenotificationharness::Bytes;
    // The tests expect cut and deep to be refused and the others to parse. The last one parses
    // with an array at the top, and so gives neither an alert nor user info.
    return {
        {"alert_text", Bytes(R"({"aps":{"alert":"Energy full","badge":3,"sound":"horn.caf"},"kart":2})")},
        {"alert_dictionary", Bytes(R"({"aps":{"alert":{"body":"Race!","show-view":false}},"t":[1.5,true,null]})")},
        {"escapes", Bytes(R"({"aps":{"alert":"\u00e9\ud83d\ude00\n"},"s":"a\"b"})")},
        {"cut", Bytes(R"({"aps":{"alert":"Ener)")},
        {"deep", Bytes(std::string(70, '[') + std::string(70, ']'))},
        {"not_a_dictionary", Bytes(R"(["aps",{"alert":"x"}])")},
    };
}
