/*
 * Moves a target object along an array of path samples so that it keeps a short lead on one kart.
 * Create builds the object and places it, Start schedules Calculate by name, and Calculate either
 * steps the index forward or has FindClosest search the whole path again. The index and the
 * object's position are separate state: OnNewLap changes only the index, and the position follows
 * on a later Calculate. The static lookups run the same nearest-sample search on GM's main path
 * instead of the target's own.
 */
#include "game/race/AITarget.h"

#include "game/GameScripts.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Random.h"

namespace Game
{
using brevix::Array;
using OrmelEngine::Vector3;

namespace
{
// The index of the sample nearest the point by squared distance, the first of equals; -1 for
// no samples.
int32_t ClosestIndex(Array<Vector3>* path, Vector3 point)
{
    // A negative index means no sample has been taken yet, so the first one is accepted without
    // comparing it to the placeholder distance of 0.
    int32_t best = -1;
    float bestDistance = 0.0f;
    int32_t count = path != nullptr ? path->Count() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        float distance = ((*path)[i] - point).get_sqrMagnitude();
        // The strict comparison keeps the earlier of two equals: with samples at x 0, 4 and 8 and
        // the point at x 2, the squared distances are 4, 4 and 36, and index 0 wins.
        if (best < 0 || distance < bestDistance)
        {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}
} // namespace

AITarget* AITarget::Create(Array<Vector3>* path, OrmelEngine::Transform* position)
{
    brevix::String* name = brevix::Strings::Concat(brevix::Intern(u"AITarget_"),
                                                   brevix::NotNull(position)->get_gameObject()->get_name());
    auto* gameObject = brevix::New<OrmelEngine::GameObject>();
    gameObject->ctor_name(name);
    AITarget* target = brevix::NotNull(gameObject->AddComponent<AITarget>());
    // FindClosest reads the path and replaces the index only when it finds a sample, so both
    // fields are set before it is called.
    target->_index = -1;
    target->_path = path;
    target->ai = position;
    target->FindClosest(position->get_position() + position->get_forward());
    return target;
}

void AITarget::set_car(Car* value)
{
    _car = value;
    // The event belongs to this kart, so other karts' laps do not reset this target.
    Subscribe(brevix::NotNull(value)->newLap, Handler<NewLap>(StaticClass(), this, "OnNewLap", 1));
}

void AITarget::FindClosest(Vector3 point)
{
    int32_t found = ClosestIndex(_path, point);
    if (found >= 0)
        _index = found;
    get_transform()->set_position(At(_path, _index));
}

void AITarget::Start()
{
    // A random phase, so that the karts' targets are not all moved in the same frame.
    InvokeRepeating(brevix::Intern(u"Calculate"), OrmelEngine::Random::get_value(), 0.25f);
}

void AITarget::Calculate()
{
    OrmelEngine::Transform* kart = brevix::NotNull(ai);
    Vector3 position = kart->get_position();
    OrmelEngine::Transform* self = get_transform();
    float d = Vector3::Distance(position, self->get_position());
    _distance = d;
    int32_t count = brevix::NotNull(_path)->Count();
    // With samples 2 apart on a straight and the target 2 ahead of the kart, one step puts it 4
    // ahead and the loop ends. From 3 to 5 units the target stays where it is.
    while (d < minDist)
    {
        ++_index;
        if (_index >= count)
        {
            // The last sample holds the target until the kart's next lap.
            _index = count - 1;
            // Here d is still below minDist, so the search below is not run and the target stays
            // at the end of the path.
            break;
        }
        self->set_position((*_path)[_index]);
        d = Vector3::Distance(position, (*_path)[_index]);
        _distance = d;
    }
    // The search starts one unit ahead of the kart, which favours samples in front of it.
    // _distance keeps the value from before the jump until the next Calculate.
    if (d > maxDist)
        FindClosest(position + kart->get_forward());
}

void AITarget::OnNewLap(int32_t)
{
    // The object itself does not move yet. If the next Calculate finds the kart within 3 units, it
    // steps the index to 1 and places the target on that sample; if the kart is more than 5 away,
    // it searches the whole path.
    _index = 0;
}

Vector3 AITarget::FindClosestPoint(Vector3 pos)
{
    int32_t index = ClosestIndex(GM::get_mainPath(), pos);
    return index < 0 ? Vector3{0.0f, 0.0f, 0.0f} : (*GM::get_mainPath())[index];
}

int32_t AITarget::FindClosestIndexOnMainPath(Vector3 pos)
{
    return ClosestIndex(GM::get_mainPath(), pos);
}

BREVIX_DEFINE_CLASS(AITarget, OrmelEngine::BrevixBehaviour, kGameImage, "", "AITarget", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = AITarget;
    d.AddField("ai", &Self::ai, kFieldPrivate);
    d.AddField("_car", &Self::_car, kFieldPrivate);
    d.AddField("index", &Self::_index, kFieldPrivate);
    d.AddField("path", &Self::_path, kFieldPrivate);
    d.AddField("distance", &Self::_distance, kFieldPrivate);
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::Create>("Create", kMethodPublic, {"path", "position"});
    d.AddMethod<&Self::get_car>("get_car", kProperty);
    d.AddMethod<&Self::set_car>("set_car", kProperty, {"value"});
    d.AddMethod<&Self::get_index>("get_index", kProperty);
    d.AddMethod<&Self::get_path>("get_path", kProperty);
    d.AddMethod<&Self::set_path>("set_path", kProperty, {"value"});
    d.AddMethod<&Self::get_distance>("get_distance", kProperty);
    d.AddMethod<&Self::FindClosest>("FindClosest", kMethodPublic, {"point"});
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    // Start passes this name to InvokeRepeating as a string, so the two must stay the same.
    d.AddMethod<&Self::Calculate>("Calculate");
    d.AddMethod<&Self::OnNewLap>("OnNewLap", kMethodPrivate, {"lap"});
    d.AddMethod<&Self::FindClosestPoint>("FindClosestPoint", kMethodPublic, {"pos"});
    d.AddMethod<&Self::FindClosestIndexOnMainPath>("FindClosestIndexOnMainPath", kMethodPublic, {"pos"});
}
} // namespace Game
