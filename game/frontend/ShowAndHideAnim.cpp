#include "game/frontend/ShowAndHideAnim.h"

#include "game/GameScripts.h"
#include "scriptapi/Core/SerializationAttributes.h"

namespace Game
{
using brevix::BoxValue;

void ShowAndHideAnim::ctor()
{
    BrevixBehaviour::ctor();
    time = 1.0f;
    punchAmount = OrmelEngine::Vector3{1.0f, 1.0f, 1.0f};
    punchTime = 0.5f;
    hideTime = 1.0f;
}

void ShowAndHideAnim::Capture()
{
    if (setup)
        return;
    oPos = get_transform()->get_localPosition();
    setup = true;
}

void ShowAndHideAnim::Show()
{
    Capture();
    OrmelEngine::GameObject* self = get_gameObject();
    Tween::iTween::MoveTo(self, Tween::Options({{"position", BoxValue(oPos)},
                                                {"time", BoxValue(time)},
                                                {"delay", BoxValue(delay)},
                                                {"easetype", BoxValue(ease)},
                                                {"islocal", BoxValue(true)}}));
    if (punchAtEnd)
        Tween::iTween::PunchScale(self, Tween::Options({{"amount", BoxValue(punchAmount)},
                                                        {"time", BoxValue(punchTime)},
                                                        {"delay", BoxValue(time + delay - kPunchLead)},
                                                        {"islocal", BoxValue(true)}}));
}

void ShowAndHideAnim::Hide()
{
    Capture();
    OrmelEngine::GameObject* self = get_gameObject();
    Tween::iTween::Stop(self);
    Tween::iTween::MoveTo(self, Tween::Options({{"position", BoxValue(specialMovement ? dest : oPos + dest)},
                                                {"time", BoxValue(hideTime)},
                                                {"delay", BoxValue(hideDelay)},
                                                {"easetype", BoxValue(hideEase)},
                                                {"islocal", BoxValue(true)}}));
}

void ShowAndHideAnim::HideImd()
{
    Capture();
    if (!specialMovement)
        get_transform()->set_localPosition(oPos + dest);
}

BREVIX_DEFINE_CLASS(ShowAndHideAnim, OrmelEngine::BrevixBehaviour, kGameImage, "", "ShowAndHideAnim",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = ShowAndHideAnim;
    StoredField(d.AddField("ease", &Self::ease));
    StoredField(d.AddField("time", &Self::time));
    StoredField(d.AddField("delay", &Self::delay));
    StoredField(d.AddField("punchAtEnd", &Self::punchAtEnd));
    StoredField(d.AddField("punchAmount", &Self::punchAmount));
    StoredField(d.AddField("punchTime", &Self::punchTime));
    StoredField(d.AddField("hideEase", &Self::hideEase));
    StoredField(d.AddField("hideTime", &Self::hideTime));
    StoredField(d.AddField("hideDelay", &Self::hideDelay));
    StoredField(d.AddField("dest", &Self::dest));
    d.AddField("oPos", &Self::oPos, kFieldPrivate);
    d.AddField("setup", &Self::setup, kFieldPrivate);
    StoredField(d.AddField("specialMovement", &Self::specialMovement));
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Show>("Show");
    d.AddMethod<&Self::Hide>("Hide");
    d.AddMethod<&Self::HideImd>("HideImd");
}
} // namespace Game
