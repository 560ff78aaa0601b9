/*
 * Holds one pop-up and one retry action in statics, so callers of Show and Hide need no instance.
 * Setup has to run first, since it fills both wc and popUp. A tap on retry hides the pop-up and
 * schedules OnActionClicked by name, which then runs the stored action.
 */
#include "game/online/WebConnection.h"

#include "game/GameScripts.h"
#include "game/frontend/PopUps.h"

namespace Game
{
WebConnection* WebConnection::wc = nullptr;
Reload* WebConnection::Action = nullptr;

void WebConnection::Setup()
{
    wc = this;
    popUp = GetComponent<UIPopUp>();
}

void WebConnection::Show(Reload* action)
{
    // Stored even when no pop-up is set up; a null action replaces the earlier one and makes the
    // retry button do nothing.
    Action = action;
    if (wc != nullptr && wc->popUp != nullptr)
        wc->popUp->Show(0.0f);
}

void WebConnection::Hide()
{
    if (wc != nullptr && wc->popUp != nullptr)
        wc->popUp->Hide();
}

void WebConnection::OnClickReload()
{
    if (Action == nullptr)
        return;
    brevix::String* method = brevix::Intern(u"OnActionClicked");
    if (IsInvoking(method))
        CancelInvoke(method);
    Invoke(method, brevix::NotNull(popUp)->time);
    Hide();
}

void WebConnection::OnActionClicked()
{
    // Read when the delay ends, so a Show during the wait makes the newer action run.
    if (Action != nullptr)
        Action->Invoke();
}

BREVIX_DEFINE_DELEGATE(Reload, kGameImage, "", "Reload")

BREVIX_DEFINE_CLASS(WebConnection, OrmelEngine::BrevixBehaviour, kGameImage, "", "WebConnection", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = WebConnection;
    d.AddStaticField("wc", &Self::wc);
    d.AddStaticField("Action", &Self::Action);
    d.AddField("popUp", &Self::popUp);
    d.AddMethod<&Self::Setup>("Setup");
    d.AddMethod<&Self::Show>("Show", kMethodPublic, {"action"});
    d.AddMethod<&Self::Hide>("Hide", kMethodPublic);
    d.AddMethod<&Self::OnClickReload>("OnClickReload");
    d.AddMethod<&Self::OnActionClicked>("OnActionClicked");
}
} // namespace Game
