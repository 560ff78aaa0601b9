#include "game/race/Chronometer.h"

#include <cmath>

#include "game/GameScripts.h"
#include "game/race/GM.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"

namespace Game
{
namespace
{
brevix::Array<char16_t>* ZeroClockText()
{
    auto* buffer = brevix::NewArray<char16_t>(8);
    const char16_t* zero = u"00:00:00";
    for (int32_t i = 0; i < 8; ++i)
        (*buffer)[i] = zero[i];
    return buffer;
}

brevix::Action* ClockEndHandler(Chronometer* clock)
{
    return Handler<brevix::Action>(Chronometer::StaticClass(), clock, "Endrace", 0);
}
} // namespace

brevix::Array<char16_t>* Chronometer::msg = nullptr;

char16_t Chronometer::IntToChar(int32_t digit)
{
    return digit >= 1 && digit <= 9 ? static_cast<char16_t>(u'0' + digit) : u'0';
}

// Writes the time text of `seconds` into the shared buffer and answers it.
std::u16string_view Chronometer::WriteTimeText(float seconds)
{
    if (msg == nullptr || msg->Count() < 8)
        msg = ZeroClockText();
    brevix::Array<char16_t>& buffer = *msg;
    float minutesValue = seconds / 60.0f;
    // Minutes outside an integer (or no number at all) would be an undefined conversion.
    if (!std::isfinite(seconds) || !(std::fabs(minutesValue) < 2147483520.0f))
    {
        const char16_t* zero = u"00:00:00";
        for (int32_t i = 0; i < 8; ++i)
            buffer[i] = zero[i];
        return std::u16string_view(buffer.data(), 8);
    }
    int32_t minutes = static_cast<int32_t>(minutesValue);
    int32_t wholeSeconds = static_cast<int32_t>(std::fmod(seconds, 60.0f));
    float steps = (seconds - std::trunc(seconds)) * 59.0f;
    buffer[0] = IntToChar(minutes / 10);
    buffer[1] = IntToChar(minutes % 10);
    buffer[2] = u':';
    buffer[3] = IntToChar(wholeSeconds / 10);
    buffer[4] = IntToChar(wholeSeconds % 10);
    buffer[5] = u':';
    buffer[6] = IntToChar(static_cast<int32_t>(steps / 10.0f));
    buffer[7] = IntToChar(static_cast<int32_t>(std::fmod(steps, 10.0f)));
    return std::u16string_view(buffer.data(), 8);
}

brevix::String* Chronometer::GetTimeString(float seconds)
{
    return brevix::NewString(WriteTimeText(seconds));
}

namespace
{
bool Shows(OrmelEngine::UI::Text* label, std::u16string_view value)
{
    return label->GetCharacters() == value;
}
} // namespace

void Chronometer::ForceText(OrmelEngine::UI::Text* label, brevix::String* value)
{
    OrmelEngine::GameObject* holder = brevix::NotNull(label)->get_gameObject();
    if (!holder->get_activeSelf())
        holder->SetActive(true);
    else if (Shows(label, value != nullptr ? value->View() : std::u16string_view()))
        // Shown already and not hidden since: nothing to rebuild.
        return;
    label->set_text(value);
    label->SetAllDirty();
}

void Chronometer::ForceCharacters(OrmelEngine::UI::Text* label, std::u16string_view value)
{
    OrmelEngine::GameObject* holder = brevix::NotNull(label)->get_gameObject();
    if (!holder->get_activeSelf())
        holder->SetActive(true);
    else if (Shows(label, value))
        return;
    label->SetCharacters(value);
    label->SetAllDirty();
}

void Chronometer::Start()
{
    msg = ZeroClockText();
    Subscribe(GM::EndRace, ClockEndHandler(this));
}

void Chronometer::OnDestroy()
{
    Unsubscribe(GM::EndRace, ClockEndHandler(this));
}

void Chronometer::LateUpdate()
{
    // The time text has no white space to trim. Before the start and while the race is paused
    // the time shown stands: the label is only rebuilt when the time moves, and a clock moving
    // every frame makes no garbage.
    ForceCharacters(text, WriteTimeText(GM::get_runningTime()));
}

void Chronometer::Endrace()
{
    set_enabled(false);
    brevix::NotNull(text)->set_text(GetTimeString(GM::get_runningTime()));
}

BREVIX_DEFINE_CLASS(Chronometer, OrmelEngine::BrevixBehaviour, kGameImage, "", "Chronometer", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = Chronometer;
    d.AddField("text", &Self::text);
    d.AddStaticField("msg", &Self::msg, kFieldPrivate);
    d.AddMethod<&Self::GetTimeString>("GetTimeString", kMethodPublic, {"seconds"});
    d.AddMethod<&Self::IntToChar>("IntToChar", kMethodPublic, {"digit"});
    d.AddMethod<&Self::ForceText>("ForceText", kMethodPublic, {"label", "value"});
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::LateUpdate>("LateUpdate", kMethodPrivate);
    d.AddMethod<&Self::Endrace>("Endrace", kMethodPublic);
}
} // namespace Game
