/*
 * Feeds one text either to a typewriter effect over a label or to the conversions of a property
 * binding, and reports the first promise broken. RunUIExtrasTextInput takes the choice and the
 * settings from the head byte, builds the objects for that path and passes them to CheckTypewriter
 * or CheckNumbers. The first steps the typewriter to its end and compares its offset and label at
 * each step; the second holds Convert and Set against each other. A script exception is a fault,
 * and when nothing else failed the log is searched for errors.
 */
#include "tests/fuzz/UIExtrasTextHarness.h"

#include <algorithm>
#include <string>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "game/GameScripts.h"
#include "game/uikit/BMFont.h"
#include "game/uikit/PropertyBinding.h"
#include "game/uikit/RealTime.h"
#include "game/uikit/TypewriterEffect.h"
#include "game/uikit/UIFont.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/VEXAText.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/corlib/Core.h"
#include "platform/script_runtime/corlib/Text/Number.h"
#include "scriptapi/Core/Object.h"
#include "support/GameProcess.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace uiextrastextfuzz
{
struct NumberHolder : OrmelEngine::BrevixBehaviour
{
    int32_t count;
    float speed;
    brevix::String* caption;
    BREVIX_CLASS(NumberHolder)
};

// A null string reads as empty, so a label without text equals an empty full text.
std::u16string View(brevix::String* s)
{
    return s != nullptr ? std::u16string(s->View()) : std::u16string();
}

// The symbols as a label reads them, from the start: their [begin, end) spans.
std::vector<std::pair<int32_t, int32_t>> SymbolSpans(brevix::String* text)
{
    std::vector<std::pair<int32_t, int32_t>> spans;
    const int32_t length = text != nullptr ? text->length : 0;
    for (int32_t i = 0; i < length;)
    {
        int32_t at = i;
        // ParseSymbol gets a copy of the index to move past the symbol. The test for at > i keeps
        // the loop moving even if a symbol is accepted without an advance. In "text[-]" the one
        // span is [4, 7).
        if (Game::VEXAText::ParseSymbol(text, at) && at > i)
        {
            spans.emplace_back(i, at);
            i = at;
        }
        else
        {
            ++i;
        }
    }
    return spans;
}

// Returns the first broken promise, or an empty string. The bound of 5000 steps turns a reveal
// that never ends into a fault instead of a hang.
std::string CheckTypewriter(Game::TypewriterEffect* tw, Game::UILabel* label, bool keep, bool fading, int& steps)
{
    int32_t last = 0;
    std::vector<std::pair<int32_t, int32_t>> spans;
    for (int guard = 0; tw->get_isActive() && guard < 5000; ++guard)
    {
        // One reveal each step: the next one is due now.
        tw->mNextChar = Game::RealTime::get_time();
        // Fading needs time to pass; revealing alone is stepped by hand.
        if (fading)
            ormel::support::RunFrame(0.004);
        else
            tw->Update();
        ++steps;
        // Taken once, after the first step, from the typewriter's own text; the spans hold only
        // while that text stays the same.
        if (guard == 0)
            spans = SymbolSpans(tw->mFullText);
        const std::u16string full = View(tw->mFullText);
        const int32_t cut = tw->mCurrentOffset;
        // The offset may stand still for a step, but not go back.
        if (cut < last)
            return "the reveal went back from " + std::to_string(last) + " to " + std::to_string(cut);
        if (cut > (int32_t)full.size())
            return "the reveal passed the text's end";
        last = cut;
        // A cut at either edge of a span is allowed: for [4, 7) the offsets 4 and 7 pass, while 5
        // and 6 would leave half a symbol in the label.
        for (const auto& span : spans)
            if (span.first < cut && cut < span.second)
                return "a symbol was cut at " + std::to_string(cut);
        const std::u16string shown = View(label->get_text());
        // While letters fade, the label has to match the plain text only up to the first fading
        // one, so the comparison stops at that entry's index. Otherwise it runs to the offset.
        const size_t fadeStart = tw->mFade->size > 0 ? (size_t)(*tw->mFade->buffer)[0].index : (size_t)cut;
        if (shown.compare(0, fadeStart, full, 0, fadeStart) != 0)
            return "the label does not start with the revealed text";
        // The label must hold the whole text with [00] put in at the offset: "text[-]" at offset 2
        // reads "te[00]xt[-]".
        if (keep && tw->mFade->size == 0 && shown != full.substr(0, cut) + u"[00]" + full.substr(cut))
            return "the hidden rest is missing";
    }
    if (tw->get_isActive())
        return "the typewriter never finished";
    // The loop ends with the typewriter inactive, so it is made active again to have Finish called
    // in that state.
    tw->mActive = true;
    tw->Finish();
    if (View(label->get_text()) != View(tw->mFullText))
        return "the finished label does not show the whole text";
    return "";
}

// Tries the text as an integer and as a float. The count grows by one for each type that accepts
// it: 2 for " -42 ", 1 for "1.5e3", which only the float takes, and 0 for "twelve".
std::string CheckNumbers(brevix::String* text, NumberHolder* holder, int& converted)
{
    using Game::PropertyReference;
    brevix::SystemType* stringType = brevix::TypeOfClass(brevix::ClassOf<brevix::String*>());
    brevix::SystemType* intType = brevix::TypeOfClass(brevix::ClassOf<int32_t>());
    brevix::SystemType* floatType = brevix::TypeOfClass(brevix::ClassOf<float>());
    struct Target
    {
        brevix::SystemType* type;
        const char* member;
    };
    const Target targets[] = {{intType, "count"}, {floatType, "speed"}};
    for (const Target& t : targets)
    {
        // Convert replaces the value it is given, so each target starts again from the text.
        brevix::Object* value = text;
        const bool ok = PropertyReference::Convert(value, stringType, t.type);
        if (ok)
        {
            ++converted;
            if (value == nullptr || value->klass != t.type->GetClass())
                return std::string("a conversion to ") + t.member + " gave a value of another type";
            if (t.type == intType)
            {
                // The boxed integer is printed and parsed again: -42 gives "-42", which must come
                // back as -42.
                int32_t back = 0;
                const int32_t n = *static_cast<int32_t*>(brevix::Unbox(value));
                if (!brevix::Int32::TryParse(brevix::ObjectToString(value), back) || back != n)
                    return "an integer does not read back as itself";
            }
        }
        // Both members get known values, so a write by a refused conversion shows even when it
        // hits the member that was not the target.
        holder->count = -12345;
        holder->speed = -0.5f;
        auto* ref = Game::NewObject<PropertyReference>();
        ref->ctor_target(holder, brevix::NewStringUtf8(t.member));
        const bool set = ref->Set(text);
        if (set != ok)
            return std::string("setting ") + t.member + " and converting for it disagree";
        if (!set && (holder->count != -12345 || holder->speed != -0.5f))
            return std::string("a failed conversion changed ") + t.member;
    }
    // Any text into a text member is itself.
    auto* ref = Game::NewObject<PropertyReference>();
    ref->ctor_target(holder, brevix::NewStringUtf8("caption"));
    if (!ref->Set(text) || View(holder->caption) != View(text))
        return "a text member did not take the text";
    return "";
}
} // namespace uiextrastextfuzz

