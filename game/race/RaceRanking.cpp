#include "game/race/RaceRanking.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "game/GameScripts.h"
#include "game/framework/SoundEffectsStatic.h"
#include "game/race/AITarget.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "game/race/VehicleManager.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
using brevix::Array;
using OrmelEngine::Collider;
using OrmelEngine::Mathf;
using OrmelEngine::Transform;
using OrmelEngine::Vector3;

namespace
{
constexpr float kRaise = 0.1f;
// The walk along the main path: a kart nearer than this to its sample moves on to the next.
constexpr float kStepDistance = 2.0f;
// Farther than this from its sample, a kart is searched for on the whole path again.
constexpr float kLostDistance = 4.0f;
// A kart this many samples from either end of the lap is not moved by a search to a sample
// this far or farther from that end.
constexpr int32_t kNearLapStart = 49;
constexpr int32_t kFarFromLapStart = 101;

Collider* ColliderOf(Transform* checkpoint)
{
    return brevix::NotNull(checkpoint)->GetComponent<Collider>();
}

// The place a finished kart was given; a kart without a record comes after those with one.
int32_t FinishingPlace(const Car* car)
{
    return car->properties != nullptr ? car->properties->lastRacePos : INT32_MAX;
}

void RaiseDivideByZero()
{
    brevix::Raise(brevix::DivideByZeroException::StaticClass(), "Attempted to divide by zero.");
}
} // namespace

Node* Node::Create(Transform* mainNode)
{
    Node* node = brevix::New<Node>();
    node->ctor(mainNode);
    return node;
}

void RaceRanking::ctor()
{
    BrevixBehaviour::ctor();
    pointDistance = 1.0f;
}

void RaceRanking::OnValidate()
{
    OrmelEngine::GameObject* found = OrmelEngine::GameObject::Find(brevix::Intern(u"Checkpoints"));
    if (OrmelEngine::Object::op_Implicit(found))
        checks = found->get_transform();
}

void RaceRanking::CachePositionsAndDistances()
{
    Transform* parent = brevix::NotNull(checks);
    int32_t n = parent->get_childCount();
    Array<Transform*>* waypoints = brevix::NewArray<Transform*>(n);
    for (int32_t i = 0; i < n; ++i)
        (*waypoints)[i] = parent->GetChild(i);
    // Ordinal order of the names: "CP10" comes before "CP2".
    Array<brevix::String*>* names = brevix::NewArray<brevix::String*>(n);
    for (int32_t i = 0; i < n; ++i)
        (*names)[i] = (*waypoints)[i]->get_name();
    std::vector<int32_t> order(n);
    for (int32_t i = 0; i < n; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [names](int32_t a, int32_t b) {
        return brevix::Strings::CompareOrdinal((*names)[a], (*names)[b]) < 0;
    });
    _Waypoints = brevix::NewArray<Transform*>(n);
    for (int32_t i = 0; i < n; ++i)
        (*_Waypoints)[i] = (*waypoints)[order[i]];

    points = brevix::NewArray<Vector3>(n + 1);
    distances = brevix::NewArray<float>(n + 1);
    float sum = 0.0f;
    for (int32_t j = 0; n > 0 && j <= n; ++j)
    {
        Transform* a = (*_Waypoints)[j % n];
        Transform* b = (*_Waypoints)[(j + 1) % n];
        if (!OrmelEngine::Object::op_Implicit(a) || !OrmelEngine::Object::op_Implicit(b))
            continue;
        Vector3 from = a->get_position();
        (*points)[j] = from + Vector3{0.0f, kRaise, 0.0f};
        (*distances)[j] = sum;
        sum += Vector3::Distance(from, b->get_position());
    }
    _Length = (*distances)[n];
}

