/*
 * Moves, scales, turns and fades game objects, or feeds numbers to a callback, over time. A
 * starter function makes an LTDescr and puts it in a free slot of one static table; the setters
 * then adjust it. A runner object drives update, which works once a frame: it adds the frame's
 * time, waits out the delay, reads the start, then eases and applies the value. At the end the
 * tween loops, or leaves its slot and reports completion. Callbacks may change the table while
 * update walks it, so slots are emptied or reused but never shifted.
 */
#include "platform/tween/LeanTween.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/script_runtime/Exception.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Renderer.h"

namespace Tween
{
using OrmelEngine::GameObject;
using OrmelEngine::Vector3;

// A null entry is a free slot. init may put a larger array in its place, so a reference to the
// array must not be kept across a callback.
brevix::Array<LTDescr*>* LeanTween::tweens;
OrmelEngine::GameObject* LeanTween::tweenEmpty;
// The last frame update worked in; -1 lets an update in frame 0 run.
int32_t LeanTween::frameRendered = -1;
// The last id given out. It is raised before use, so the first tween gets 1.
int32_t LeanTween::globalCounter;

namespace
{
// Times and delays that are negative or no number count as none.
float NotNegative(float seconds)
{
    // The comparison is false for NaN, which therefore takes the 0 branch too.
    return seconds > 0.0f ? seconds : 0.0f;
}

// A new tween of the game object, in the table when there is room; without room it is
// reported and answered all the same, so that the caller's settings go somewhere, but it never
// runs.
LTDescr* Push(GameObject* gameObject, TweenAction type, float time)
{
    // Checked first, so that a null object raises before a table is made, an id used or a slot
    // taken.
    brevix::NotNull(gameObject);
    // The first tween sets up table and runner by itself. If only the runner is gone, init is
    // given the present size, which keeps the table and its tweens and makes just a new runner.
    if (LeanTween::tweens == nullptr || !Alive(LeanTween::tweenEmpty))
        LeanTween::init(LeanTween::tweens != nullptr ? static_cast<int32_t>(LeanTween::tweens->Count())
                                                     : LeanTween::kDefaultMaxTweens);
    LTDescr* tween = brevix::New<LTDescr>();
    tween->type = type;
    // Without a setEase call this stays, and CurveOf answers Linear for it.
    tween->tweenType = LeanTweenType::notUsed;
    tween->trans = gameObject->get_transform();
    tween->time = NotNegative(time);
    tween->id = ++LeanTween::globalCounter;
    // update passes over a tween in the frame it was made: that frame's delta is time from before
    // the tween existed.
    tween->startFrame = OrmelEngine::Time::get_frameCount();
    // Taken only after init, which may have replaced the array.
    brevix::Array<LTDescr*>& table = *LeanTween::tweens;
    // The lowest free slot wins, so slot order is not starting order: with slots 0 and 2 taken,
    // the new tween goes to 1 and is updated before the one in 2.
    for (int32_t slot = 0; slot < static_cast<int32_t>(table.Count()); ++slot)
        if (table[slot] == nullptr)
        {
            table[slot] = tween;
            tween->toggle = true;
            return tween;
        }
    // Paused tweens and those still waiting out a delay hold their slots as well, so they count
    // towards a full table.
    OrmelEngine::Debug::LogError(brevix::NewStringUtf8("LeanTween: no room for another tween; " +
                                                       std::to_string(table.Count()) +
                                                       " are running. Give init more room."));
    return tween;
}

// Only the target is set here; Begin reads `from` when the delay is over. Single-axis tweens carry
// their number in to.x.
LTDescr* Towards(GameObject* gameObject, TweenAction type, Vector3 to, float time)
{
    LTDescr* tween = Push(gameObject, type, time);
    tween->to = to;
    return tween;
}

// The renderers' own materials of the object and its active children.
brevix::Array<OrmelEngine::Material*>* MaterialsOf(OrmelEngine::Transform* transform)
{
    brevix::Array<OrmelEngine::Renderer*>* renderers = transform->GetComponentsInChildren<OrmelEngine::Renderer>();
    // Sized for every renderer but filled without gaps, so renderers without a material leave
    // nulls at the end: of three renderers with one lacking a material, entries 0 and 1 are set
    // and 2 is null. Readers must test each entry.
    brevix::Array<OrmelEngine::Material*>* materials =
        brevix::NewArray<OrmelEngine::Material*>(static_cast<uint64_t>(renderers->Count()));
    int32_t count = 0;
    for (OrmelEngine::Renderer* renderer : *renderers)
        if (OrmelEngine::Material* material = renderer->get_material())
            (*materials)[count++] = material;
    return materials;
}

// Reads where the tween starts, once its delay is over.
void Begin(LTDescr* tween)
{
    // Reading this late lets a delayed tween start from wherever the object stands by then, for
    // instance where an earlier tween has left it.
    OrmelEngine::Transform* trans = tween->trans;
    switch (tween->type)
    {
    case TweenAction::MOVE:
        tween->from = trans->get_position();
        break;
    case TweenAction::MOVE_LOCAL:
        tween->from = trans->get_localPosition();
        break;
    case TweenAction::MOVE_Y:
        // The y coordinate travels in from.x, matching to.x from moveY; Apply reads only value.x
        // for this action.
        tween->from.x = trans->get_position().y;
        break;
    case TweenAction::MOVE_LOCAL_X:
        tween->from.x = trans->get_localPosition().x;
        break;
    case TweenAction::SCALE:
        tween->from = trans->get_localScale();
        break;
    case TweenAction::ROTATE:
        tween->from = trans->get_eulerAngles();
        break;
    case TweenAction::ALPHA:
    {
        tween->materials = MaterialsOf(trans);
        // One start value serves all the materials: the first one's alpha, or 1 when there is
        // none. With alphas 0.8 and 0.4 and a target of 0, both stand at 0.4 halfway through a
        // linear tween.
        OrmelEngine::Material* first = tween->materials->Count() > 0 ? (*tween->materials)[0] : nullptr;
        tween->from.x = Alive(first) ? first->get_color().a : 1.0f;
        break;
    }
    // A value tween got its `from` when it was started, and a spline tween is placed by its share
    // alone.
    case TweenAction::MOVE_SPLINE:
    case TweenAction::VALUE:
        break;
    }
    // Possible only now that `from` is known: from 2 to 10 gives 8, and a share of 0.25 then gives
    // 2 + 8 × 0.25 = 4.
    tween->diff = tween->to - tween->from;
    // Keeps update from calling Begin again; otherwise `from` would follow the moving object, and
    // a ping-pong would lose its swapped ends.
    tween->hasInitiliazed = true;
}

// Puts the tween at the value; `share` is how far along the spline a spline tween is.
void Apply(LTDescr* tween, Vector3 value, float share)
{
    // With curves that overshoot, value may lie outside from and to, and share outside 0 to 1. The
    // spline clamps its share, so a spline tween waits at the curve's end instead of going past
    // it.
    OrmelEngine::Transform* trans = tween->trans;
    switch (tween->type)
    {
    case TweenAction::MOVE:
        trans->set_position(value);
        break;
    case TweenAction::MOVE_LOCAL:
        trans->set_localPosition(value);
        break;
    case TweenAction::MOVE_Y:
    {
        // The position is read afresh and only y replaced, so x and z stay free for other tweens
        // or code to change during the run.
        Vector3 position = trans->get_position();
        position.y = value.x;
        trans->set_position(position);
        break;
    }
    case TweenAction::MOVE_LOCAL_X:
    {
        // As with MOVE_Y, the other two axes keep whatever they hold now.
        Vector3 position = trans->get_localPosition();
        position.x = value.x;
        trans->set_localPosition(position);
        break;
    }
    case TweenAction::MOVE_SPLINE:
        trans->set_position(tween->spline->point(share));
        break;
    case TweenAction::SCALE:
        trans->set_localScale(value);
        break;
    case TweenAction::ROTATE:
        // Each angle runs straight from its start to its target, without seeking the shorter turn:
        // 350 to 10 passes through 180, while 350 to 370 turns by only 20.
        trans->set_eulerAngles(value);
        break;
    case TweenAction::ALPHA:
        // The list is the one Begin gathered, so renderers added later are not faded. The Alive
        // test skips the nulls at its end and materials destroyed since.
        for (OrmelEngine::Material* material : *tween->materials)
            if (Alive(material))
            {
                OrmelEngine::Color color = material->get_color();
                color.a = value.x;
                material->set_color(color);
            }
        break;
    case TweenAction::VALUE:
        // This runs the caller's code in the middle of update's walk; it may cancel this very
        // tween or start others.
        if (tween->onUpdateFloat != nullptr)
            tween->onUpdateFloat->Invoke(value.x);
        break;
    }
}

// Takes the tween out of its slot if it is still there.
bool Remove(int32_t slot, LTDescr* tween)
{
    // Compares the tween itself, not just whether the slot is filled. If a callback cancels the
    // tween in slot 3 and starts another that lands there, the newcomer stays and the answer is
    // false, which also holds back the old tween's completion.
    brevix::Array<LTDescr*>* table = LeanTween::tweens;
    tween->toggle = false;
    if (slot >= static_cast<int32_t>(table->Count()) || (*table)[slot] != tween)
        return false;
    (*table)[slot] = nullptr;
    return true;
}
} // namespace

// Types without a case, notUsed and the loop modes among them, run as Linear. A curve added to the
// enum therefore needs a case here, or it silently becomes linear.
EaseCurve CurveOf(LeanTweenType type)
{
    switch (type)
    {
    case LeanTweenType::easeOutQuad: return EaseCurve::OutQuad;
    case LeanTweenType::easeInQuad: return EaseCurve::InQuad;
    case LeanTweenType::easeInOutQuad: return EaseCurve::InOutQuad;
    case LeanTweenType::easeInCubic: return EaseCurve::InCubic;
    case LeanTweenType::easeOutCubic: return EaseCurve::OutCubic;
    case LeanTweenType::easeInOutCubic: return EaseCurve::InOutCubic;
    case LeanTweenType::easeInQuart: return EaseCurve::InQuart;
    case LeanTweenType::easeOutQuart: return EaseCurve::OutQuart;
    case LeanTweenType::easeInOutQuart: return EaseCurve::InOutQuart;
    case LeanTweenType::easeInQuint: return EaseCurve::InQuint;
    case LeanTweenType::easeOutQuint: return EaseCurve::OutQuint;
    case LeanTweenType::easeInOutQuint: return EaseCurve::InOutQuint;
    case LeanTweenType::easeInSine: return EaseCurve::InSine;
    case LeanTweenType::easeOutSine: return EaseCurve::OutSine;
    case LeanTweenType::easeInOutSine: return EaseCurve::InOutSine;
    case LeanTweenType::easeInExpo: return EaseCurve::InExpo;
    case LeanTweenType::easeOutExpo: return EaseCurve::OutExpo;
    case LeanTweenType::easeInOutExpo: return EaseCurve::InOutExpo;
    case LeanTweenType::easeInCirc: return EaseCurve::InCirc;
    case LeanTweenType::easeOutCirc: return EaseCurve::OutCirc;
    case LeanTweenType::easeInOutCirc: return EaseCurve::InOutCirc;
    case LeanTweenType::easeInBounce: return EaseCurve::InBounce;
    case LeanTweenType::easeOutBounce: return EaseCurve::OutBounce;
    case LeanTweenType::easeInOutBounce: return EaseCurve::InOutBounce;
    case LeanTweenType::easeInBack: return EaseCurve::InBack;
    case LeanTweenType::easeOutBack: return EaseCurve::OutBack;
    case LeanTweenType::easeInOutBack: return EaseCurve::InOutBack;
    case LeanTweenType::easeInElastic: return EaseCurve::InElastic;
    case LeanTweenType::easeOutElastic: return EaseCurve::OutElastic;
    case LeanTweenType::easeInOutElastic: return EaseCurve::InOutElastic;
    case LeanTweenType::easeSpring: return EaseCurve::Spring;
    case LeanTweenType::punch: return EaseCurve::Punch;
    default: return EaseCurve::Linear;
    }
}

// update looks the curve up each time, so a change during a run shows from the next update on.
// Like the other setters it returns the tween for chaining.
LTDescr* LTDescr::setEase(LeanTweenType easeType)
{
    tweenType = easeType;
    return this;
}

// `passed` counts the delay as well: with a delay of 0.5 and a time of 1, the tween ends once
// passed reaches 1.5.
LTDescr* LTDescr::setDelay(float seconds)
{
    delay = NotNegative(seconds);
    return this;
}

// Leaves loopCount alone, so it can be combined with setLoopCount in either order. Each leg counts
// as one run: a count of 2 goes there and back once.
LTDescr* LTDescr::setLoopPingPong()
{
    loopType = LeanTweenType::pingPong;
    return this;
}

// Counts runs in all, the first included: 3 plays three times, 1 plays once, and 0 or less repeats
// until the tween is cancelled or its object destroyed. A ping-pong already chosen is kept; any
// other mode becomes a plain loop.
LTDescr* LTDescr::setLoopCount(int32_t count)
{
    loopCount = count;
    if (loopType != LeanTweenType::pingPong)
        loopType = LeanTweenType::clamp;
    return this;
}

// Replaces an action set before. It is invoked once, after the last run, and not when the tween is
// cancelled or its transform destroyed.
LTDescr* LTDescr::setOnComplete(brevix::Action* action)
{
    onComplete = action;
    return this;
}

// The table only grows; asking for less room than it has changes nothing.
void LeanTween::init(int32_t maxSimultaneousTweens)
{
    if (maxSimultaneousTweens < 1)
        brevix::RaiseArgumentOutOfRange("maxSimultaneousTweens", "There must be room for at least one tween");
    if (tweens == nullptr || static_cast<int32_t>(tweens->Count()) < maxSimultaneousTweens)
    {
        brevix::Array<LTDescr*>* grown = brevix::NewArray<LTDescr*>(static_cast<uint64_t>(maxSimultaneousTweens));
        // Tweens keep their slot numbers in the larger table, so an update that is under way
        // carries on at the right index. The static is switched over only after the copy.
        if (tweens != nullptr)
            std::copy(tweens->begin(), tweens->end(), grown->begin());
        tweens = grown;
    }
    // Tested apart from the table, because the runner can be destroyed while the table and its
    // tweens live on.
    if (!Alive(tweenEmpty))
    {
        GameObject* runner = brevix::New<GameObject>();
        runner->ctor_name(brevix::NewString(u"~LeanTween"));
        runner->AddComponent<LeanTween>();
        // Without this, loading a scene would destroy the runner, and nothing here would drive the
        // tweens until the next start or init made another.
        OrmelEngine::Object::DontDestroyOnLoad(runner);
        tweenEmpty = runner;
    }
}

namespace
{
// A looping tween whose runs are not all done goes round again from its start, or back from
// its end for a ping-pong; a counted loop ends with its last run.
bool StartsAgain(LTDescr* tween)
{
    // loopCount here is the number of runs left, counting the one just finished: 3 becomes 2, then
    // 1, and at 1 the tween ends. Values below 1 are never lowered, so such a loop has no last
    // run.
    bool looping = tween->loopType == LeanTweenType::pingPong || tween->loopType == LeanTweenType::clamp;
    if (!looping || tween->loopCount == 1)
        return false;
    if (tween->loopCount > 1)
        --tween->loopCount;
    if (tween->loopType == LeanTweenType::pingPong)
    {
        // The next leg starts at the end just reached. diff must follow the swap: 0 to 5 with diff
        // 5 becomes 5 to 0 with diff -5.
        std::swap(tween->from, tween->to);
        tween->diff = tween->to - tween->from;
    }
    // Set to the delay rather than 0, so the delay is waited out only before the first run. Time
    // beyond the end is not carried over: the new run starts at elapsed 0.
    tween->passed = tween->delay;
    return true;
}
} // namespace

void LeanTween::update()
{
    if (tweens == nullptr)
        return;
    int32_t frame = OrmelEngine::Time::get_frameCount();
    // A second call in the same frame would add the frame's time twice.
    if (frame == frameRendered)
        return;
    // Set before the walk, so a callback that calls update itself returns at once.
    frameRendered = frame;
    float dt = OrmelEngine::Time::get_deltaTime();
    // The table is read afresh each step: a callback may start, cancel or make room for tweens.
    for (int32_t slot = 0; slot < static_cast<int32_t>(tweens->Count()); ++slot)
    {
        LTDescr* tween = (*tweens)[slot];
        if (tween == nullptr || tween->startFrame == frame)
            continue;
        // Tested before anything touches the transform, and before the pause, so that a paused
        // tween of a destroyed object still gives up its slot. Its completion is not reported.
        if (!Alive(tween->trans))
        {
            Remove(slot, tween);
            continue;
        }
        // Skipped before time is added, so a pause holds the delay as well as the run.
        if (tween->paused)
            continue;
        tween->passed += dt;
        if (tween->passed < tween->delay)
            continue;
        if (!tween->hasInitiliazed)
            Begin(tween);
        float elapsed = tween->passed - tween->delay;
        EaseCurve curve = CurveOf(tween->tweenType);
        // A time of 0 goes straight to the end and is never divided by. With time 2, delay 1 and
        // passed 2, elapsed is 1 and the curve is asked at 0.5.
        if (tween->time > 0.0f && elapsed < tween->time)
        {
            float share = Ease(curve, elapsed / tween->time);
            Apply(tween, tween->from + tween->diff * share, share);
            continue;
        }
        // The end, exactly: the end value, or the start for a curve that comes back to it.
        bool back = ReturnsToStart(curve);
        // Uses `to` itself, since from + diff can miss it by a rounding error.
        Apply(tween, back ? tween->from : tween->to, back ? 0.0f : 1.0f);
        // Loops keep their slot and do not report each run. Otherwise the slot is emptied before
        // the completion call, so that callback can start a tween in it and no longer finds this
        // one in isTweening.
        if (StartsAgain(tween))
            continue;
        // An update callback that cancelled its own tween ends it without completion.
        if (Remove(slot, tween) && tween->onComplete != nullptr)
            tween->onComplete->Invoke();
    }
}

namespace
{
// Calls `visit(slot, tween)` for each tween in the table that belongs to the game object.
template <class Visit>
void EachTweenOf(GameObject* gameObject, Visit visit)
{
    // A null or destroyed object has no transform to ask for; tweens left by a destroyed one are
    // dropped by update.
    if (LeanTween::tweens == nullptr || !Alive(gameObject))
        return;
    int32_t id = gameObject->get_transform()->GetInstanceID();
    // cancel empties slots during this walk; as no entry moves, none is missed.
    for (int32_t slot = 0; slot < static_cast<int32_t>(LeanTween::tweens->Count()); ++slot)
        if (LTDescr* tween = (*LeanTween::tweens)[slot]; tween != nullptr && tween->trans->GetInstanceID() == id)
            visit(slot, tween);
}
} // namespace

// Leaves the object where it stands: no end value is applied and no completion reported. Tweens on
// its children are separate and go on.
void LeanTween::cancel(GameObject* gameObject)
{
    EachTweenOf(gameObject, [](int32_t slot, LTDescr* tween) { Remove(slot, tween); });
}

// Paused and delayed tweens count too.
bool LeanTween::isTweening(GameObject* gameObject)
{
    bool any = false;
    EachTweenOf(gameObject, [&any](int32_t, LTDescr*) { any = true; });
    return any;
}

// Marks only the tweens in the table now; one started afterwards runs.
void LeanTween::pause(GameObject* gameObject)
{
    EachTweenOf(gameObject, [](int32_t, LTDescr* tween) { tween->paused = true; });
}

// `passed` was kept, so each tween goes on from the moment it stopped at.
void LeanTween::resume(GameObject* gameObject)
{
    EachTweenOf(gameObject, [](int32_t, LTDescr* tween) { tween->paused = false; });
}

LTDescr* LeanTween::moveY(GameObject* gameObject, float to, float time)
{
    return Towards(gameObject, TweenAction::MOVE_Y, Vector3{to, 0.0f, 0.0f}, time);
}

LTDescr* LeanTween::moveLocalX(GameObject* gameObject, float to, float time)
{
    return Towards(gameObject, TweenAction::MOVE_LOCAL_X, Vector3{to, 0.0f, 0.0f}, time);
}

// The object is not changed; it serves as the owner by which the tween is cancelled, paused or
// dropped when destroyed. The callback hears nothing during the delay, and its last call gets
// exactly `to`, or `from` with the punch curve. A null callback leaves a plain timer.
LTDescr* LeanTween::value(GameObject* gameObject, brevix::ActionOf<float>* callOnUpdate, float from, float to,
                          float time)
{
    LTDescr* tween = Push(gameObject, TweenAction::VALUE, time);
    tween->onUpdateFloat = callOnUpdate;
    tween->from = Vector3{from, 0.0f, 0.0f};
    tween->to = Vector3{to, 0.0f, 0.0f};
    return tween;
}

LTDescr* LeanTween::move(GameObject* gameObject, Vector3 to, float time)
{
    return Towards(gameObject, TweenAction::MOVE, to, time);
}

LTDescr* LeanTween::moveLocal(GameObject* gameObject, Vector3 to, float time)
{
    return Towards(gameObject, TweenAction::MOVE_LOCAL, to, time);
}

LTDescr* LeanTween::moveSpline(GameObject* gameObject, brevix::Array<Vector3>* to, float time)
{
    // Made before Push, so that a null or empty array raises before a slot is taken. The spline
    // keeps the caller's array and measures it once, so the points should not change while the
    // tween runs.
    LTSpline* spline = LTSpline::Create(to);
    LTDescr* tween = Push(gameObject, TweenAction::MOVE_SPLINE, time);
    tween->spline = spline;
    // No start is read from the object: once the delay is over it is put on the curve, wherever it
    // stood.
    return tween;
}

LTDescr* LeanTween::scale(GameObject* gameObject, Vector3 to, float time)
{
    return Towards(gameObject, TweenAction::SCALE, to, time);
}

LTDescr* LeanTween::rotate(GameObject* gameObject, Vector3 to, float time)
{
    return Towards(gameObject, TweenAction::ROTATE, to, time);
}

// Materials are gathered when the delay ends, not at this call.
LTDescr* LeanTween::alpha(GameObject* gameObject, float to, float time)
{
    return Towards(gameObject, TweenAction::ALPHA, Vector3{to, 0.0f, 0.0f}, time);
}

// Called on the runner's component; it differs from the static update only in its capital letter.
void LeanTween::Update()
{
    update();
}

// Makes the fields and setters known to the script runtime by name. The strings stand apart from
// the C++ names, so renaming a member does not change them.
BREVIX_DEFINE_CLASS(LTDescr, brevix::Object, kTweenImage, kTweenNamespace, "LTDescr", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = LTDescr;
    d.AddField("toggle", &Self::toggle);
    d.AddField("paused", &Self::paused, kFieldPrivate);
    d.AddField("hasInitiliazed", &Self::hasInitiliazed);
    d.AddField("id", &Self::id);
    d.AddField("startFrame", &Self::startFrame, kFieldPrivate);
    d.AddField("type", &Self::type);
    d.AddField("tweenType", &Self::tweenType);
    d.AddField("time", &Self::time);
    d.AddField("delay", &Self::delay);
    d.AddField("passed", &Self::passed);
    d.AddField("trans", &Self::trans);
    d.AddField("from", &Self::from);
    d.AddField("to", &Self::to);
    d.AddField("diff", &Self::diff);
    d.AddField("spline", &Self::spline);
    d.AddField("materials", &Self::materials, kFieldPrivate);
    d.AddField("onComplete", &Self::onComplete);
    d.AddField("onUpdateFloat", &Self::onUpdateFloat);
    d.AddField("loopType", &Self::loopType);
    d.AddField("loopCount", &Self::loopCount);
    d.AddMethod<&Self::setEase>("setEase", kMethodPublic, {"easeType"});
    d.AddMethod<&Self::setDelay>("setDelay", kMethodPublic, {"delay"});
    d.AddMethod<&Self::setOnComplete>("setOnComplete", kMethodPublic, {"onComplete"});
    d.AddMethod<&Self::setLoopPingPong>("setLoopPingPong", kMethodPublic);
    d.AddMethod<&Self::setLoopCount>("setLoopCount", kMethodPublic, {"loopCount"});
}

BREVIX_DEFINE_CLASS(LeanTween, OrmelEngine::BrevixBehaviour, kTweenImage, kTweenNamespace, "LeanTween",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = LeanTween;
    d.AddStaticField("tweens", &Self::tweens, kFieldPrivate);
    d.AddStaticField("tweenEmpty", &Self::tweenEmpty, kFieldPrivate);
    d.AddStaticField("frameRendered", &Self::frameRendered, kFieldPrivate);
    d.AddStaticField("globalCounter", &Self::globalCounter, kFieldPrivate);
    // init is overloaded, so the cast picks the version each entry binds.
    d.AddMethod<static_cast<void (*)(int32_t)>(&Self::init)>("init", kMethodPublic, {"maxSimultaneousTweens"});
    d.AddMethod<static_cast<void (*)()>(&Self::init)>("init");
    d.AddMethod<&Self::update>("update");
    d.AddMethod<&Self::cancel>("cancel", kMethodPublic, {"gameObject"});
    d.AddMethod<&Self::isTweening>("isTweening", kMethodPublic, {"gameObject"});
    d.AddMethod<&Self::pause>("pause", kMethodPublic, {"gameObject"});
    d.AddMethod<&Self::resume>("resume", kMethodPublic, {"gameObject"});
    d.AddMethod<&Self::moveY>("moveY", kMethodPublic, {"gameObject", "to", "time"});
    d.AddMethod<&Self::moveLocalX>("moveLocalX", kMethodPublic, {"gameObject", "to", "time"});
    d.AddMethod<&Self::value>("value", kMethodPublic, {"gameObject", "callOnUpdate", "from", "to", "time"});
    d.AddMethod<&Self::move>("move", kMethodPublic, {"gameObject", "to", "time"});
    d.AddMethod<&Self::moveLocal>("moveLocal", kMethodPublic, {"gameObject", "to", "time"});
    d.AddMethod<&Self::moveSpline>("moveSpline", kMethodPublic, {"gameObject", "to", "time"});
    d.AddMethod<&Self::scale>("scale", kMethodPublic, {"gameObject", "to", "time"});
    d.AddMethod<&Self::rotate>("rotate", kMethodPublic, {"gameObject", "to", "time"});
    d.AddMethod<&Self::alpha>("alpha", kMethodPublic, {"gameObject", "to", "time"});
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
}
} // namespace Tween

