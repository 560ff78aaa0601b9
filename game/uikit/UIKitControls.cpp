#include "game/uikit/UIKitControls.h"

#include <algorithm>

#include "game/GameScripts.h"
#include "game/uikit/VEXATools.h"

namespace Game
{
UIProgressBar* UIProgressBar::current;
UIPopupList* UIPopupList::current;
brevix::Dictionary<brevix::String*, brevix::String*>* Localization::mDictionary;

void UIProgressBar::ctor()
{
    BrevixBehaviour::ctor();
    onChange = EventDelegate::List::Create();
    mValue = 1.0f;
}

void UIProgressBar::set_value(float value)
{
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    if (clamped == mValue)
        return;
    mValue = clamped;
    NotifyChange();
}

void UIProgressBar::NotifyChange()
{
    // A bar that is not running ignores the change; a notification already running (this bar's
    // or another's) is not re-entered.
    if (current != nullptr || !VEXATools::GetActive(this))
        return;
    current = this;
    try
    {
        EventDelegate::Execute(onChange);
    }
    catch (...)
    {
        current = nullptr;
        throw;
    }
    current = nullptr;
}

void UIScrollBar::ctor()
{
    UIProgressBar::ctor();
    mSize = 1.0f;
}

void UIScrollBar::set_barSize(float value)
{
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    if (clamped == mSize)
        return;
    mSize = clamped;
    NotifyChange();
}

brevix::String* Localization::Get(brevix::String* key)
{
    brevix::String* value = nullptr;
    if (key != nullptr && mDictionary != nullptr && mDictionary->TryGetValue(key, value))
        return value;
    return key;
}

void Localization::Set(brevix::String* key, brevix::String* value)
{
    if (key == nullptr)
        return;
    if (mDictionary == nullptr)
        mDictionary = brevix::Dictionary<brevix::String*, brevix::String*>::Create();
    mDictionary->set_Item(key, value);
}

BREVIX_DEFINE_CLASS(UIProgressBar, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIProgressBar", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddStaticField("current", &UIProgressBar::current, kFieldPublic);
    d.AddField("onChange", &UIProgressBar::onChange, kFieldPublic);
    d.AddField("mValue", &UIProgressBar::mValue, kFieldFamily);
    d.AddCtor<&UIProgressBar::ctor>();
    d.AddMethod<&UIProgressBar::get_value>("get_value", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&UIProgressBar::set_value>("set_value", kMethodPublic | kMethodSpecialName, {"value"});
}

BREVIX_DEFINE_CLASS(UIScrollBar, UIProgressBar, kGameImage, "", "UIScrollBar", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("mSize", &UIScrollBar::mSize, kFieldFamily);
    d.AddCtor<&UIScrollBar::ctor>();
    d.AddMethod<&UIScrollBar::get_barSize>("get_barSize", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&UIScrollBar::set_barSize>("set_barSize", kMethodPublic | kMethodSpecialName, {"value"});
}

BREVIX_DEFINE_CLASS(UIPopupList, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIPopupList", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddStaticField("current", &UIPopupList::current, kFieldPublic);
    d.AddField("mSelectedItem", &UIPopupList::mSelectedItem, kFieldFamily);
    d.AddField("isLocalized", &UIPopupList::isLocalized, kFieldPublic);
    d.AddMethod<&UIPopupList::get_value>("get_value", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&UIPopupList::set_value>("set_value", kMethodPublic | kMethodSpecialName, {"value"});
}

BREVIX_DEFINE_CLASS(Localization, brevix::Object, kGameImage, "", "Localization", brevix::kTypePublic | brevix::kTypeAbstract)
{
    using namespace brevix;
    d.AddStaticField("mDictionary", &Localization::mDictionary, kFieldPrivate);
    d.AddMethod<&Localization::Get>("Get", kMethodPublic | kMethodStatic, {"key"});
    d.AddMethod<&Localization::Set>("Set", kMethodPublic | kMethodStatic, {"key", "value"});
}
} // namespace Game
