/*
 * Two small components that each sit beside a bar on the same object. The first polls: every
 * Update reads the bar's value, picks the two neighbouring colours and blends them onto the
 * sprite. The second is driven by events: Awake copies the volume into the slider, and later
 * changes travel back through OnChange.
 */
#include "game/uikit/UISliderColors.h"

#include <cmath>

#include "game/GameScripts.h"
#include "game/uikit/EventDelegate.h"
#include "game/uikit/UISlider.h"
#include "game/uikit/UISprite.h"
#include "game/uikit/VEXATools.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/ComponentAttributes.h"

namespace Game
{
void UISliderColors::ctor()
{
    BrevixBehaviour::ctor();
    // With these three entries a value of 0 shows red, 0.5 yellow and 1 green.
    colors = brevix::NewArray<OrmelEngine::Color>(3);
    (*colors)[0] = OrmelEngine::Color{1, 0, 0, 1};
    (*colors)[1] = OrmelEngine::Color{1, 0.92156863f, 0.015686275f, 1};
    (*colors)[2] = OrmelEngine::Color{0, 1, 0, 1};
}

void UISliderColors::Start()
{
    // The bar must be found before Update is called, because Update returns early without one.
    // Calling it here colours the sprite straight away.
    mBar = GetComponent<UIProgressBar>();
    Update();
}

void UISliderColors::Update()
{
    using OrmelEngine::Color;
    // A missing sprite, bar or colour list leaves the sprite as it is. The empty list must be
    // caught too, since colors[0] is read below.
    if (!OrmelEngine::Object::op_Implicit(sprite) || colors == nullptr || colors->Count() == 0 ||
        !OrmelEngine::Object::op_Implicit(mBar))
        return;
    const int32_t count = colors->Count();
    // With three colours and a value of 0.75, x is 1.5 and i is 1, so the result lies halfway
    // between colors[1] and colors[2].
    const float x = mBar->get_value() * (float)(count - 1);
    const int32_t i = (int32_t)std::floor(x);
    Color c = (*colors)[0];
    if (i >= 0)
    {
        // At a value of 1 with three colours, i is 2 and has no right-hand neighbour, so the last
        // colour is used unblended. Larger indexes also end at the last colour, and negative ones
        // keep colors[0].
        if (i + 1 < count)
            c = Color::Lerp((*colors)[i], (*colors)[i + 1], x - (float)i);
        else if (i < count)
            c = (*colors)[i];
        else
            c = (*colors)[count - 1];
    }
    c.a = sprite->get_color().a;
    sprite->set_color(c);
}

void UISoundVolume::Awake()
{
    mSlider = GetComponent<UISlider>();
    if (!OrmelEngine::Object::op_Implicit(mSlider))
        return;
    // Set before the callback is added, so this first assignment does not come back through
    // OnChange.
    mSlider->set_value(VEXATools::get_soundVolume());
    EventDelegate::Add(mSlider->onChange, brevix::NewDelegate<EventDelegate::Callback>(
                                              this, BREVIX_METHOD(UISoundVolume, "OnChange", 0)));
}

void UISoundVolume::OnChange()
{
    // The value comes from the bar named in the static `current`, not from mSlider; when that is
    // null the volume stays unchanged.
    if (UIProgressBar::current != nullptr)
        VEXATools::set_soundVolume(UIProgressBar::current->get_value());
}

BREVIX_DEFINE_CLASS(UISliderColors, OrmelEngine::BrevixBehaviour, kGameImage, "", "UISliderColors", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UISliderColors;
    d.AddField("sprite", &Self::sprite);
    d.AddField("colors", &Self::colors);
    d.AddField("mBar", &Self::mBar, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddAttribute(CustomAttribute{OrmelEngine::RequireComponent::StaticClass(), {}, {}, {UIProgressBar::StaticClass()}});
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/Examples/Slider Colors"}, {}, {}, {}});
}

BREVIX_DEFINE_CLASS(UISoundVolume, OrmelEngine::BrevixBehaviour, kGameImage, "", "UISoundVolume", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UISoundVolume;
    d.AddField("mSlider", &Self::mSlider, kFieldPrivate | kFieldNotSerialized);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::OnChange>("OnChange", kMethodPrivate);
    d.AddAttribute(CustomAttribute{OrmelEngine::RequireComponent::StaticClass(), {}, {}, {UISlider::StaticClass()}});
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/Interaction/Sound Volume"}, {}, {}, {}});
}
} // namespace Game