Vector3 RaceRanking::GetRoutePosition(float dist)
{
    int32_t n = brevix::NotNull(_Waypoints)->Count();
    if (n == 0)
        RaiseDivideByZero();
    float d = Mathf::Repeat(dist, _Length);
    // The first entry not below d; the entries never fall along the lap.
    const float* first = distances->data();
    int32_t point = (int32_t)(std::lower_bound(first, first + n + 1, d) - first);
    if (point > n)
        point = n;
    // The start of the lap is the end of its closing leg.
    if (point == 0)
    {
        point = n;
        d = _Length;
    }
    int32_t p1 = point - 1;
    int32_t p2 = point % n;
    int32_t p0 = (point - 2 + n) % n;
    int32_t p3 = (point + 1) % n;
    // The closing leg ends at the lap length, not at checkpoint 0's distance of 0.
    float t = Mathf::InverseLerp((*distances)[p1], (*distances)[point], d);
    return CatmullRom((*points)[p0], (*points)[p1], (*points)[p2], (*points)[p3], t);
}

Vector3 RaceRanking::CatmullRom(Vector3 _P0, Vector3 _P1, Vector3 _P2, Vector3 _P3, float _i)
{
    float t2 = _i * _i;
    float t3 = t2 * _i;
    return 0.5f * (2.0f * _P1 + (_P2 - _P0) * _i + (2.0f * _P0 - 5.0f * _P1 + 4.0f * _P2 - _P3) * t2 +
                   (3.0f * _P1 - _P0 - 3.0f * _P2 + _P3) * t3);
}

brevix::List<Node*>* RaceRanking::FindNextNodes(Collider* coll, int32_t level, int32_t maxLevel)
{
    if (level >= maxLevel)
        return nullptr;
    brevix::List<Node*>* list = brevix::List<Node*>::Create();
    int32_t n = brevix::NotNull(_Waypoints)->Count();
    int32_t index = -1;
    for (int32_t i = 0; i < n && index < 0; ++i)
        if (OrmelEngine::Object::op_Equality(ColliderOf((*_Waypoints)[i]), coll))
            index = i;
    if (index < 0)
        return list;
    Node* next = nullptr;
    if (nodesMap->TryGetValue((*_Waypoints)[(index + 1) % n], next))
        list->Add(next);
    // The nodes found so far, each followed further; what each finds goes in front.
    Array<Node*>* found = list->ToArray();
    for (Node* node : *found)
    {
        brevix::List<Node*>* further = FindNextNodes(ColliderOf(node->get_node()), level + 1, maxLevel);
        if (further != nullptr && further->get_Count() > 0)
        {
            brevix::List<Node*>* merged = brevix::List<Node*>::Create();
            merged->AddRange(further);
            merged->AddRange(list);
            list = merged;
        }
    }
    return list;
}

void RaceRanking::Setup()
{
    if (!OrmelEngine::Object::op_Implicit(checks))
        OnValidate();
    CachePositionsAndDistances();

    float samples = _Length / pointDistance;
    // What a script's conversion of such a count to an array size raises; counts beyond the
    // cap would only exhaust memory or time.
    if (!(samples >= 0.0f && samples <= (float)kMaxPathSamples))
        brevix::RaiseOverflow("Arithmetic operation resulted in an overflow.");
    int32_t m = (int32_t)samples;
    _mainPath = brevix::NewArray<Vector3>(m);
    for (int32_t i = 0; i < m; ++i)
        (*_mainPath)[i] = GetRoutePosition((float)i * pointDistance + 1.0f);
    _mainPathDistance = brevix::NewArray<float>(m);
    At(_mainPathDistance, 0) = 0.0f;
    for (int32_t k = 1; k < m; ++k)
        (*_mainPathDistance)[k] =
            (*_mainPathDistance)[k - 1] + Vector3::Distance((*_mainPath)[k - 1], (*_mainPath)[k]);

    int32_t n = _Waypoints->Count();
    nodes = brevix::NewArray<Node*>(n);
    nodesMap = brevix::Dictionary<Transform*, Node*>::Create(n);
    nodesMapCollider = brevix::Dictionary<Collider*, Node*>::Create(n);
    for (int32_t i = 0; i < n; ++i)
    {
        Transform* checkpoint = (*_Waypoints)[i];
        Node* node = Node::Create(checkpoint);
        (*nodes)[i] = node;
        nodesMap->Add(checkpoint, node);
        nodesMapCollider->Add(ColliderOf(checkpoint), node);
    }
    for (Node* node : *nodes)
        node->set_nexts(FindNextNodes(ColliderOf(node->get_node()), 0, 2)->ToArray());

    Subscribe(GM::carInCheckpoint, Handler<brevix::ActionOf2<Car*, Collider*>>(StaticClass(), this, "CarInCheckpoint", 2));
    GM::pathDistance = _Length;
}

