#pragma once
// The race HUD's clock and the race's time text, MM:SS:FF, that the clock, the best time and the
// result screens share. FF counts 59 steps a second (00 to 58), and each digit prints '1' to '9'
// or else '0', so a negative time and a time of 100 minutes or more print zeros where their
// digits fall outside 0 to 9. A time that is no number, or whose minutes do not fit an integer
// (the best time comes from the game server's reply), prints "00:00:00".
#include <string_view>

#include "scriptapi/Core/Object.h"
#include "scriptapi/ui/Text.h"

namespace Game
{
struct Chronometer : OrmelEngine::BrevixBehaviour
{
    // Scene: the clock's text.
    OrmelEngine::UI::Text* text;

    // The shared text buffer GetTimeString writes into; "00:00:00" until then.
    static brevix::Array<char16_t>* msg;

    // Eight characters; a copy of the buffer, which later calls leave alone.
    static brevix::String* GetTimeString(float seconds);
    // The same text written into `msg` alone, for a caller that only needs to read it.
    static std::u16string_view WriteTimeText(float seconds);
    static char16_t IntToChar(int32_t digit);
    // Shows the text on its label's object, switched on if it was off, and has the canvas rebuild
    // it in this frame (the graphic marked dirty). A label that shows the same text on an object
    // that was on is left alone: its canvas has it already.
    static void ForceText(OrmelEngine::UI::Text* label, brevix::String* value);
    // The same from characters: the label writes them into its own string while their length
    // stays (`Text::SetCharacters`), so a text that changes often makes no garbage.
    static void ForceCharacters(OrmelEngine::UI::Text* label, std::u16string_view value);

    void Start();
    void OnDestroy();
    void LateUpdate();
    // The clock stops for good.
    void Endrace();
    BREVIX_CLASS(Chronometer)
};
} // namespace Game
