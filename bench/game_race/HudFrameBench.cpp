// One frame of the race HUD for 8 karts: the steering wheel held and dragged (its highlight, the
// direction to the race core, its turn), the clock (its time standing, as the bench's clock
// does not run), the place text (changed every frame, its dearest case), the mini-map's 8
// markers and the track line's 8, against two bare loops. The first writes the same 17
// transforms natively, as roots without components, and formats the same two texts with
// snprintf. The second does the work the frame must do, written natively: the track line's
// markers are canvas elements under two parents (each move taken down to the marker's local
// place, its anchored position worked out again from its rectangle in the parent's, its
// renderer marked), the mini-map's markers are compared with the karts' places, and the place
// text is laid out into a mesh's vertices, colours, texture coordinates, triangles and bounds.
// Goal: the HUD's frame in at most twice the second loop's time (the first is printed beside
// it); and in at most three times the same frame's with the clock's text set as the finish
// sets it. The frame's parts are measured alone too, without goals, to show where its time goes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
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

// The second bare loop's canvas elements: a rectangle in the parent's, as a canvas keeps it.
struct BareCanvasElement
{
    Transform* transform = nullptr;
    float anchorMin[2] = {0.0f, 0.5f}, anchorMax[2] = {0.0f, 0.5f};
    float anchored[2] = {0.0f, 0.0f}, sizeDelta[2] = {24.0f, 24.0f}, pivot[2] = {0.5f, 0.5f};
    float rect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool rendererDirty = false;
};
// The track line's rectangle, in which its markers are anchored.
const float kBareLineRect[4] = {-75.0f, -12.0f, 150.0f, 24.0f};
BareCanvasElement s_BareLineMarks[kKarts];
std::vector<Transform*> s_BareMapMarks;
// A glyph's quad in layout units and its place in the font's texture, for '0' to '9' and '/'.
struct BareGlyph
{
    float x0, y0, x1, y1, u0, v0, u1, v1, advance;
};
BareGlyph s_BareGlyphs[11];
// The place text's mesh: four vertices and six indices a character.
const int kBareTextMax = 16;
Vector3f s_BareTextPositions[4 * kBareTextMax];
Vector2f s_BareTextUVs[4 * kBareTextMax];
uint32_t s_BareTextColors[4 * kBareTextMax];
uint16_t s_BareTextIndices[6 * kBareTextMax];
float s_BareTextBounds[6];
// What the clock's label shows.
char s_BareClockShown[16];

void MakeBareCanvasLoop()
{
    Transform* hud = MakeObject("BareHud", Vector3f(0, 0, 0))->GetTransform();
    Transform* line = MakeObject("BareLine", Vector3f(0, 0, 0))->GetTransform();
    line->SetParent(hud, kWorldPositionStays);
    for (BareCanvasElement& mark : s_BareLineMarks)
    {
        mark.transform = MakeObject("BareLineMark", Vector3f(0, 0, 0))->GetTransform();
        mark.transform->SetParent(line, kWorldPositionStays);
    }
    Transform* map = MakeObject("BareMap", Vector3f(0, 0, 0))->GetTransform();
    map->SetParent(hud, kWorldPositionStays);
    for (int i = 0; i < kKarts; ++i)
    {
        Transform* mark = MakeObject("BareMapMark", Vector3f(0, 0, 0))->GetTransform();
        mark->SetParent(map, kWorldPositionStays);
        OrmelEngine::Vector3 at = s_Karts[i]->get_transform()->get_position();
        mark->SetWorldPosition(Vector3f(at.x, 100.0f + (float)i, at.z));
        s_BareMapMarks.push_back(mark);
    }
    for (int c = 0; c < 11; ++c)
    {
        const float x = 0.05f * (float)c;
        s_BareGlyphs[c] = {1.0f, -14.0f, 9.0f, 2.0f, x, 0.5f, x + 0.04f, 0.6f, 10.0f};
    }
}

// The rectangle of an element in its parent's and its pivot's place, from its anchors.
void BareRectInParent(const BareCanvasElement& e, float rect[4], float pivotAt[2])
{
    for (int axis = 0; axis < 2; ++axis)
    {
        const float low = kBareLineRect[axis] + kBareLineRect[axis + 2] * e.anchorMin[axis];
        const float high = kBareLineRect[axis] + kBareLineRect[axis + 2] * e.anchorMax[axis];
        rect[axis] = low + e.anchored[axis] - e.sizeDelta[axis] * e.pivot[axis];
        rect[axis + 2] = high - low + e.sizeDelta[axis];
        pivotAt[axis] = rect[axis] + rect[axis + 2] * e.pivot[axis];
    }
}

