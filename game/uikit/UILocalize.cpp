/*
 * Routes the localised text of a key to the widget on the same object. Start and OnEnable both
 * lead to OnLocalize, which settles the key, looks it up in Localization and passes the result to
 * set_value. The kind of widget then decides where the text goes, a label being tried before a
 * sprite.
 */
#include "game/uikit/UILocalize.h"

#include "game/GameScripts.h"
#include "game/uikit/Localization.h"
#include "game/uikit/UIInput.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/UISprite.h"
#include "game/uikit/VEXATools.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/ComponentAttributes.h"

namespace Game
{
void UILocalize::set_value(brevix::String* value)
{
    // An empty value leaves the widget as it is instead of blanking it.
    if (value == nullptr || value->length == 0)
        return;
    UIWidget* w = get_gameObject()->GetComponent<UIWidget>();
    if (auto* lbl = OrmelEngine::SoftCast<UILabel>(w); OrmelEngine::Object::op_Implicit(lbl))
    {
        // An input whose label this is takes the text as its default text.
        UIInput* input = VEXATools::FindInParents<UIInput>(get_gameObject());
        if (OrmelEngine::Object::op_Implicit(input) && input->label == lbl)
            input->set_defaultText(value);
        else
            lbl->set_text(value);
        return;
    }
    if (auto* sp = OrmelEngine::SoftCast<UISprite>(w); OrmelEngine::Object::op_Implicit(sp))
    {
        sp->set_spriteName(value);
        // Runs after the name is set, so that it works with the new sprite and not the previous
        // one.
        sp->MakePixelPerfect();
    }
}

void UILocalize::OnEnable()
{
    // The first OnEnable comes before Start and does nothing; Start does that first localisation,
    // and later enables repeat it.
    if (mStarted)
        OnLocalize();
}

void UILocalize::Start()
{
    mStarted = true;
    OnLocalize();
}

void UILocalize::OnLocalize()
{
    // The label's text is taken over only while the key is empty. The key then stays, so a later
    // call looks up the original key and not the translated text now on the label.
    if (key == nullptr || key->length == 0)
    {
        UILabel* lbl = get_gameObject()->GetComponent<UILabel>();
        if (OrmelEngine::Object::op_Implicit(lbl))
            key = lbl->get_text();
    }
    if (key != nullptr && key->length != 0)
        set_value(Localization::Get(key));
}

BREVIX_DEFINE_CLASS(UILocalize, OrmelEngine::BrevixBehaviour, kGameImage, "", "UILocalize", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UILocalize;
    d.AddAttribute(CustomAttribute{OrmelEngine::RequireComponent::StaticClass(), {}, {}, {UIWidget::StaticClass()}, {}});
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/UI/Localize"}, {}, {}, {}});
    d.AddField("key", &Self::key);
    d.AddField("mStarted", &Self::mStarted, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::set_value>("set_value", kMethodPublic | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::OnLocalize>("OnLocalize", kMethodPrivate);
}
} // namespace Game