UIExtrasTextReport RunUIExtrasTextInput(const uint8_t* data, size_t size)
{
    using namespace uiextrastextfuzz;
    UIExtrasTextReport report;
    if (size == 0)
        return report;
    std::vector<int32_t> made;
    // Refers to the list, so objects made later are destroyed too, whether the run returns or
    // throws. An ID whose object is gone is skipped.
    struct Cleanup
    {
        std::vector<int32_t>& made;
        ~Cleanup()
        {
            for (int32_t id : made)
                if (Object* object = FindObjectByInstanceID(id))
                    DestroyObjectHighLevel(object);
        }
    } cleanup{made};
    auto makeObject = [&](const char16_t* name) {
        auto* go = brevix::New<OrmelEngine::GameObject>();
        go->ctor_name(brevix::NewString(name));
        made.push_back(go->GetInstanceID());
        return go;
    };
    // Bit 0 chooses the number path. For the typewriter, bit 1 keeps the full dimensions, bit 2
    // fades letters in and bit 3 sets the delays.
    const uint8_t head = data[0];
    // Longer texts find nothing new and make the corpus replay slow; fading runs a frame a step.
    const size_t limit = (head & 5) == 4 ? 24 : 160;
    // The limit counts bytes, so the cut may fall inside a UTF-8 sequence. A head of 4 reads at
    // most 24 bytes of text, but a head of 5 up to 160, because bit 0 rules out fading.
    brevix::String* text = brevix::NewStringUtf8(std::string((const char*)data + 1, std::min(size - 1, limit)));
    // Recording starts before the objects are made, so an error during their set-up counts too.
    LogRecorder log;
    try
    {
        if ((head & 1) != 0)
        {
            report.fault = CheckNumbers(text, makeObject(u"Numbers")->AddComponent<NumberHolder>(), report.converted);
        }
        else
        {
            Game::UIFont* font = makeObject(u"Font")->AddComponent<Game::UIFont>();
            font->mFont->mSize = 16;
            // The loop sets up the 95 characters from 32 to 126, each 10 wide; the input text may
            // hold others.
            for (char16_t c = 32; c < 127; ++c)
            {
                Game::BMGlyph* g = font->mFont->GetGlyph(c, true);
                g->advance = 10;
                g->width = 10;
                g->height = 10;
                g->offsetY = -10;
            }
            font->mFont->mWidth = 100;
            font->mFont->mHeight = 100;
            OrmelEngine::GameObject* go = makeObject(u"Typed");
            auto* label = go->AddComponent<Game::UILabel>();
            label->mWidth = 400;
            label->mHeight = 400;
            label->set_bitmapFont(font);
            label->set_text(text);
            auto* tw = go->AddComponent<Game::TypewriterEffect>();
            const bool keep = (head & 2) != 0;
            tw->keepFullDimensions = keep;
            // The fade lasts longer than one frame of 0.004, so the label is also checked while
            // letters are still fading.
            tw->fadeInTime = (head & 4) != 0 ? 0.01f : 0.0f;
            // The delays do not slow the run, since CheckTypewriter makes the next reveal due
            // before every step.
            tw->delayOnPeriod = (head & 8) != 0 ? 0.5f : 0.0f;
            tw->delayOnNewLine = (head & 8) != 0 ? 0.25f : 0.0f;
            tw->mActive = true;
            tw->mReset = true;
            report.fault = CheckTypewriter(tw, label, keep && tw->fadeInTime == 0.0f, tw->fadeInTime != 0.0f, report.steps);
        }
    }
    catch (const brevix::ScriptException& raised)
    {
        report.fault = "an exception: " + brevix::ToUtf8(brevix::ObjectToString(raised.object()));
    }
    // The log is read only when nothing else failed, and the first error in it is the one
    // reported. Calling rfind with position 0 tests just the start of the message.
    if (report.fault.empty())
        for (const LoggedMessage& m : log.GetMessages())
            // The binding's own report of a text that is no number is expected.
            if ((m.mode & (kLogModeError | kLogModeAssert | kLogModeScriptError | kLogModeException)) != 0 &&
                m.text.rfind("Unable to convert System.String to ", 0) != 0)
            {
                report.fault = "an error was logged: " + m.text;
                break;
            }
    return report;
}