// One enum serves both tweenType and loopType: the curves are meant for setEase, while clamp and
// pingPong are what StartsAgain looks for.
BREVIX_DEFINE_ENUM(Tween::LeanTweenType, Tween::kTweenImage, Tween::kTweenNamespace, "LeanTweenType")
{
    using Tween::LeanTweenType;
    BREVIX_ENUM_VALUE(LeanTweenType, notUsed);
    BREVIX_ENUM_VALUE(LeanTweenType, linear);
    BREVIX_ENUM_VALUE(LeanTweenType, easeOutQuad);
    BREVIX_ENUM_VALUE(LeanTweenType, easeInQuad);
    BREVIX_ENUM_VALUE(LeanTweenType, easeInOutQuad);
    BREVIX_ENUM_VALUE(LeanTweenType, easeInCubic);
    BREVIX_ENUM_VALUE(LeanTweenType, easeOutCubic);
    BREVIX_ENUM_VALUE(LeanTweenType, easeInOutCubic);
    BREVIX_ENUM_VALUE(LeanTweenType, easeInQuart);
    BREVIX_ENUM_VALUE(LeanTweenType, easeOutQuart);
    BREVIX_ENUM_VALUE(LeanTweenType, easeInOutQuart);
    BREVIX_ENUM_VALUE(LeanTweenType, easeInQuint);
    BREVIX_ENUM_VALUE(LeanTweenType, easeOutQuint);
    BREVIX_ENUM_VALUE(LeanTweenType, easeInOutQuint);
    BREVIX_ENUM_VALUE(LeanTweenType, easeInSine);
    BREVIX_ENUM_VALUE(LeanTweenType, easeOutSine);
    BREVIX_ENUM_VALUE(LeanTweenType, easeInOutSine);
    BREVIX_ENUM_VALUE(LeanTweenType, easeInExpo);
    BREVIX_ENUM_VALUE(LeanTweenType, easeOutExpo);
    BREVIX_ENUM_VALUE(LeanTweenType, easeInOutExpo);
    BREVIX_ENUM_VALUE(LeanTweenType, easeInCirc);
    BREVIX_ENUM_VALUE(LeanTweenType, easeOutCirc);
    BREVIX_ENUM_VALUE(LeanTweenType, easeInOutCirc);
    BREVIX_ENUM_VALUE(LeanTweenType, easeInBounce);
    BREVIX_ENUM_VALUE(LeanTweenType, easeOutBounce);
    BREVIX_ENUM_VALUE(LeanTweenType, easeInOutBounce);
    BREVIX_ENUM_VALUE(LeanTweenType, easeInBack);
    BREVIX_ENUM_VALUE(LeanTweenType, easeOutBack);
    BREVIX_ENUM_VALUE(LeanTweenType, easeInOutBack);
    BREVIX_ENUM_VALUE(LeanTweenType, easeInElastic);
    BREVIX_ENUM_VALUE(LeanTweenType, easeOutElastic);
    BREVIX_ENUM_VALUE(LeanTweenType, easeInOutElastic);
    BREVIX_ENUM_VALUE(LeanTweenType, easeSpring);
    BREVIX_ENUM_VALUE(LeanTweenType, easeShake);
    BREVIX_ENUM_VALUE(LeanTweenType, punch);
    BREVIX_ENUM_VALUE(LeanTweenType, once);
    BREVIX_ENUM_VALUE(LeanTweenType, clamp);
    BREVIX_ENUM_VALUE(LeanTweenType, pingPong);
    BREVIX_ENUM_VALUE(LeanTweenType, animationCurve);
}

// A new action needs its case in both Begin and Apply as well as an entry here.
BREVIX_DEFINE_ENUM(Tween::TweenAction, Tween::kTweenImage, Tween::kTweenNamespace, "TweenAction")
{
    using Tween::TweenAction;
    BREVIX_ENUM_VALUE(TweenAction, MOVE);
    BREVIX_ENUM_VALUE(TweenAction, MOVE_LOCAL);
    BREVIX_ENUM_VALUE(TweenAction, MOVE_SPLINE);
    BREVIX_ENUM_VALUE(TweenAction, SCALE);
    BREVIX_ENUM_VALUE(TweenAction, ROTATE);
    BREVIX_ENUM_VALUE(TweenAction, ALPHA);
    BREVIX_ENUM_VALUE(TweenAction, VALUE);
    BREVIX_ENUM_VALUE(TweenAction, MOVE_Y);
    BREVIX_ENUM_VALUE(TweenAction, MOVE_LOCAL_X);
}