void RaceRanking::Start()
{
    cars = brevix::NotNull(GM::cars);
    int32_t count = cars->Count();
    positions = brevix::NewArray<Car*>(count);
    positionsDic = brevix::Dictionary<Car*, int32_t>::Create();
    for (int32_t i = 0; i < count; ++i)
    {
        (*positions)[i] = (*cars)[i];
        positionsDic->Add((*cars)[i], i);
    }
    for (Car* car : *cars)
    {
        // The start checkpoint is the first one a kart can count.
        brevix::NotNull(car)->set_currentNode(At(nodes, brevix::NotNull(nodes)->Count() - 1));
        car->set_pathIndex(AITarget::FindClosestIndexOnMainPath(car->get_transform()->get_position()));
    }
    GM::positions = positions;
    GM::positionsDic = positionsDic;
    InvokeRepeating(brevix::Intern(u"Calculate"), 1.0f, 0.25f);
}

void RaceRanking::Calculate()
{
    Array<Vector3>* path = brevix::NotNull(_mainPath);
    int32_t samples = path->Count();
    float sum = 0.0f;
    int32_t computerKarts = 0;
    for (Car* car : *brevix::NotNull(cars))
    {
        Vector3 position = brevix::NotNull(car)->get_transform()->get_position();
        int32_t index = car->get_pathIndex();
        float e = Vector3::Distance(position, At(path, index));
        while (e < kStepDistance)
        {
            if (++index >= samples)
            {
                index = samples - 1;
                break;
            }
            e = Vector3::Distance(position, (*path)[index]);
        }
        if (e > kLostDistance)
        {
            int32_t old = index;
            index = AITarget::FindClosestIndexOnMainPath(position);
            // A kart just past the start line is not thrown to the end of the lap, nor one just
            // before it to the lap's start, where it would count a lap behind until it crossed.
            if (old <= kNearLapStart && index >= kFarFromLapStart)
                index = old;
            else if (old >= samples - 1 - kNearLapStart && index <= samples - 1 - kFarFromLapStart)
                index = old;
        }
        car->set_pathIndex(index);
        car->distance = At(_mainPathDistance, index);
        if (car->get_AI())
        {
            car->distAcc = car->distance + _Length * (float)car->get_lap();
            sum += car->distAcc;
            ++computerKarts;
        }
    }
    // No computer-driven kart: no mean to keep up with, rather than 0/0.
    GM::medDistAI = computerKarts > 0 ? sum / (float)computerKarts : 0.0f;
    Car* player = brevix::NotNull(GM::mainCar);
    float playerProgress = player->distance + _Length * (float)player->get_lap();
    GM::aIVelMulti =
        GM::inTutorial ? -0.05f : Mathf::Clamp((playerProgress - GM::medDistAI - 8.0f) * 0.01f, -0.5f, 0.2f);
    for (Car* car : *cars)
        if (car->get_AI())
            car->distAcc = GM::inTutorial ? -0.3f : Mathf::Clamp((GM::medDistAI - car->distAcc) * 0.005f, -0.3f, 0.1f);

    // Karts that finished keep their finishing order ahead of every kart still racing; then
    // more laps first, then farther along the lap; karts level on both may come either way.
    Car** first = positions->data();
    std::sort(first, first + positions->Count(), [](Car* a, Car* b) {
        if (a->finishedRace != b->finishedRace)
            return a->finishedRace;
        if (a->finishedRace)
            return FinishingPlace(a) < FinishingPlace(b);
        int32_t lapA = a->get_lap();
        int32_t lapB = b->get_lap();
        return lapA != lapB ? lapA > lapB : a->distance > b->distance;
    });
    for (int32_t i = 0; i < positions->Count(); ++i)
        positionsDic->set_Item((*positions)[i], i);
}

