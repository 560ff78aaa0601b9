/*
 * Feeds raw bytes to the race code and reports what came of them. RunRaceInput picks RunCatalogue
 * or RunCheckpoints by the first byte, and both fill the same report: counts on success, the class
 * name of a script exception otherwise. The race classes keep state in statics, so both paths
 * clear it before and after a run; without that, one input's result could depend on the input
 * before it. RunRaceClockInput stands apart: it turns four bytes into a float and returns the
 * clock's text. The seed functions write the byte layouts that these readers take apart.
 */
#include "tests/fuzz/RaceHarness.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "game/frontend/GT.h"
#include "game/online/Tournaments.h"
#include "game/race/Chronometer.h"
#include "game/race/GM.h"
#include "game/race/RaceRanking.h"
#include "game/race/VehicleManager.h"
#include "platform/script_runtime/Exception.h"

namespace
{
using namespace Game;

// Bounds the objects one input can make: a count byte could ask for 255, and a checkpoint costs a
// game object and perhaps a collider.
constexpr int kMaxCheckpoints = 32;

// The script-side object of an engine object. The cast is unchecked, so the caller must name the
// class the object really has.
template <class T>
T* Twin(Object* object)
{
    return static_cast<T*>(ScriptObjectFor(object));
}

// Reads values in order from the input; past its end every value reads as zero.
class InputReader
{
public:
    // Keeps the pointer, not a copy, so the bytes must outlive the reader.
    InputReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    uint8_t Byte() { return m_At < m_Size ? m_Data[m_At++] : 0; }
    float Float()
    {
        // A braced list is evaluated left to right, so the four bytes come off the input in order;
        // as arguments of a function call their order would be open.
        uint8_t bytes[4] = {Byte(), Byte(), Byte(), Byte()};
        float value;
        std::memcpy(&value, bytes, sizeof(value));
        return value;
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;
};

// The bare class name, which the corpus tests compare with names such as "OverflowException".
std::string ClassOf(const brevix::ScriptException& raised)
{
    return raised.object()->klass->name;
}

// Called before and after a catalogue run, so a catalogue that raises halfway leaves none of these
// statics set for the next input. With the name arrays at null, a run that stops early cannot draw
// from the previous catalogue.
void ResetField()
{
    GM::Clean();
    VehicleManager::started = false;
    GM::chasisNames = GM::escapeNames = GM::wheelsNames = GM::charactersNames = nullptr;
    TournamentControl::lastTournament = nullptr;
    CupsManager::s_InfoTrack = nullptr;
    GT::Game = TypeGame::Adventure;
}

// Loads the text as an asset, has VehicleManager read it and draws two fields. The opponent count
// is set after both draws, so an exception from an earlier step leaves it at 0 and names its class
// instead.
void RunCatalogue(const uint8_t* data, size_t size, RaceFuzzReport& report)
{
    ResetField();
    auto* asset = static_cast<TextAsset*>(CreateObjectOfClass(kClassTextAsset, 0, kMemDefault, kCreateObjectDefault));
    // The view carries its length, so a zero byte in the input does not cut the text here.
    asset->SetScriptText(std::string_view(reinterpret_cast<const char*>(data), size));
    try
    {
        VehicleManager::Start(Twin<OrmelEngine::TextAsset>(asset));
        // A random field, then a cup field named after the catalogue's first characters.
        VehicleManager::CreateNewTourment();
        // The first draw ran in Adventure, as ResetField left it; the same call below runs in
        // Cups.
        GT::Game = TypeGame::Cups;
        // The cup field is the player and up to five catalogue names: ten characters give min(11,
        // 6) = 6 entries, three give 4.
        brevix::Array<brevix::String*>* names = brevix::NotNull(GM::charactersNames);
        auto* players = brevix::NewArray<brevix::String*>((uint64_t)std::min(names->Count() + 1, 6));
        (*players)[0] = brevix::Intern(u"Me");
        // Slot 0 is the player, so entry i takes name i - 1. With at most Count() + 1 entries that
        // index stays inside the names.
        for (int32_t i = 1; i < players->Count(); ++i)
            (*players)[i] = (*names)[i - 1];
        CupsManager::get_InfoTrack()->playerNames = players;
        VehicleManager::CreateNewTourment();
        report.opponents = GM::competitorsProterties->Count();
    }
    catch (const brevix::ScriptException& raised)
    {
        report.raised = ClassOf(raised);
    }
    // Reached after success and after a caught script exception alike, so assets do not pile up
    // over a long run.
    DestroyObjectHighLevel(asset);
    ResetField();
}

// Records the instance ID, not the pointer: an object may go together with its parent, and an ID
// can be looked up again where a pointer would dangle.
Ormel::GameObject* MakeObject(const std::string& name, std::vector<InstanceID>& made)
{
    Ormel::GameObject* gameObject = CreateGameObjectWithComponentsAndFlags(name.c_str(), true, 0, "Transform", nullptr);
    made.push_back(gameObject->GetInstanceID());
    return gameObject;
}

void RunCheckpoints(const uint8_t* data, size_t size, RaceFuzzReport& report)
{
    GM::Clean();
    InputReader input(data, size);
    float pointDistance = input.Float();
    // A count byte of 200 makes 32 checkpoints, and the bytes beyond those are not read.
    int count = std::min<int>(input.Byte(), kMaxCheckpoints);
    std::vector<InstanceID> made;
    Ormel::GameObject* parent = MakeObject("Checkpoints", made);
    for (int i = 0; i < count; ++i)
    {
        // The longest name, CP255, takes 6 bytes with its terminator. Names come from the input,
        // so they may repeat or leave gaps.
        char name[16];
        snprintf(name, sizeof(name), "CP%u", (unsigned)input.Byte());
        Ormel::GameObject* checkpoint = MakeObject(name, made);
        checkpoint->GetTransform()->SetParent(parent->GetTransform(), kWorldPositionStays);
        // Declarators are evaluated left to right, so x, y and z are read in that order.
        float x = input.Float(), y = input.Float(), z = input.Float();
        checkpoint->GetTransform()->SetWorldPosition(Vector3f(x, y, z));
        if (input.Byte() & 1)
            if (auto* trigger = static_cast<BoxCollider*>(CreateAndAddComponent(*checkpoint, kClassBoxCollider, nullptr)))
                trigger->SetIsTrigger(true);
    }
    Ormel::GameObject* manager = MakeObject("RaceManager", made);
    auto* ranking = Twin<OrmelEngine::GameObject>(manager)->AddComponent<RaceRanking>();
    ranking->checks = Twin<OrmelEngine::Transform>(parent->GetTransform());
    ranking->pointDistance = pointDistance;
    try
    {
        ranking->Setup();
        // Set once Setup has returned, so an exception from the sampling below leaves a report
        // with both samples and a raised class.
        report.samples = ranking->get_mainPath()->Count();
        // The route anywhere along and around the lap.
        float length = ranking->get_Length();
        // On a lap of 120 the finite positions are 0, 60, 120, -30 and 444: both ends, the middle,
        // before the start and several laps on.
        for (float at : {0.0f, length * 0.5f, length, -length * 0.25f, length * 3.7f,
                         std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
            ranking->GetRoutePosition(at);
    }
    catch (const brevix::ScriptException& raised)
    {
        report.raised = ClassOf(raised);
    }
    // Newest first, so checkpoints go before their parent. The lookup skips an object that is
    // already gone, and IsDestroying one whose destruction has begun.
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        if (Object* object = FindObjectByInstanceID(*it))
            if (!static_cast<Ormel::GameObject*>(object)->IsDestroying())
                DestroyObjectHighLevel(object);
    GM::Clean();
}

// ---- Seeds -------------------------------------------------------------------------------------

std::vector<uint8_t> TextSeed(const char* text)
{
    // The leading 0 is the selector byte: even, so RunRaceInput takes the rest as a catalogue. The
    // text's terminator is not copied.
    std::vector<uint8_t> bytes = {0};
    bytes.insert(bytes.end(), text, text + std::strlen(text));
    return bytes;
}

struct SeedCheckpoint
{
    uint8_t name;
    float x, y, z;
    bool trigger;
};

// Writes the fields in the order RunCheckpoints reads them, so a change to one needs the same
// change in the other. A checkpoint takes 14 bytes, and the four-cornered square 1 + 4 + 1 + 4 *
// 14 = 62.
std::vector<uint8_t> CheckpointSeed(float pointDistance, const std::vector<SeedCheckpoint>& checkpoints)
{
    std::vector<uint8_t> bytes = {1};
    auto put = [&bytes](float value) {
        uint8_t raw[4];
        std::memcpy(raw, &value, 4);
        bytes.insert(bytes.end(), raw, raw + 4);
    };
    put(pointDistance);
    bytes.push_back((uint8_t)checkpoints.size());
    for (const SeedCheckpoint& c : checkpoints)
    {
        bytes.push_back(c.name);
        put(c.x);
        put(c.y);
        put(c.z);
        bytes.push_back(c.trigger ? 1 : 0);
    }
    return bytes;
}
} // namespace

// An empty input has no selector byte and returns an empty report, which reads as gone through
// with nothing made.
RaceFuzzReport RunRaceInput(const uint8_t* data, size_t size)
{
    RaceFuzzReport report;
    if (size == 0)
        return report;
    if ((data[0] & 1) == 0)
        RunCatalogue(data + 1, size - 1, report);
    else
        RunCheckpoints(data + 1, size - 1, report);
    return report;
}

// The order counts as well as the names: the tests take entry 0 as the plain catalogue and entry 5
// as the square track, so new seeds belong at the end.
std::vector<std::pair<const char*, std::vector<uint8_t>>> RaceSeeds()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Sides of 30 make a lap of 120, for which the test expects 120 samples at a spacing of 1.
    const std::vector<SeedCheckpoint> square = {
        {0, 0, 0, 0, true}, {1, 0, 0, 30, true}, {2, 30, 0, 30, true}, {3, 30, 0, 0, true}};
    return {
        {"catalogue", TextSeed("CHS-001\nCHS-002\n.\nESC-001\n.\nWHL-001\n.\nA_Gameplay\nB_Gameplay\nC_Gameplay\n"
                               "D_Gameplay\nPimbrook_Gameplay\n")},
        {"catalogue_crlf", TextSeed("C\r\n.\r\nE\r\n.\r\nW\r\n.\r\nA_Gameplay\r\nB_Gameplay\r\n.\r\nC\r\nD\r\nE\r\n")},
        {"catalogue_short", TextSeed("C\n.\nE\n.\nW\n.\nA_Gameplay\nB_Gameplay\n")},
        {"catalogue_no_wheels", TextSeed("C\n.\nE\n.\n.\nA\nB\nC\nD\n")},
        {"catalogue_dots", TextSeed(".\n.\n.\n.\n.\n")},
        {"track_square", CheckpointSeed(1.0f, square)},
        {"track_wide_spacing", CheckpointSeed(8.0f, square)},
        {"track_none", CheckpointSeed(1.0f, {})},
        {"track_one", CheckpointSeed(1.0f, {{7, 3, 0, 3, true}})},
        {"track_coincident", CheckpointSeed(1.0f, {{0, 5, 0, 5, true}, {1, 5, 0, 5, true}, {2, 5, 0, 5, false}})},
        {"track_not_a_number", CheckpointSeed(1.0f, {{0, 0, 0, 0, true}, {1, nan, 0, 9, true}, {2, 9, 0, 9, true}})},
        {"track_infinite", CheckpointSeed(1.0f, {{0, 0, 0, 0, true}, {1, inf, 0, 9, true}, {2, 9, 0, 9, true}})},
        {"track_no_spacing", CheckpointSeed(0.0f, square)},
        {"track_negative_spacing", CheckpointSeed(-2.0f, square)},
        {"track_tiny_spacing", CheckpointSeed(1e-5f, square)},
        {"track_without_triggers", CheckpointSeed(1.0f, {{0, 0, 0, 0, false}, {1, 0, 0, 30, false}, {2, 30, 0, 30, false}})},
    };
}

std::string RunRaceClockInput(const uint8_t* data, size_t size)
{
    uint8_t bits[4] = {0, 0, 0, 0};
    std::memcpy(bits, data, size < 4 ? size : 4);
    // Built with shifts, so the value does not depend on the machine's byte order. The single byte
    // 0x41 gives the word 0x00000041, a tiny positive float shown as 00:00:00.
    uint32_t word = (uint32_t)bits[0] | (uint32_t)bits[1] << 8 | (uint32_t)bits[2] << 16 | (uint32_t)bits[3] << 24;
    float seconds;
    std::memcpy(&seconds, &word, sizeof(seconds));
    return brevix::ToUtf8(Game::Chronometer::GetTimeString(seconds));
}

bool IsRaceClockText(const std::string& text)
{
    // The length is tested first, which keeps the fixed indices here and below within the text.
    if (text.size() != 8 || text[2] != ':' || text[5] != ':')
        return false;
    for (size_t i : {0, 1, 3, 4, 6, 7})
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

std::vector<std::pair<const char*, std::vector<uint8_t>>> RaceClockSeeds()
{
    // Writes the float's bits low byte first, the order RunRaceClockInput puts them together in.
    auto of = [](float value) {
        uint32_t word;
        std::memcpy(&word, &value, sizeof(word));
        return std::vector<uint8_t>{(uint8_t)word, (uint8_t)(word >> 8), (uint8_t)(word >> 16), (uint8_t)(word >> 24)};
    };
    return {{"clock_lap", of(83.5f)},
            {"clock_almost_minute", of(59.999f)},
            {"clock_hundred_minutes", of(6000.0f)},
            {"clock_negative", of(-12.5f)},
            {"clock_huge", of(3.0e38f)},
            {"clock_infinite", of(std::numeric_limits<float>::infinity())},
            {"clock_not_a_number", of(std::numeric_limits<float>::quiet_NaN())},
            {"clock_short", {0x41}}};
}
