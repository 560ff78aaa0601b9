/*
 * Moves, scales and fades a UI element between its shown pose and a hidden one. Capture records
 * the shown pose once, before anything is moved, because every target is worked out from oPos and
 * oScale and not from where a tween has left the element. Show and Hide start LeanTween tweens and
 * flip visible, which makes a repeated request do nothing. The tweens call back by method name:
 * AlphaValue while a fade runs, PunchAfterMove or PunchAfterScale when a show ends.
 */
#include "game/frontend/ShowAndHide.h"

#include "game/GameScripts.h"
#include "scriptapi/Core/SerializationAttributes.h"

namespace Game
{
using OrmelEngine::Vector3;
using Tween::LeanTween;
using Tween::LeanTweenType;

// ---- ShowAndHide ---------------------------------------------------------------------------------

void ShowAndHide::ctor()
{
    BrevixBehaviour::ctor();
    move = true;
    time = 1.0f;
    hideTime = 1.0f;
    scaleAmount = 1.0f;
    scaleEase = LeanTweenType::easeSpring;
    alphaFrom = 1.0f;
    punchAmount = Vector3{0.5f, 0.5f, 0.0f};
    punchTime = 0.5f;
}

// An element whose Show came before its Start stays shown: Show has set setup, and HideImd then
// returns at once.
void ShowAndHide::Start()
{
    if (Immediatly)
        HideImd();
}

void ShowAndHide::Capture()
{
    // A second capture in the middle of a tween would take a half-way pose for the shown one.
    if (setup)
        return;
    OrmelEngine::Transform* self = get_transform();
    oPos = self->get_position();
    oScale = self->get_localScale();
    setup = true;
}

void ShowAndHide::HideImd()
{
    if (setup)
        return;
    // The pose has to be recorded before the lines below change scale and position, or Show would
    // lead back to the hidden pose.
    Capture();
    OrmelEngine::Transform* self = get_transform();
    if (alpha)
    {
        mySprite = get_gameObject()->GetComponent<UISprite>();
        if (mySprite != nullptr)
        {
            // The whole colour is kept in c, since AlphaValue later changes only its alpha and
            // writes all of it back to the sprite.
            c = mySprite->get_color();
            c.a = 0.0f;
            mySprite->set_color(c);
        }
    }
    // With the constructor's scaleAmount of 1 the scale stays as it is; an amount of 0.5 turns a
    // shown scale of 2 into 1.
    if (scale)
        self->set_localScale(self->get_localScale() * scaleAmount);
    if (move)
        self->set_position(self->get_position() + dest);
}

void ShowAndHide::Punch()
{
    // LeanTween's punch curve swings about the present scale and settles back on it, so
    // punchAmount is the size of the swing and not a scale to end at.
    LeanTween::scale(get_gameObject(), punchAmount, punchTime)->setEase(LeanTweenType::punch);
}

void ShowAndHide::PunchAfterMove()
{
    if (punchAtEnd)
        Punch();
}

void ShowAndHide::PunchAfterScale()
{
    // When the element also moves, PunchAfterMove gives the punch, so a show with both tweens
    // punches once.
    if (punchAtEnd && !move)
        Punch();
}

void ShowAndHide::Show()
{
    if (visible)
        return;
    Capture();
    OrmelEngine::GameObject* self = get_gameObject();
    if (move)
    {
        Tween::LTDescr* slide = moveY ? LeanTween::moveY(self, oPos.y, time) : LeanTween::move(self, oPos, time);
        slide->setDelay(delay)->setEase(ease)->setOnComplete(
            Handler<brevix::Action>(StaticClass(), this, "PunchAfterMove", 0));
    }
    if (scale)
        LeanTween::scale(self, oScale, time)
            ->setEase(scaleEase)
            ->setDelay(delay)
            ->setOnComplete(Handler<brevix::Action>(StaticClass(), this, "PunchAfterScale", 0));
    // The names fit the hiding direction: a show runs from alphaTo to alphaFrom, whatever alpha
    // the sprite has at that moment.
    if (alpha)
        LeanTween::value(self, Handler<brevix::ActionOf<float>>(StaticClass(), this, "AlphaValue", 1), alphaTo,
                         alphaFrom, time)
            ->setDelay(delay)
            ->setEase(ease);
    // Set when the tweens start, not when they end, so a Hide that comes during the show is
    // accepted.
    visible = true;
}

void ShowAndHide::Hide()
{
    if (!visible)
        return;
    Capture();
    OrmelEngine::GameObject* self = get_gameObject();
    // Left running, a show tween would go on driving the same position, scale or alpha against the
    // hide.
    if (LeanTween::isTweening(self))
        LeanTween::cancel(self);
    if (move)
    {
        // A shown y of 2 with a dest.y of -5 leaves towards -3; with moveY the tween does not
        // touch x and z.
        Tween::LTDescr* slide =
            moveY ? LeanTween::moveY(self, oPos.y + dest.y, hideTime) : LeanTween::move(self, oPos + dest, hideTime);
        slide->setDelay(hideDelay)->setEase(hideEase);
    }
    // The scale always leaves linearly: the hiding ease is the slide's and the fade's only.
    if (scale)
        LeanTween::scale(self, oScale * scaleAmount, hideTime)->setDelay(hideDelay);
    if (alpha)
        LeanTween::value(self, Handler<brevix::ActionOf<float>>(StaticClass(), this, "AlphaValue", 1), alphaFrom,
                         alphaTo, hideTime)
            ->setDelay(hideDelay)
            ->setEase(hideEase);
    visible = false;
}

void ShowAndHide::AlphaValue(float a)
{
    c.a = a;
    if (mySprite != nullptr)
        mySprite->set_color(c);
}

BREVIX_DEFINE_CLASS(ShowAndHide, OrmelEngine::BrevixBehaviour, kGameImage, "", "ShowAndHide", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = ShowAndHide;
    StoredField(d.AddField("mySprite", &Self::mySprite));
    StoredField(d.AddField("c", &Self::c));
    StoredField(d.AddField("move", &Self::move));
    StoredField(d.AddField("moveY", &Self::moveY));
    StoredField(d.AddField("ease", &Self::ease));
    StoredField(d.AddField("time", &Self::time));
    StoredField(d.AddField("delay", &Self::delay));
    StoredField(d.AddField("hideEase", &Self::hideEase));
    StoredField(d.AddField("hideTime", &Self::hideTime));
    StoredField(d.AddField("hideDelay", &Self::hideDelay));
    StoredField(d.AddField("dest", &Self::dest));
    StoredField(d.AddField("scale", &Self::scale));
    StoredField(d.AddField("scaleAmount", &Self::scaleAmount));
    StoredField(d.AddField("scaleEase", &Self::scaleEase));
    // The captured pose, like setup and visible below, is registered without StoredField: Capture,
    // Show and Hide set these while the element runs.
    d.AddField("oPos", &Self::oPos, kFieldPrivate);
    d.AddField("oScale", &Self::oScale, kFieldPrivate);
    StoredField(d.AddField("alpha", &Self::alpha));
    StoredField(d.AddField("alphaTo", &Self::alphaTo));
    StoredField(d.AddField("alphaFrom", &Self::alphaFrom));
    StoredField(d.AddField("punchAtEnd", &Self::punchAtEnd));
    StoredField(d.AddField("punchAmount", &Self::punchAmount));
    StoredField(d.AddField("punchTime", &Self::punchTime));
    StoredField(d.AddField("Immediatly", &Self::Immediatly));
    d.AddField("setup", &Self::setup, kFieldPrivate);
    d.AddField("visible", &Self::visible, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Show>("Show");
    d.AddMethod<&Self::Hide>("Hide");
    d.AddMethod<&Self::HideImd>("HideImd");
    // Show and Hide name this method and the two punch methods in strings, with their parameter
    // counts, so a rename has to be made in both places.
    d.AddMethod<&Self::AlphaValue>("AlphaValue", kMethodPublic, {"a"});
    d.AddMethod<&Self::PunchAfterMove>("PunchAfterMove", kMethodPrivate);
    d.AddMethod<&Self::PunchAfterScale>("PunchAfterScale", kMethodPrivate);
}
} // namespace Game
