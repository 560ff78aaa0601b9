/*
 * Start sends the slider's present value through the same handler that later changes use, so both
 * are formatted alike.
 */
#include "game/framework/SliderToText.h"

#include "game/GameScripts.h"
#include "platform/script_runtime/corlib/Text/Number.h"

namespace Game
{
void SliderToText::Start()
{
    OnValueChange(brevix::NotNull(slider)->get_value());
}

void SliderToText::OnValueChange(float value)
{
    // The format rounds to two decimals and pads with zeros: 3 gives "3.00" where the culture uses
    // a point.
    brevix::NotNull(text)->set_text(brevix::NewString(brevix::FormatNumber(value, u"0.00")));
}

BREVIX_DEFINE_CLASS(SliderToText, OrmelEngine::BrevixBehaviour, kGameImage, "", "SliderToText", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = SliderToText;
    d.AddField("slider", &Self::slider);
    d.AddField("text", &Self::text);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::OnValueChange>("OnValueChange", kMethodPublic, {"value"});
}
} // namespace Game
