/*
 * Decodes the bytes into a script string, has the menu split it and judges the result twice: each
 * candidate alone, then all of them joined against the text. The first pass finds empty or unsplit
 * lines, the second lost, repeated or reordered characters. When several candidates are bad, the
 * last one's fault is reported.
 */
#include "tests/fuzz/CircuitListHarness.h"

#include <string_view>

#include "game/frontend/MainMenu.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/Runtime.h"

CircuitListReport RunCircuitListInput(const uint8_t* data, size_t size)
{
    CircuitListReport report;
    brevix::String* text = brevix::NewStringUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    brevix::List<brevix::String*>* lines = Game::MainMenu::CircuitLines(text);
    std::u16string joined;
    for (int32_t i = 0; i < lines->get_Count(); ++i)
    {
        std::u16string_view line = lines->get_Item(i)->View();
        if (line.empty())
            report.fault = "an empty line is a candidate";
        else if (line.find_first_of(u"\r\n") != std::u16string_view::npos)
            report.fault = "a candidate holds a line break";
        joined += line;
    }
    // Built from the decoded string and not from the raw bytes, so whatever decoding does to bad
    // UTF-8 falls on both sides alike.
    std::u16string expected;
    for (char16_t c : text->View())
        if (c != u'\r' && c != u'\n')
            expected += c;
    if (report.fault.empty() && joined != expected)
        report.fault = "the candidates lost or moved a character";
    report.candidates = lines->get_Count();
    return report;
}

std::vector<std::pair<const char*, std::vector<uint8_t>>> CircuitListSeeds()
{
    auto bytes = [](std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); };
    return {
        {"three_lines_one_empty", bytes("Circuit12\n\nCircuit15")},
        {"crlf_and_final_feed", bytes("Circuit01\r\nCircuit02\r\n")},
        {"lone_returns", bytes("\rCircuit03\r\r\n\n")},
        {"spaces_kept", bytes(" Circuit04 \n \n")},
        {"empty", bytes("")},
        {"bad_utf8", bytes("Circuit\xff\xfe\n\xc3")},
    };
}
