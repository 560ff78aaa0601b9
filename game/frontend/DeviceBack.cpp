#include "game/frontend/DeviceBack.h"

#include "game/framework/BasicButton.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/ui/Button.h"

namespace Game
{
namespace deviceback_detail
{
bool Shown(OrmelEngine::GameObject* object)
{
    return OrmelEngine::Object::op_Implicit(object) && object->get_activeInHierarchy();
}

int32_t CountOf(brevix::Array<OrmelEngine::GameObject*>* objects) { return objects != nullptr ? objects->Count() : 0; }
} // namespace deviceback_detail

void DeviceBack::Update()
{
    if (OrmelEngine::Input::GetKeyDown(OrmelEngine::KeyCode::Escape))
        Back();
}

OrmelEngine::GameObject* DeviceBack::Back()
{
    namespace d = deviceback_detail;
    // The frontmost open pop-up takes the key, even when its close cannot answer now (a pop-up
    // still scaling in): the screen behind it must not go back under it.
    const int32_t popUpCount = d::CountOf(popUps);
    for (int32_t i = 0; i < popUpCount; ++i)
        if (d::Shown((*popUps)[i]))
        {
            OrmelEngine::GameObject* close = i < d::CountOf(closes) ? (*closes)[i] : nullptr;
            return Press(close) ? close : nullptr;
        }
    for (int32_t i = 0; i < d::CountOf(backs); ++i)
        if (OrmelEngine::GameObject* back = (*backs)[i]; d::Shown(back))
            return Press(back) ? back : nullptr;
    return nullptr;
}

bool DeviceBack::Press(OrmelEngine::GameObject* button)
{
    if (!deviceback_detail::Shown(button))
        return false;
    if (BasicButton* touch = button->GetComponent<BasicButton>(); OrmelEngine::Object::op_Implicit(touch))
    {
        if (touch->block || !touch->get_enabled())
            return false;
        Raise(touch->onClick);
        return true;
    }
    // A canvas button (the race's menus) is clicked as a pointer's click clicks it.
    if (auto* canvasButton = button->GetComponent<OrmelEngine::UI::Button>(); OrmelEngine::Object::op_Implicit(canvasButton))
    {
        if (!canvasButton->CallIsActive() || !canvasButton->CallIsInteractable())
            return false;
        canvasButton->Press();
        return true;
    }
    // A kit button (and its message senders) answers the click a tap on its collider gives.
    button->SendMessage(brevix::NewStringUtf8("OnClick"), nullptr, OrmelEngine::SendMessageOptions::DontRequireReceiver);
    return true;
}

BREVIX_DEFINE_CLASS(DeviceBack, OrmelEngine::BrevixBehaviour, kGameImage, "", "DeviceBack", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = DeviceBack;
    d.AddField("popUps", &Self::popUps);
    d.AddField("closes", &Self::closes);
    d.AddField("backs", &Self::backs);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::Back>("Back");
    d.AddMethod<&Self::Press>("Press", kMethodPublic, {"button"});
}
} // namespace Game
