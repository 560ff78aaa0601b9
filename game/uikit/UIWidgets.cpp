/*
 * Implements the label's text accessors and registers its stored fields and properties with the
 * script runtime under their script names. Setting the text does no more than store the reference.
 */
#include "game/uikit/UIWidgets.h"

#include "game/GameScripts.h"
#include "scriptapi/Core/SerializationAttributes.h"

namespace Game
{
brevix::String* UILabel::get_text()
{
    // A label with no text yields this literal instead of null; the field itself stays null.
    return mText != nullptr ? mText : brevix::Intern(u"");
}

void UILabel::set_text(brevix::String* value)
{
    mText = value;
}

BREVIX_DEFINE_CLASS(UILabel, OrmelEngine::BrevixBehaviour, kGameImage, "", "UILabel", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    StoredField(d.AddField("mText", &UILabel::mText, kFieldPrivate));
    StoredField(d.AddField("mTrueTypeFont", &UILabel::mTrueTypeFont, kFieldPrivate));
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&UILabel::get_text>("get_text", kProperty);
    d.AddMethod<&UILabel::set_text>("set_text", kProperty, {"value"});
    d.AddMethod<&UILabel::get_trueTypeFont>("get_trueTypeFont", kProperty);
    d.AddMethod<&UILabel::set_trueTypeFont>("set_trueTypeFont", kProperty, {"value"});
}
} // namespace Game
