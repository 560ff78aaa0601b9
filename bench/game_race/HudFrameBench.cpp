// One frame of the race HUD for 8 karts: the steering wheel held and dragged (its highlight, the
// direction to the race core, its turn), the clock's forced refresh, the place text (changed
// every frame, its dearest case), the mini-map's 8 markers and the track line's 8, against a bare
// loop writing the same 17 transforms natively and formatting the same two texts with snprintf.
// Goal: the HUD's frame in at most twice the bare loop's time; and in at most three times the
// same frame's with the clock's text set without its refresh. The frame's parts are measured
// alone too, without goals, to show where its time goes.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Scene/CallDelayed.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "bench/common/DejaVuDynamicFont.h"
#include "bench/common/PairedRatio.h"
#include "bench/common/RatioMain.h"
#include "bench/game_race/RaceBenchScene.h"
#include "game/race/Car.h"
#include "game/race/Chronometer.h"
#include "game/race/GM.h"
#include "game/race/MiniMap.h"
#include "game/race/RaceCounters.h"
#include "game/race/WheelRound.h"
#include "platform/script_runtime/corlib/Collections/Dictionary.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/ui/MaskableGraphic.h"
#include "scriptapi/ui/Text.h"
#include "support/GameProcess.h"

namespace
{
using namespace Game;
using racebench::MakeObject;
using racebench::Twin;

const int kKarts = 8;

struct Hud
{
    WheelRound* wheel = nullptr;
    Chronometer* clock = nullptr;
    PositionCounter* place = nullptr;
    MiniMap* map = nullptr;
    TrackLine* line = nullptr;
};
Hud s_Hud;
std::vector<Car*> s_Karts;
// The bare loop's objects: 8 map markers, 8 line markers and the wheel.
std::vector<Transform*> s_BareMarkers;
Transform* s_BareWheel = nullptr;
float s_Time = 83.5f;
int s_Frame = 0;

Ormel::GameObject* MakeUIObject(const char* name, bool graphic, Ormel::GameObject* parent = nullptr)
{
    Ormel::GameObject* object =
        graphic ? CreateGameObjectWithComponentsAndFlags(name, true, 0, "RectTransform", "CanvasRenderer", nullptr)
                : CreateGameObjectWithComponentsAndFlags(name, true, 0, "RectTransform", nullptr);
    if (parent != nullptr)
        object->GetTransform()->SetParent(parent->GetTransform(), kWorldPositionStays);
    return object;
}

template <class T>
T* AddScript(Ormel::GameObject* object)
{
    return Twin<OrmelEngine::GameObject>(object)->AddComponent<T>();
}

bool MakeHud()
{
    GM::cars = brevix::NewArray<Car*>(kKarts);
    GM::positionsDic = brevix::Dictionary<Car*, int32_t>::Create();
    for (int i = 0; i < kKarts; ++i)
    {
        Car* car = AddScript<Car>(MakeObject("Kart", Vector3f(10.0f * (float)i, 0, 3.0f * (float)i)));
        car->set_enabled(false);
        car->distance = 25.0f * (float)i;
        (*GM::cars)[i] = car;
        GM::positionsDic->set_Item(car, i);
        s_Karts.push_back(car);
    }
    GM::mainCar = s_Karts[2];
    GM::pathDistance = 400.0f;
    GM::startTime = 0.0f;

    // The HUD, built asleep and woken whole, as a scene holds it.
    Ormel::GameObject* root = MakeUIObject("HUD", false);
    root->SetActive(false);
    Ormel::GameObject* camera = MakeObject("HudCamera", Vector3f(0, 0, -20));
    CreateAndAddComponent(*camera, kClassCamera, nullptr);
    Ormel::GameObject* anchor = MakeUIObject("WheelAnchor", false, root);
    Ormel::GameObject* shadowObject = MakeUIObject("Shadow", true, anchor);
    Ormel::GameObject* wheelObject = MakeUIObject("Wheel", true, anchor);
    auto* shadow = AddScript<OrmelEngine::UI::RawImage>(shadowObject);
    Ormel::GameObject* clockObject = MakeUIObject("Clock", true, root);
    auto* clockText = AddScript<OrmelEngine::UI::Text>(clockObject);
    // Both texts in a font of their own, as the HUD scene gives them.
    Font* font = ormel::bench::MakeDejaVuDynamicFont(256);
    clockText->m_FontData.m_Font = Twin<OrmelEngine::Font>(font);
    Ormel::GameObject* placeObject = MakeObject("Place", Vector3f(0, 0, 0), root);
    static_cast<TextMesh*>(CreateAndAddComponent(*placeObject, kClassTextMesh, nullptr))->SetFont(font->GetInstanceID());
    Ormel::GameObject* mapObject = MakeObject("MiniMap", Vector3f(0, 0, 0), root);
    Ormel::GameObject* mapMain = MakeObject("PlayerMarker", Vector3f(0, 100, 0), mapObject);
    Ormel::GameObject* mapSub = MakeObject("OpponentMarker", Vector3f(0, 0, 0), mapObject);
    mapSub->SetActive(false);
    Ormel::GameObject* lineObject = MakeUIObject("TrackLine", false, root);
    Ormel::GameObject* left = MakeUIObject("Start", false, lineObject);
    Ormel::GameObject* right = MakeUIObject("Finish", false, lineObject);
    right->GetTransform()->SetLocalPosition(Vector3f(150, 0, 0));
    Ormel::GameObject* lineMain = MakeUIObject("PlayerMark", true, lineObject);
    Ormel::GameObject* lineChars = MakeUIObject("OpponentMark", true, root);

    s_Hud.wheel = AddScript<WheelRound>(wheelObject);
    s_Hud.wheel->cam = Twin<OrmelEngine::Camera>(camera->QueryComponent<Camera>());
    s_Hud.wheel->shadow = shadow;
    s_Hud.wheel->wheelAnchor = Twin<OrmelEngine::Transform>(anchor->GetTransform());
    s_Hud.wheel->powerUpsAnchor = Twin<OrmelEngine::Transform>(anchor->GetTransform());
    s_Hud.clock = AddScript<Chronometer>(clockObject);
    s_Hud.clock->text = clockText;
    s_Hud.place = AddScript<PositionCounter>(placeObject);
    s_Hud.map = AddScript<MiniMap>(mapObject);
    s_Hud.map->main = Twin<OrmelEngine::Transform>(mapMain->GetTransform());
    s_Hud.map->sub = Twin<OrmelEngine::GameObject>(mapSub);
    s_Hud.line = AddScript<TrackLine>(lineObject);
    s_Hud.line->left = Twin<OrmelEngine::Transform>(left->GetTransform());
    s_Hud.line->right = Twin<OrmelEngine::Transform>(right->GetTransform());
    s_Hud.line->main = Twin<OrmelEngine::Transform>(lineMain->GetTransform());
    s_Hud.line->chars = Twin<OrmelEngine::GameObject>(lineChars);
    root->SetActive(true);
    // Their starts, as the first frame's start pass runs them (the engine then knows them
    // started, as it does in a race).
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    if (calls == nullptr)
        return false;
    calls->Update(DelayedCallManager::kRunStartupFrame);
    // The wheel is held mid-drag by the primary pointer.
    GetInputManager().SetKeyState(323, true);
    s_Hud.wheel->OnStartRace();
    s_Hud.wheel->pressing = true;
    s_Hud.wheel->fingerId = 0;
    s_Hud.wheel->target = 1.0f;

    for (int i = 0; i < 2 * kKarts; ++i)
        s_BareMarkers.push_back(MakeObject("BareMarker", Vector3f(0, 0, 0))->GetTransform());
    s_BareWheel = MakeObject("BareWheel", Vector3f(0, 0, 0))->GetTransform();
    return s_Hud.map->mini != nullptr && s_Hud.map->mini->Count() == kKarts;
}

// The karts move on and the player's place changes, so every read-out has something to show.
void RaceOn()
{
    ++s_Frame;
    GM::positionsDic->set_Item(GM::mainCar, s_Frame % kKarts);
    for (Car* car : s_Karts)
        car->distance += 0.5f;
}

void HudFrame()
{
    RaceOn();
    s_Hud.wheel->Update();
    s_Hud.clock->LateUpdate();
    s_Hud.place->Update();
    s_Hud.map->Update();
    s_Hud.line->Update();
}

void BM_HudFrame(benchmark::State& state)
{
    for (auto _ : state)
        HudFrame();
    benchmark::DoNotOptimize(s_Hud.wheel->angle);
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

char s_BareClock[16];
char s_BarePlace[16];

void BareLoop()
{
    RaceOn();
    for (int i = 0; i < kKarts; ++i)
    {
        OrmelEngine::Vector3 at = s_Karts[i]->get_transform()->get_position();
        s_BareMarkers[i]->SetWorldPosition(Vector3f(at.x, 100.0f + (float)i, at.z));
        float share = s_Karts[i]->distance / GM::pathDistance;
        s_BareMarkers[kKarts + i]->SetWorldPosition(Vector3f(150.0f * share, 0.0f, 0.0f));
    }
    s_BareWheel->SetLocalEulerAngles(Vector3f(0.0f, 0.0f, std::fmod((float)s_Frame, 360.0f)));
    int minutes = (int)(s_Time / 60.0f), seconds = (int)std::fmod(s_Time, 60.0f);
    int steps = (int)((s_Time - std::trunc(s_Time)) * 59.0f);
    std::snprintf(s_BareClock, sizeof(s_BareClock), "%02d:%02d:%02d", minutes, seconds, steps);
    std::snprintf(s_BarePlace, sizeof(s_BarePlace), "%d/%d", s_Frame % kKarts + 1, kKarts);
    benchmark::DoNotOptimize(s_BareClock);
    benchmark::DoNotOptimize(s_BarePlace);
}

void BM_BareLoop(benchmark::State& state)
{
    for (auto _ : state)
        BareLoop();
}
BENCHMARK(BM_BareLoop)->Unit(benchmark::kMicrosecond);

// The same frame with the clock's text set as the finish sets it (the text and its dirty marks,
// without switching the text's object off and on): the canvas's own bookkeeping for a new text,
// against which the forced refresh is weighed (second goal: at most three times its time).
void HudFrameClockSet()
{
    RaceOn();
    s_Hud.wheel->Update();
    OrmelEngine::UI::Text* clockText = s_Hud.clock->text;
    clockText->set_text(brevix::Strings::Trim(Chronometer::GetTimeString(GM::get_runningTime())));
    clockText->SetAllDirty();
    s_Hud.place->Update();
    s_Hud.map->Update();
    s_Hud.line->Update();
}

void BM_HudFrameClockSet(benchmark::State& state)
{
    for (auto _ : state)
        HudFrameClockSet();
    benchmark::DoNotOptimize(s_Hud.wheel->angle);
}
BENCHMARK(BM_HudFrameClockSet)->Unit(benchmark::kMicrosecond);

// The frame's parts alone, which show where its time goes.
template <class Part>
void HudPart(benchmark::State& state, Part part)
{
    for (auto _ : state)
    {
        RaceOn();
        part();
    }
}
BENCHMARK_CAPTURE(HudPart, Wheel, [] { s_Hud.wheel->Update(); })->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(HudPart, Clock, [] { s_Hud.clock->LateUpdate(); })->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(HudPart, PlaceText, [] { s_Hud.place->Update(); })->Unit(benchmark::kMicrosecond);
// The clock with the race under way: each frame shows a later time (a 60th of a second on), as
// it does in a race, where the bench's clock otherwise stands at the start.
void BM_ClockTicking(benchmark::State& state)
{
    const float start = GM::startTime;
    GM::startTime = -83.5f;
    for (auto _ : state)
    {
        RaceOn();
        GM::startTime -= 1.0f / 60.0f;
        s_Hud.clock->LateUpdate();
    }
    GM::startTime = start;
}
BENCHMARK(BM_ClockTicking)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(HudPart, MiniMapAndTrackLine, [] {
    s_Hud.map->Update();
    s_Hud.line->Update();
})->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    ormel::support::StartGameProcess(argc, argv);
    if (!MakeHud())
    {
        std::fprintf(stderr, "the HUD's mini-map has no marker for each kart\n");
        return 1;
    }
    // The HUD's frame does what the comparison claims: the clock shows its text, the place is
    // written and the wheel sends a direction.
    RaceOn();
    s_Hud.wheel->Update();
    s_Hud.clock->LateUpdate();
    s_Hud.place->Update();
    if (brevix::ToUtf8(s_Hud.clock->text->get_text()).size() != 8 || s_Hud.place->lastPos != s_Frame % kKarts)
    {
        std::fprintf(stderr, "the HUD's frame did not write its texts\n");
        return 1;
    }
    const int result = ormel::bench::RunWithRatios(argc, argv, {{"BM_HudFrame", "BM_BareLoop", 0.0},
                                                                 {"BM_HudFrame", "BM_HudFrameClockSet", 0.0}});
    // The goals are checked on the medians of many short alternating pairs of the frame and its
    // baseline (bench/common/PairedRatio.h): the load of a shared machine moves over seconds,
    // and the halves of one pair see nearly the same machine.
    ormel::bench::PairedTiming bare = ormel::bench::MeasurePairs([] { HudFrame(); }, [] { BareLoop(); });
    ormel::bench::ReportPairedRatio(argv[0], "BM_HudFrame", "BM_BareLoop", bare, 2.0);
    ormel::bench::PairedTiming clockSet = ormel::bench::MeasurePairs([] { HudFrame(); }, [] { HudFrameClockSet(); });
    ormel::bench::ReportPairedRatio(argv[0], "BM_HudFrame", "BM_HudFrameClockSet", clockSet, 3.0);
    return result;
}
