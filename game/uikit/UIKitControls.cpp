/*
 * Holds the storage of the popup list's static current and registers the class with the script
 * runtime, exposing the selected item through a get_value and set_value pair that forms the
 * property value.
 */
#include "game/uikit/UIKitControls.h"

#include "game/GameScripts.h"
#include "game/uikit/VEXATools.h"

namespace Game
{
UIPopupList* UIPopupList::current;

BREVIX_DEFINE_CLASS(UIPopupList, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIPopupList", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddStaticField("current", &UIPopupList::current, kFieldPublic);
    d.AddField("mSelectedItem", &UIPopupList::mSelectedItem, kFieldFamily);
    d.AddField("isLocalized", &UIPopupList::isLocalized, kFieldPublic);
    d.AddMethod<&UIPopupList::get_value>("get_value", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&UIPopupList::set_value>("set_value", kMethodPublic | kMethodSpecialName, {"value"});
}

} // namespace Game