std::vector<std::pair<const char*, std::vector<uint8_t>>> UIExtrasTextSeeds()
{
    auto seed = [](uint8_t head, const std::string& text) {
        std::vector<uint8_t> bytes{head};
        bytes.insert(bytes.end(), text.begin(), text.end());
        return bytes;
    };
    // Each head is a sum of the bits read above: 2 | 4 | 8 is 14, kept, faded and delayed. That
    // seed's text has 17 characters, within the 24 bytes read when fading, so its last letter is
    // still reached.
    return {
        {"coloured_word", seed(0, "Ready? [ffcc00]Go![-] Race now.")},
        {"kept_and_faded", seed(2 | 4 | 8, "A. [b]b[/b]\n[00]e")},
        {"unterminated_bracket", seed(2 | 8, "a [ff00 [url=http://a\n[")},
        {"symbol_at_the_end", seed(0, "text[-]")},
        {"long_run", seed(8, std::string(24, '[') + std::string(10, 'a') + "[-][-]")},
        {"numbers", seed(1, " -42 ")},
        {"number_words", seed(1, "1.5e3")},
        {"not_a_number", seed(1, "twelve")},
    };
}

// CheckNumbers finds the members by these names, so a renamed field has to change in both places.
BREVIX_DEFINE_CLASS(uiextrastextfuzz::NumberHolder, OrmelEngine::BrevixBehaviour, Game::kGameImage, "UIKitFuzz",
                    "NumberHolder", brevix::kTypePublic)
{
    using Self = uiextrastextfuzz::NumberHolder;
    d.AddField("count", &Self::count, brevix::kFieldPublic);
    d.AddField("speed", &Self::speed, brevix::kFieldPublic);
    d.AddField("caption", &Self::caption, brevix::kFieldPublic);
}
