/*
 * Feeds text to the property list reader under a fixed file name and sums up the outcome: whether
 * it parsed, how many values it holds, and whether a refusal failed to name the file. The seeds
 * cover two documents that the tests expect to parse and four that they expect to be refused.
 */
#include "tests/fuzz/InfoPlistHarness.h"

#include <string>

#include "platform/apple/InfoPlist.h"

namespace
{
// Counts the value itself and everything nested in it, so an empty array is 1. The "good" seed
// gives 7: two plain values, 2 for the array with its string, 3 for the dictionary with its two
// numbers.
int CountPlistValues(const apple::PlistValue& value)
{
    int count = 1;
    for (const apple::PlistValue& element : value.elements)
        count += CountPlistValues(element);
    for (const auto& [key, entry] : value.entries)
        count += CountPlistValues(entry);
    return count;
}

// Arrays nested that deep, past what the reader takes.
std::string DeepArrays(int depth)
{
    // Wraps from the inside out: a depth of 2 gives two nested pairs of tags, and 0 gives no text.
    std::string text;
    for (int i = 0; i < depth; ++i)
        text = "<array>" + text + "</array>";
    return text;
}

std::vector<uint8_t> PlistSeedBytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}
} // namespace

// The text is built from pointer and size, so zero bytes inside the input are kept and no
// terminator is needed.
InfoPlistFuzzReport RunInfoPlistInput(const uint8_t* data, size_t size)
{
    InfoPlistFuzzReport report;
    apple::PlistDictionary plist;
    std::string error;
    report.parsed = apple::ParsePlistText(std::string(reinterpret_cast<const char*>(data), size), "Fuzzed/Info.plist",
                                          plist, error);
    // Checked only on a refusal. The quotes are part of the search, so the message has to carry
    // the name in exactly that form.
    if (!report.parsed)
        report.unnamedError = error.find("'Fuzzed/Info.plist'") == std::string::npos;
    for (const auto& [key, value] : plist)
        report.values += CountPlistValues(value);
    return report;
}

std::vector<std::pair<const char*, std::vector<uint8_t>>> InfoPlistSeeds()
{
    // Leaves plist and dict open, so a seed built on it has to close both, as all but "cut" do.
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    return {
        {"good", PlistSeedBytes(head + "<key>CFBundleVersion</key><string>1.0</string>\n"
                                       "<key>UIStatusBarHidden</key><true/>\n"
                                       "<key>UISupportedInterfaceOrientations</key><array><string>UIInterfaceOrientationPortrait"
                                       "</string></array>\n<key>n</key><dict><key>i</key><integer>-3</integer>"
                                       "<key>r</key><real>2.5</real></dict>\n</dict>\n</plist>\n")},
        {"cut", PlistSeedBytes(head + "<key>CFBundleVersion</key><str")},
        {"no_value", PlistSeedBytes(head + "<key>a</key></dict></plist>")},
        {"bad_integer", PlistSeedBytes(head + "<key>a</key><integer>0x10</integer></dict></plist>")},
        {"doctype", PlistSeedBytes("<!DOCTYPE plist [<!ENTITY a \"aaaa\">]><plist><dict><key>a</key><string>&a;</string>"
                                   "</dict></plist>")},
        {"deep", PlistSeedBytes(head + "<key>a</key>" + DeepArrays(40) + "</dict></plist>")},
    };
}
