/*
 * Sends an element between its shown local position and its hidden one with iTween. Show, Hide and
 * Prepare capture the shown position, then pass the tween kept from the last launch to a Launch
 * method and keep the one it returns. Each launch builds its options from the fields as they
 * stand, so a changed time or ease counts from the next call on.
 */
#include "game/frontend/ShowAndHideAnim.h"

#include "game/GameScripts.h"
#include "scriptapi/Core/SerializationAttributes.h"

namespace Game
{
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
    // Later calls may find the element hidden or on its way, so only the first position counts as
    // the shown one.
    if (setup)
        return;
    oPos = get_transform()->get_localPosition();
    setup = true;
}

Tween::iTween* ShowAndHideAnim::LaunchShow(Tween::iTween* kept, bool start)
{
    return Tween::iTween::Relaunch(
        kept, get_gameObject(), u"move",
        {{"position", oPos}, {"time", time}, {"delay", delay}, {"easetype", ease}, {"islocal", true}}, start);
}

Tween::iTween* ShowAndHideAnim::LaunchPunch(Tween::iTween* kept, bool start)
{
    // The lead is taken off the end of the move: with time 1 and delay 0.5 the punch waits 1 + 0.5
    // - 0.1 = 1.4 s.
    return Tween::iTween::Relaunch(
        kept, get_gameObject(), u"punchscale",
        {{"amount", punchAmount}, {"time", punchTime}, {"delay", time + delay - kPunchLead}, {"islocal", true}}, start);
}

Tween::iTween* ShowAndHideAnim::LaunchHide(Tween::iTween* kept, bool start)
{
    // For a shown position of (1, 0, 0) and a dest of (0, 5, 0) the target is (1, 5, 0), or (0, 5,
    // 0) itself with specialMovement.
    return Tween::iTween::Relaunch(kept, get_gameObject(), u"move",
                                   {{"position", specialMovement ? dest : oPos + dest},
                                    {"time", hideTime},
                                    {"delay", hideDelay},
                                    {"easetype", hideEase},
                                    {"islocal", true}},
                                   start);
}

void ShowAndHideAnim::Show()
{
    Capture();
    showMove = LaunchShow(showMove, true);
    if (punchAtEnd)
        showPunch = LaunchPunch(showPunch, true);
}

void ShowAndHideAnim::Hide()
{
    // Hide may be the first call the element gets, so the shown position is recorded here too,
    // before the move changes it.
    Capture();
    // A show's move, or its punch still waiting out its delay, would otherwise run on during the
    // hide.
    Tween::iTween::Stop(get_gameObject());
    hideMove = LaunchHide(hideMove, true);
}

void ShowAndHideAnim::Prepare()
{
    Capture();
    // These are the same fields that Show and Hide hand on as the kept tween, which is how the
    // prepared ones get used.
    showMove = LaunchShow(showMove, false);
    if (punchAtEnd)
        showPunch = LaunchPunch(showPunch, false);
    hideMove = LaunchHide(hideMove, false);
}

void ShowAndHideAnim::HideImd()
{
    Capture();
    // Counted from oPos and not from the present position, so repeated calls do not push the
    // element further away.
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
    // The captured position, setup and the three tweens belong to the running element and are
    // registered without StoredField.
    d.AddField("oPos", &Self::oPos, kFieldPrivate);
    d.AddField("setup", &Self::setup, kFieldPrivate);
    StoredField(d.AddField("specialMovement", &Self::specialMovement));
    d.AddField("showMove", &Self::showMove, kFieldPrivate);
    d.AddField("showPunch", &Self::showPunch, kFieldPrivate);
    d.AddField("hideMove", &Self::hideMove, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Show>("Show");
    d.AddMethod<&Self::Hide>("Hide");
    d.AddMethod<&Self::HideImd>("HideImd");
    d.AddMethod<&Self::Prepare>("Prepare");
}
} // namespace Game