void BareCanvasLoop()
{
    RaceOn();
    s_BareWheel->SetLocalEulerAngles(Vector3f(0.0f, 0.0f, std::fmod((float)s_Frame, 360.0f)));
    // The clock: its text, written only when it is not the one shown.
    int minutes = (int)(s_Time / 60.0f), seconds = (int)std::fmod(s_Time, 60.0f);
    int steps = (int)((s_Time - std::trunc(s_Time)) * 59.0f);
    std::snprintf(s_BareClock, sizeof(s_BareClock), "%02d:%02d:%02d", minutes, seconds, steps);
    if (std::strcmp(s_BareClock, s_BareClockShown) != 0)
        std::memcpy(s_BareClockShown, s_BareClock, sizeof(s_BareClock));
    // The place text, laid out into its mesh.
    const int length = std::snprintf(s_BarePlace, sizeof(s_BarePlace), "%d/%d", s_Frame % kKarts + 1, kKarts);
    float pen = 0.0f;
    float low[3] = {1e30f, 1e30f, 0.0f}, high[3] = {-1e30f, -1e30f, 0.0f};
    for (int c = 0; c < length && c < kBareTextMax; ++c)
    {
        const char ch = s_BarePlace[c];
        const BareGlyph& g = s_BareGlyphs[ch == '/' ? 10 : ch - '0'];
        const float corners[4][2] = {{g.x0, g.y0}, {g.x1, g.y0}, {g.x1, g.y1}, {g.x0, g.y1}};
        const float uvs[4][2] = {{g.u0, g.v0}, {g.u1, g.v0}, {g.u1, g.v1}, {g.u0, g.v1}};
        for (int v = 0; v < 4; ++v)
        {
            const float x = 0.1f * (pen + corners[v][0]), y = -0.1f * corners[v][1];
            s_BareTextPositions[4 * c + v] = Vector3f(x, y, 0.0f);
            s_BareTextUVs[4 * c + v] = Vector2f(uvs[v][0], uvs[v][1]);
            s_BareTextColors[4 * c + v] = 0xffffffffu;
            low[0] = std::min(low[0], x), low[1] = std::min(low[1], y);
            high[0] = std::max(high[0], x), high[1] = std::max(high[1], y);
        }
        const uint16_t first = (uint16_t)(4 * c);
        const uint16_t quad[6] = {first, (uint16_t)(first + 1), (uint16_t)(first + 2),
                                  first, (uint16_t)(first + 2), (uint16_t)(first + 3)};
        std::memcpy(&s_BareTextIndices[6 * c], quad, sizeof(quad));
        pen += g.advance;
    }
    for (int axis = 0; axis < 3; ++axis)
        s_BareTextBounds[axis] = 0.5f * (low[axis] + high[axis]), s_BareTextBounds[3 + axis] = 0.5f * (high[axis] - low[axis]);
    for (int i = 0; i < kKarts; ++i)
    {
        // The mini-map: a marker is written only where its kart moved.
        OrmelEngine::Vector3 at = s_Karts[i]->get_transform()->get_position();
        const Vector3f target(at.x, 100.0f + (float)i, at.z);
        const Vector3f now = s_BareMapMarks[i]->GetWorldPosition();
        if (now.x != target.x || now.y != target.y || now.z != target.z)
            s_BareMapMarks[i]->SetWorldPosition(target);
        // The track line: the marker's local place under its parents, its anchored position from
        // its rectangle in the line's, its renderer marked.
        BareCanvasElement& mark = s_BareLineMarks[i];
        const float share = s_Karts[i]->distance / GM::pathDistance;
        mark.transform->SetWorldPosition(Vector3f(-75.0f + 150.0f * share, 0.0f, 0.0f));
        float rect[4], pivotAt[2];
        BareRectInParent(mark, rect, pivotAt);
        const Vector3f& local = mark.transform->GetLocalPosition();
        mark.anchored[0] += local.x - pivotAt[0];
        mark.anchored[1] += local.y - pivotAt[1];
        BareRectInParent(mark, rect, pivotAt);
        for (int k = 0; k < 4; ++k)
            mark.rect[k] = rect[k];
        mark.rendererDirty = true;
    }
    benchmark::DoNotOptimize(s_BareClockShown);
    benchmark::DoNotOptimize(s_BareTextPositions);
    benchmark::DoNotOptimize(s_BareTextBounds);
    benchmark::DoNotOptimize(s_BareLineMarks);
}

void BM_BareCanvasLoop(benchmark::State& state)
{
    for (auto _ : state)
        BareCanvasLoop();
}
BENCHMARK(BM_BareCanvasLoop)->Unit(benchmark::kMicrosecond);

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
    MakeBareCanvasLoop();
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
                                                                 {"BM_HudFrame", "BM_BareCanvasLoop", 0.0},
                                                                 {"BM_HudFrame", "BM_HudFrameClockSet", 0.0}});
    // The goals are checked on the medians of many short alternating pairs of the frame and its
    // baseline (bench/common/PairedRatio.h): the load of a shared machine moves over seconds,
    // and the halves of one pair see nearly the same machine.
    ormel::bench::PairedTiming bare = ormel::bench::MeasurePairs([] { HudFrame(); }, [] { BareLoop(); });
    ormel::bench::ReportPairedRatio(argv[0], "BM_HudFrame", "BM_BareLoop", bare, 0.0);
    ormel::bench::PairedTiming canvas = ormel::bench::MeasurePairs([] { HudFrame(); }, [] { BareCanvasLoop(); });
    ormel::bench::ReportPairedRatio(argv[0], "BM_HudFrame", "BM_BareCanvasLoop", canvas, 2.0);
    ormel::bench::PairedTiming clockSet = ormel::bench::MeasurePairs([] { HudFrame(); }, [] { HudFrameClockSet(); });
    ormel::bench::ReportPairedRatio(argv[0], "BM_HudFrame", "BM_HudFrameClockSet", clockSet, 3.0);
    return result;
}