void RaceRanking::CarInCheckpoint(Car* car, Collider* coll)
{
    Node* node = nullptr;
    if (coll == nullptr || nodesMapCollider == nullptr || !nodesMapCollider->TryGetValue(coll, node))
        return;
    // Only the two checkpoints after the last one passed count: not the wrong way, not after
    // missing two.
    Array<Node*>* nexts = brevix::NotNull(brevix::NotNull(car)->get_currentNode())->get_nexts();
    if (nexts == nullptr || std::find(nexts->begin(), nexts->end(), node) == nexts->end())
        return;
    car->set_currentNode(node);
    if (!OrmelEngine::Object::op_Equality(node->get_node(), At(_Waypoints, 0)))
        return;
    car->set_lap(car->get_lap() + 1);
    if (car == GM::mainCar)
    {
        Raise(GM::NewLap);
        if (car->get_lap() != GM::laps)
            brevix::NotNull(GetComponent<OrmelEngine::AudioSource>())
                ->PlayOneShot(newLapSound, SoundEffectsStatic::get_Volume());
    }
    car->set_pathIndex(0);
}

BREVIX_DEFINE_CLASS(Node, brevix::Object, kGameImage, "", "Node", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("node", &Node::_node, kFieldPrivate);
    d.AddField("nexts", &Node::_nexts, kFieldPrivate);
    d.AddCtor<&Node::ctor>(kMethodPublic, {"mainNode"});
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Node::get_node>("get_node", kProperty);
    d.AddMethod<&Node::get_nexts>("get_nexts", kProperty);
    d.AddMethod<&Node::set_nexts>("set_nexts", kProperty, {"value"});
}

BREVIX_DEFINE_CLASS(RaceRanking, OrmelEngine::BrevixBehaviour, kGameImage, "", "RaceRanking", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = RaceRanking;
    StoredField(d.AddField("checks", &Self::checks, kFieldPrivate));
    StoredField(d.AddField("newLapSound", &Self::newLapSound, kFieldPrivate));
    StoredField(d.AddField("pointDistance", &Self::pointDistance, kFieldPrivate));
    d.AddField("cars", &Self::cars, kFieldPrivate);
    d.AddField("positions", &Self::positions, kFieldPrivate);
    d.AddField("positionsDic", &Self::positionsDic, kFieldPrivate);
    d.AddField("nodes", &Self::nodes, kFieldPrivate);
    d.AddField("nodesMap", &Self::nodesMap, kFieldPrivate);
    d.AddField("nodesMapCollider", &Self::nodesMapCollider, kFieldPrivate);
    d.AddField("points", &Self::points, kFieldPrivate);
    d.AddField("distances", &Self::distances, kFieldPrivate);
    d.AddField("Waypoints", &Self::_Waypoints, kFieldPrivate);
    d.AddField("Length", &Self::_Length, kFieldPrivate);
    d.AddField("mainPath", &Self::_mainPath, kFieldPrivate);
    d.AddField("mainPathDistance", &Self::_mainPathDistance, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::get_Waypoints>("get_Waypoints", kProperty);
    d.AddMethod<&Self::get_Length>("get_Length", kProperty);
    d.AddMethod<&Self::get_mainPath>("get_mainPath", kProperty);
    d.AddMethod<&Self::get_mainPathDistance>("get_mainPathDistance", kProperty);
    d.AddMethod<&Self::get_checkpointsParent>("get_checkpointsParent", kProperty);
    d.AddMethod<&Self::Setup>("Setup");
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Calculate>("Calculate");
    d.AddMethod<&Self::CarInCheckpoint>("CarInCheckpoint", kMethodPublic, {"car", "coll"});
    d.AddMethod<&Self::GetRoutePosition>("GetRoutePosition", kMethodPublic, {"dist"});
    d.AddMethod<&Self::CatmullRom>("CatmullRom", kMethodPublic, {"_P0", "_P1", "_P2", "_P3", "_i"});
    d.AddMethod<&Self::FindNextNodes>("FindNextNodes", kMethodPublic, {"coll", "level", "maxLevel"});
    d.AddMethod<&Self::CachePositionsAndDistances>("CachePositionsAndDistances");
    d.AddMethod<&Self::OnValidate>("OnValidate");
}
} // namespace Game
