/*
 * Runs a recorded race again, or drives one by itself, by feeding the HUD's actions into the game
 * and digesting the karts' motion. Start seeds the generator and asks for the circuit; BeforeFrame
 * then performs the actions due, and AfterFrame waits for the circuit, counts frames and watches
 * for the finish. Meanwhile FixedStep keeps rescheduling itself to sample the karts. A negative
 * m_Frame means that the circuit is not running yet. The performed actions and the result gather
 * in m_Run, which Finish compares with the recording and may write out; success and failure both
 * end in Stop.
 */
#include "Classes/RaceReplay.h"

#include <cinttypes>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "Classes/InputDevices.h"
#include "Runtime/Brevix/ScriptingStackTrace.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/LevelFiles.h"
#include "Runtime/Player/Screenshot.h"
#include "Runtime/ScriptBindings/Random.h"
#include "Runtime/Scene/CallDelayed.h"
#include "Runtime/iOS/ScreenManager.h"
#include "game/GameScripts.h"
#include "game/demo/RaceBoot.h"
#include "game/race/AITarget.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "game/race/LoadCircuit.h"
#include "game/race/RaceRanking.h"
#include "game/race/TurboButton.h"
#include "game/race/VehicleManager.h"
#include "game/race/WheelRound.h"
#include "platform/script_runtime/Exception.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace
{
constexpr uint64_t kDigestBasis = 0xcbf29ce484222325ULL;
constexpr uint64_t kDigestPrime = 0x100000001b3ULL;
// Mouse button 0.
constexpr int kPrimaryPointerKey = 323;

// 64-bit FNV-1a: xor the byte in, then multiply. The outcome depends on the order of the bytes, so
// the same values added in another order give another digest.
void AddToDigest(uint64_t& digest, const void* bytes, size_t count)
{
    const auto* byte = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < count; ++i)
    {
        digest ^= byte[i];
        digest *= kDigestPrime;
    }
}

// Digests the value's bytes in memory, so the type's width counts, and 0.0 and -0.0 differ
// although they compare equal. Changing the type of an argument changes the digest.
template <class T>
void AddValue(uint64_t& digest, T value)
{
    AddToDigest(digest, &value, sizeof(value));
}

// Script code the replay calls, as the HUD's own calls would be: an exception is logged and the
// frame goes on.
template <class F>
void Guarded(F call)
{
    // Only script exceptions are caught. A call that raises may leave the variables it was to fill
    // untouched, so callers give them usable values beforehand.
    try
    {
        call();
    }
    catch (const brevix::ScriptException& raised)
    {
        LogScriptException(raised.object(), 0, "");
    }
}

template <class T>
brevix::Array<OrmelEngine::Object*>* FindAll()
{
    return OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<T>());
}

// The power-up button: pressed and released, which fires what the player's kart holds once it
// may be fired.
void PressPowerUpButton()
{
    Game::Car* player = brevix::NotNull(Game::GM::mainCar);
    if (!player->get_HavePowerUp())
        return;
    Game::Raise(Game::GM::pressButtonPowerUp);
    Game::Raise(Game::GM::releaseButtonPowerUp);
    player->UsePowerUp();
}

// The turbo button: a tap on the circuit's turbo button, which spends a charge and fires the
// turbo while the button takes taps; a blocked button, like a circuit without one, takes none.
void PressTurboButton()
{
    brevix::Array<OrmelEngine::Object*>* found = FindAll<Game::TurboButton>();
    if (found->Count() == 0)
        return;
    auto* turbo = static_cast<Game::TurboButton*>((*found)[0]);
    if (turbo->button == nullptr || turbo->button->Count() == 0)
        return;
    Game::BasicButton* button = brevix::NotNull((*turbo->button)[0]);
    // Raising onClick goes straight to its handlers, so the block has to be respected here.
    if (!button->block)
        Game::Raise(button->onClick);
}

// The circuit's steering wheel, when its HUD has one.
Game::WheelRound* FindSteeringWheel()
{
    brevix::Array<OrmelEngine::Object*>* found = FindAll<Game::WheelRound>();
    return found->Count() > 0 ? static_cast<Game::WheelRound*>((*found)[0]) : nullptr;
}

// The shell's input devices, which the wheel's touches go through; an in-process source of its
// own when the shell has none (headless).
InputDeviceSource* WheelTouchSource()
{
    if (InputDeviceSource* source = ShellGetInputSource())
        return source;
    ScreenManager* screen = GetScreenManagerPtr();
    // The shell takes ownership of the new source, and later calls find it through the first
    // branch. Without a screen manager its height is 0.
    ShellSetInputSource(std::make_unique<InputDeviceSource>(screen != nullptr ? (float)screen->GetHeight() : 0.0f));
    return ShellGetInputSource();
}

// For the log only; recordings carry times through FloatText, which keeps them exact.
std::string TimeText(float time)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.3f", time);
    return text;
}
} // namespace

// Finds the line's sample nearest to the player's kart and aims at one kAutopilotLookAhead samples
// further on. The heading is flat: world x goes into x and world z into y, as the wheel expects.
// On false the heading is left as it was.
bool RaceReplay::HeadingAlongRacingLine(OrmelEngine::Vector3& heading)
{
    brevix::Array<OrmelEngine::Vector3>* line = Game::GM::get_mainPath();
    if (Game::GM::mainCar == nullptr || line == nullptr || line->Count() == 0)
        return false;
    OrmelEngine::Vector3 at = Game::GM::mainCar->get_transform()->get_position();
    int32_t nearest = 0;
    // A negative value means that no sample has been measured yet. Squared distances are enough
    // for comparing, and height is left out.
    float best = -1.0f;
    for (int32_t i = 0; i < line->Count(); ++i)
    {
        OrmelEngine::Vector3 d = (*line)[i] - at;
        float distance = d.x * d.x + d.z * d.z;
        if (best < 0.0f || distance < best)
        {
            best = distance;
            nearest = i;
        }
    }
    // The line is a loop, so the index wraps: with 100 samples, the nearest at 98 and a look-ahead
    // of, say, 5, the aim is sample 3.
    OrmelEngine::Vector3 ahead = (*line)[(nearest + RaceReplay::kAutopilotLookAhead) % line->Count()] - at;
    float length = std::sqrt(ahead.x * ahead.x + ahead.z * ahead.z);
    // With the kart almost on the target there is no direction to normalise.
    if (length < 1e-3f)
        return false;
    heading = OrmelEngine::Vector3{ahead.x / length, ahead.z / length, 0.0f};
    return true;
}

RaceReplay::RaceReplay(RaceRecording recording, std::string recordPath, std::string tracePath)
    : m_Recording(std::move(recording)), m_RecordPath(std::move(recordPath)), m_TracePath(std::move(tracePath)),
      m_Digest(kDigestBasis)
{
    // Read from the member, because the parameter has already been moved from. m_Run starts with
    // these three values; actions and result are added as the race runs.
    m_Run.seed = m_Recording.seed;
    m_Run.level = m_Recording.level;
    m_Run.endFrame = m_Recording.endFrame;
}

RaceReplay::~RaceReplay()
{
    // Open here only if Stop never ran, as Stop clears the pointer after closing.
    if (m_Trace != nullptr)
        std::fclose(m_Trace);
}

void RaceReplay::Start()
{
    // Seeded before the circuit is requested, so that whatever its loading draws already follows
    // the recorded seed.
    GetScriptingRand().SetSeed(m_Recording.seed);
    // The race bundle's first scene opens the circuit of the recording, which the bundle must
    // have.
    BuildSettings* build = GetBuildSettingsPtr();
    if (build == nullptr || build->FindLevelIndexByName(m_Recording.level) < 0)
    {
        Fail("Race replay: the recording is of " + m_Recording.level + ", which this bundle does not have");
        return;
    }
    Demo::RaceBoot::requestedLevel = brevix::NewStringUtf8(m_Recording.level);
    // CheckCanFinish turns seconds into frames with this, counting each frame as one fixed step.
    if (TimeManager* time = GetTimeManagerPtr())
        m_FrameSeconds = time->GetFixedDeltaTime();
    if (!m_TracePath.empty())
    {
        // Opened before the race, so that a bad path is reported at once and not after a whole
        // run.
        m_Trace = std::fopen(m_TracePath.c_str(), "wb");
        if (m_Trace == nullptr)
            Fail("Race replay: the trace '" + m_TracePath + "' cannot be written");
    }
}

void RaceReplay::BeforeFrame()
{
    if (m_Done || m_Frame < 0)
        return;
    if (m_Autopilot)
    {
        Drive();
        return;
    }
    // Performs everything due up to this frame, in recorded order. With "0 touch", "0 pointer
    // down" and "12 wheel ...", frame 0 takes the first two and the index then rests on the third
    // until frame 12.
    while (m_NextAction < m_Recording.actions.size() && m_Recording.actions[m_NextAction].frame <= m_Frame)
        Perform(m_Recording.actions[m_NextAction++]);
}

// Chooses actions by the frame number and the kart's state. Each one goes through Perform and so
// lands in m_Run, which is how an autopilot race can be written out as a recording.
void RaceReplay::Drive()
{
    auto perform = [this](RaceAction::Kind kind) {
        RaceAction action;
        action.kind = kind;
        Perform(action);
    };
    // The touch has to precede the headings, because TouchWheel ignores a heading while the wheel
    // is not held.
    if (m_Frame == 0)
    {
        perform(RaceAction::kTouch);
        perform(RaceAction::kPointerDown);
    }
    if (m_Frame == kAutopilotSkip)
        perform(RaceAction::kSkip);
    // With captures the HUD's countdown starts the race, so that the start shows no count.
    if (m_Frame == kAutopilotGo && m_CaptureStem.empty())
        perform(RaceAction::kGo);
    if (m_Frame < kAutopilotGo)
        return;
    // The return above keeps the difference from being negative. It is 0 on the go frame, so the
    // first heading is sent there and the next ones every kAutopilotSteerFrames frames.
    if ((m_Frame - kAutopilotGo) % kAutopilotSteerFrames == 0)
    {
        OrmelEngine::Vector3 heading{};
        // Stays false if the script code raises, and the wheel then keeps its last heading.
        bool steer = false;
        Guarded([&] { steer = HeadingAlongRacingLine(heading); });
        if (steer)
        {
            RaceAction wheel;
            wheel.kind = RaceAction::kWheel;
            wheel.x = heading.x;
            wheel.y = heading.y;
            Perform(wheel);
        }
    }
    if (m_Frame == kAutopilotGo + kAutopilotTurbo && m_CaptureStem.empty())
        perform(RaceAction::kTurbo);
    // Asked on every frame from the go frame on, so the button is pressed for as long as the kart
    // holds something.
    bool holding = false;
    Guarded([&] { holding = Game::GM::mainCar != nullptr && Game::GM::mainCar->get_HavePowerUp(); });
    if (holding)
        perform(RaceAction::kPowerUp);
    Guarded([this] { Capture(); });
}

// Takes three pictures, in the order start, mid and finish, and moves the field on between them so
// that the whole race need not be driven. m_CapturesTaken counts them, and Finish uses it to name
// the first one missing.
void RaceReplay::Capture()
{
    using Game::GM;
    if (m_CaptureStem.empty() || m_CapturesTaken == 3)
        return;
    // The HUD's countdown starts the race: the start is taken once its steps are gone.
    if (m_RaceStartFrame < 0)
    {
        if (GM::startTime > 0.0f)
            m_RaceStartFrame = m_Frame;
        return;
    }
    // If started were 300 and kCaptureMidFrames 60, the start is taken at 300, the field moved at
    // 301, the mid taken at 361 and the field moved again at 362. Each move waits a frame after
    // the picture before it.
    const int32_t started = m_RaceStartFrame + kCaptureStartFrames;
    const int32_t midPlaced = started + 1, midTaken = midPlaced + kCaptureMidFrames;
    if (m_Frame == started)
    {
        RequestScreenshot(m_CaptureStem + "_start.png", 1);
        m_CapturesTaken = 1;
    }
    else if (m_Frame == midPlaced)
    {
        // Without a racing line the 0 only avoids reading its count; PlaceField then returns false
        // by itself.
        if (!PlaceField(GM::get_mainPath() != nullptr ? GM::get_mainPath()->Count() / 2 : 0, 1))
            Fail("Race replay: the field cannot be moved on: the circuit has no racing line");
    }
    else if (m_Frame == midTaken)
    {
        RequestScreenshot(m_CaptureStem + "_mid.png", 1);
        m_CapturesTaken = 2;
    }
    else if (m_Frame == midTaken + 1)
    {
        const int32_t samples = GM::get_mainPath()->Count();
        // Puts the player's kart on its last lap, short of the line, so that it drives across by
        // itself: with 400 samples and a run of 20 it stands at sample 379. A lap count below 1 is
        // taken as 1.
        if (!PlaceField(samples - 1 - (int32_t)kCaptureFinishRun, std::max(GM::laps, 1)))
            Fail("Race replay: the field cannot be moved on: the circuit has no racing line");
        m_FinishPlaced = true;
    }
    else if (m_FinishPlaced && GM::mainCar != nullptr)
    {
        // The line is the start checkpoint, which the lap is counted at.
        brevix::Array<OrmelEngine::Object*>* found = FindAll<Game::RaceRanking>();
        if (found->Count() == 0)
            return;
        auto* ranking = static_cast<Game::RaceRanking*>((*found)[0]);
        OrmelEngine::Vector3 line = (*brevix::NotNull(ranking->get_Waypoints()))[0]->get_position();
        OrmelEngine::Vector3 at = GM::mainCar->get_transform()->get_position();
        // Flat distance, compared squared with the squared reach; tested on every later frame
        // until the kart is near enough.
        const float dx = line.x - at.x, dz = line.z - at.z;
        if (dx * dx + dz * dz <= kCaptureFinishReach * kCaptureFinishReach)
        {
            RequestScreenshot(m_CaptureStem + "_finish.png", 1);
            m_CapturesTaken = 3;
        }
    }
}

// Puts the player's kart at the given sample of the racing line and the others ahead of it,
// alternating left and right. Pose, velocity, checkpoint, lap, path index and AI target are set
// together, so that the race's own bookkeeping agrees with the new places. The tests that return
// false come before any kart is moved.
bool RaceReplay::PlaceField(int32_t player, int32_t lap)
{
    using Game::GM;
    using OrmelEngine::Vector3;
    brevix::Array<Vector3>* path = GM::get_mainPath();
    brevix::Array<OrmelEngine::Object*>* found = FindAll<Game::RaceRanking>();
    if (path == nullptr || path->Count() < 8 || GM::positions == nullptr || found->Count() == 0)
        return false;
    auto* ranking = static_cast<Game::RaceRanking*>((*found)[0]);
    brevix::Array<Game::Node*>* nodes = ranking->nodes;
    brevix::Array<float>* distances = ranking->distances;
    if (nodes == nullptr || distances == nullptr || nodes->Count() == 0)
        return false;
    const int32_t samples = path->Count();
    const float spacing = ranking->pointDistance > 0.0f ? ranking->pointDistance : 1.0f;
    // The gap as a number of samples: 6 units at a spacing of 2 would be 3. At least 1, since a
    // gap of 0 would stack the field on one sample.
    const int32_t gap = std::max(1, (int32_t)std::lround(kCaptureFieldGap / spacing));
    // The others in their running order ahead of the player's kart, which the race camera
    // follows, so that it sees them all.
    std::vector<Game::Car*> field;
    for (Game::Car* car : *GM::positions)
        if (car != GM::mainCar)
            field.push_back(car);
    if (GM::mainCar != nullptr)
        field.push_back(GM::mainCar);
    const int32_t last = (int32_t)field.size() - 1;
    int32_t rank = 0;
    for (Game::Car* car : field)
    {
        // Rank 0 stands furthest ahead and the last rank, the player's, on the given sample: four
        // karts with a gap of 3 and player 50 get 59, 56, 53 and 50. The second remainder brings
        // negative samples back into range, so -3 of 100 becomes 97.
        const int32_t sample = ((player + (last - rank) * gap) % samples + samples) % samples;
        const Vector3 on = (*path)[sample];
        Vector3 ahead = (*path)[(sample + 2) % samples] - on;
        const float length = ahead.get_magnitude();
        ahead = length > 1e-4f ? ahead / length : Vector3{0.0f, 0.0f, 1.0f};
        // The direction turned a quarter in the ground plane: facing (0, 0, 1) gives the right
        // side (1, 0, 0). An almost vertical direction has no such side, so a fixed one stands in.
        const float across = std::sqrt(ahead.x * ahead.x + ahead.z * ahead.z);
        const Vector3 right =
            across > 1e-4f ? Vector3{ahead.z / across, 0.0f, -ahead.x / across} : Vector3{1.0f, 0.0f, 0.0f};
        // The racing line runs 1.1 above the road, the karts' centres 0.7.
        const Vector3 place = on + right * (rank % 2 == 0 ? -kCaptureFieldAcross : kCaptureFieldAcross) +
                              Vector3{0.0f, -0.4f, 0.0f};
        OrmelEngine::Transform* kart = car->get_transform();
        // At racing speed, as the race would have them there.
        const float speed = std::max(car->body != nullptr ? car->body->get_velocity().get_magnitude() : 0.0f,
                                     kCaptureFieldSpeed * car->cVel);
        kart->set_position(place);
        kart->set_rotation(OrmelEngine::Quaternion::LookRotation(ahead));
        if (car->body != nullptr)
            car->body->set_velocity(ahead * speed);
        // The checkpoint behind the place is the last one the kart passed.
        const float along = (float)sample * spacing + 1.0f;
        // Walks up the rising checkpoint distances to the last one not beyond the kart. Sample 30
        // at a spacing of 2 gives along = 61, and with distances 0, 40 and 90 that is checkpoint
        // 1.
        int32_t behind = 0;
        while (behind + 1 < nodes->Count() && (*distances)[behind + 1] <= along)
            ++behind;
        car->set_currentNode((*nodes)[behind]);
        if (car->get_lap() != lap)
            car->set_lap(lap);
        car->set_pathIndex(sample);
        car->trappedTime = 0.0f;
        if (car->get_aiTarget() != nullptr)
            car->get_aiTarget()->FindClosest(place + ahead);
        // Turns the player's wheel to the new direction as well; otherwise the kart would go on
        // steering by the heading of its old place.
        if (car == GM::mainCar)
            Game::Raise(GM::SetWheelRotation, Vector3{ahead.x, ahead.z, 0.0f});
        ++rank;
    }
    return true;
}

// Notes the action in m_Run before carrying it out, so one whose script code raises is still
// recorded.
void RaceReplay::Perform(const RaceAction& action)
{
    RaceAction done = action;
    // Stamped with the frame it is really performed on; the autopilot's actions arrive with the
    // default frame 0.
    done.frame = m_Frame < 0 ? 0 : m_Frame;
    m_Run.actions.push_back(done);
    using Game::GM;
    switch (action.kind)
    {
    case RaceAction::kTouch:
    case RaceAction::kRelease:
    case RaceAction::kWheel:
        // The wheel's events are raised directly only when TouchWheel declines; doing both would
        // steer twice.
        if (!TouchWheel(action))
            Guarded([&] {
                if (action.kind == RaceAction::kWheel)
                    Game::Raise(GM::SetWheelRotation, OrmelEngine::Vector3{action.x, action.y, action.z});
                else
                    Game::Raise(GM::TouchWheel, action.kind == RaceAction::kTouch);
            });
        break;
    case RaceAction::kPointerDown:
    case RaceAction::kPointerUp:
        if (InputManager* input = GetInputManagerPtr())
            input->SetKeyState(kPrimaryPointerKey, action.kind == RaceAction::kPointerDown);
        break;
    case RaceAction::kSkip:
        Guarded([] { Game::Raise(GM::PressSkip); });
        break;
    case RaceAction::kGo:
        Guarded([] {
            // Set before Start is raised, so that its handlers already find the race clock
            // running.
            GM::startTime = OrmelEngine::Time::get_time();
            Game::Raise(GM::Start);
        });
        break;
    case RaceAction::kPowerUp:
        Guarded(PressPowerUpButton);
        break;
    case RaceAction::kTurbo:
        Guarded(PressTurboButton);
        break;
    }
}

// Turns wheel actions into touches of one finger on the HUD's wheel. False means that no wheel has
// been seen so far, and Perform then raises the events itself.
bool RaceReplay::TouchWheel(const RaceAction& action)
{
    Game::WheelRound* wheel = nullptr;
    Guarded([&] { wheel = FindSteeringWheel(); });
    // A circuit whose wheel was seen is steered by touch throughout, also while the wheel is
    // hidden (paused), where it was last seen.
    if (wheel != nullptr)
    {
        m_SteersByTouch = true;
        m_WheelCentre = Vector2f(wheel->screenPos.x, wheel->screenPos.y);
        m_WheelReach = kWheelTouchReach * wheel->maxDist;
    }
    if (!m_SteersByTouch)
        return false;
    InputDeviceSource* source = WheelTouchSource();
    switch (action.kind)
    {
    case RaceAction::kTouch:
        // m_WheelHeld keeps the touches paired: a second touch begins nothing new, and a release
        // without a touch ends nothing.
        if (!m_WheelHeld)
            source->TouchBegan(kWheelFinger, m_WheelCentre);
        m_WheelHeld = true;
        break;
    case RaceAction::kRelease:
        if (m_WheelHeld)
            source->TouchEnded(kWheelFinger, m_WheelCentre);
        m_WheelHeld = false;
        break;
    default:
    {
        // The heading as the finger's place on the disc, a share of its radius from the centre.
        float length = std::sqrt(action.x * action.x + action.y * action.y);
        // Written as a negated comparison so that NaN is caught too. A zero heading has no
        // direction and moves nothing.
        if (!m_WheelHeld || !(length > 1e-6f) || !std::isfinite(length))
            break;
        // Only the heading's direction counts. With the centre at (200, 150) and a reach of 80,
        // (0.6, 0.8) puts the finger at (248, 214), and so does (3, 4).
        const float reach = m_WheelReach / length;
        source->TouchMoved(kWheelFinger,
                           Vector2f(m_WheelCentre.x + action.x * reach, m_WheelCentre.y + action.y * reach));
        break;
    }
    }
    // True even when the action was ignored, so that Perform does not raise the event instead.
    return true;
}

// Before the circuit runs, this waits for it and checks it; afterwards it ends the race or moves
// on to the next frame. Because m_Frame becomes 0 here, the actions of frame 0 are performed by
// the following BeforeFrame.
void RaceReplay::AfterFrame()
{
    if (m_Done)
        return;
    using Game::GM;
    if (m_Frame < 0)
    {
        // The circuit scene has run its first frame once the race state has its karts.
        if (GM::cars == nullptr || GM::mainCar == nullptr)
        {
            // A bundle whose first scene opens no race (the game's, which opens its intro) is
            // taken to the circuit through the loading scene, as the hub's race buttons take it.
            if (++m_LoadingFrames == 1 &&
                brevix::ToUtf8(Game::LoadCircuit::levelName) != m_Recording.level)
                Game::LoadCircuit::Show(brevix::NewStringUtf8(m_Recording.level), brevix::Intern(u""));
            if (m_LoadingFrames > kMaxLoadingFrames)
                Fail("Race replay: the circuit scene " + m_Recording.level + " did not come within " +
                     std::to_string(kMaxLoadingFrames) + " frames");
            return;
        }
        std::string loaded = GetLoadedLevelName();
        // Karts alone do not prove the right circuit, since the bundle's first scene may have
        // opened another race.
        if (loaded != m_Recording.level)
        {
            Fail("Race replay: the recording is of " + m_Recording.level + ", the race runs in " + loaded);
            return;
        }
        // Both report their own failure through Fail. The trace object has to be found before
        // ScheduleFixedStep, which hangs the call on it.
        if (!FindTraceObject() || !CheckCanFinish())
            return;
        m_Frame = 0;
        ScheduleFixedStep();
        return;
    }

    // Tested before the end frame, so a race finished exactly on that frame still counts.
    if (GM::mainCar != nullptr && GM::mainCar->finishedRace)
    {
        Finish();
        return;
    }
    if (m_Frame >= m_Recording.endFrame)
    {
        Fail("Race replay: the race did not finish by frame " + std::to_string(m_Recording.endFrame));
        return;
    }
    ++m_Frame;
    if (m_Frame % kProgressFrames == 0)
        LogProgress();
}

// Refuses a recording that would only idle until its end frame, before any of it is played. For
// the autopilot it sets the end frame instead.
bool RaceReplay::CheckCanFinish()
{
    using Game::GM;
    // The longest race the circuit allows: its laps at the slowest average speed that still
    // counts as racing, from the countdown's end.
    int32_t go = m_Autopilot ? kAutopilotGo : RaceRecordingGoFrame(m_Recording);
    // For example, 3 laps of 1000 units at 5 units a second take 600 seconds, or 30000 frames of
    // 0.02 seconds; with "go" on frame 40 the longest race ends at frame 30040.
    double seconds = (double)std::max(GM::laps, 1) * (double)std::max(GM::pathDistance, 0.0f) / kSlowestAverageSpeed;
    double frames = std::ceil(seconds / m_FrameSeconds);
    // A missing "go", -1, counts as frame 0. Capping at kMaxFrame while still in double keeps the
    // cast within range.
    m_LongestRaceFrame = (int32_t)std::min<double>(RaceRecording::kMaxFrame, std::max(go, 0) + frames);
    if (m_Autopilot)
    {
        // The autopilot drives until the finish or the longest race.
        m_Recording.endFrame = m_LongestRaceFrame;
        return true;
    }
    int32_t last = RaceRecordingLastActionFrame(m_Recording);
    int32_t end = m_Recording.endFrame;
    // Both must hold. A long tail without actions is fine within the longest race, and so is a
    // late end frame when actions go on until shortly before it.
    if (end - last > kMostFramesAfterLastAction && end > m_LongestRaceFrame)
    {
        Fail("Race replay: the recording cannot finish: it ends at frame " + std::to_string(end) + ", " +
             std::to_string(end - last) + " frames after its last action (frame " + std::to_string(last) +
             ") and past the longest race of " + std::to_string(GM::laps) + " lap(s) here (frame " +
             std::to_string(m_LongestRaceFrame) + ")");
        return false;
    }
    return true;
}

void RaceReplay::LogProgress()
{
    using Game::GM;
    std::string line = "Race replay: frame " + std::to_string(m_Frame) + " of " + std::to_string(m_Recording.endFrame);
    // If the script code raises, the line is still logged with the frame alone. GetPosition counts
    // from 0, hence the + 1.
    Guarded([&] {
        if (GM::mainCar != nullptr)
            line += ", lap " + std::to_string(GM::mainCar->get_lap()) + " of " + std::to_string(GM::laps) +
                    ", place " + std::to_string(GM::GetPosition(GM::mainCar) + 1);
    });
    LogString(line.c_str());
}

bool RaceReplay::FindTraceObject()
{
    // The race state's scene object carries the fixed-step call; the call goes with the scene.
    brevix::Array<OrmelEngine::Object*>* found = FindAll<Game::GM>();
    if (found->Count() == 0)
    {
        Fail("Race replay: the circuit scene has no race state");
        return false;
    }
    // Stop reads an id other than 0 as the sign that a fixed-step call may be waiting.
    m_TraceObject = static_cast<Game::GM*>((*found)[0])->get_gameObject()->GetInstanceID();
    return true;
}

void RaceReplay::ScheduleFixedStep()
{
    // Once per fixed step: a call scheduled in the fixed pass runs in the next one.
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CallDelayed(FixedStep, m_TraceObject, this, nullptr, DelayedCallManager::kRunFixedFrameRate, 0.0f, 0.0f);
}

// userData is the replay itself, so it must outlive any call still scheduled; Stop cancels the
// waiting one. Once m_Done is set, the chain ends here without rescheduling.
void RaceReplay::FixedStep(Object*, void* userData)
{
    auto* replay = static_cast<RaceReplay*>(userData);
    if (replay->m_Done)
        return;
    replay->SampleFixedStep();
    replay->ScheduleFixedStep();
}

// Adds one fixed step to the digest: the step number, then each kart in the order of GM::cars.
// That order, the fields and their types all shape the digest, so changing any of them makes
// stored recordings mismatch. Steps without a kart list are not counted.
void RaceReplay::SampleFixedStep()
{
    using Game::GM;
    if (GM::cars == nullptr)
        return;
    AddValue(m_Digest, m_Steps);
    int32_t slot = 0;
    for (Game::Car* car : *GM::cars)
    {
        // If the script code raises, the values not yet read are digested as these defaults, so
        // the step still adds the same number of bytes.
        OrmelEngine::Vector3 position{}, velocity{};
        int32_t lap = 0, place = -1;
        Guarded([&] {
            position = car->get_transform()->get_position();
            if (car->body != nullptr)
                velocity = car->body->get_velocity();
            lap = car->get_lap();
            place = GM::GetPosition(car);
        });
        for (float value : {position.x, position.y, position.z, velocity.x, velocity.y, velocity.z})
            AddValue(m_Digest, value);
        AddValue(m_Digest, lap);
        AddValue(m_Digest, place);
        // %a prints the floats in hexadecimal without rounding, so two traces can be compared line
        // by line to find the first step that differs.
        if (m_Trace != nullptr)
            std::fprintf(m_Trace, "%" PRId64 " %d %a %a %a %a %a %a %d %d\n", m_Steps, slot, position.x, position.y,
                         position.z, velocity.x, velocity.y, velocity.z, lap, place);
        ++slot;
    }
    ++m_Steps;
}

void RaceReplay::Finish()
{
    using Game::GM;
    // Until now the end frame was only the autopilot's limit; the recording it leaves ends shortly
    // after the real finish.
    if (m_Autopilot)
        m_Run.endFrame = m_Frame + kAutopilotEndMargin;
    m_Run.hasResult = true;
    m_Run.traceDigest = m_Digest;
    m_Run.steps = m_Steps;
    char digest[17];
    std::snprintf(digest, sizeof(digest), "%016" PRIx64, m_Digest);
    LogString(("Race finished at frame " + std::to_string(m_Frame) + " after " + std::to_string(m_Steps) +
               " fixed steps; trace " + digest)
                  .c_str());
    // Listed in the order of GM::cars, not by place. The comparison below is of text, so this
    // order has to match the recording's.
    for (Game::Car* car : *GM::cars)
    {
        RaceFinish finish;
        Guarded([&] {
            finish.kart = brevix::ToUtf8(car->get_gameObject()->get_name());
            finish.place = car->properties != nullptr ? car->properties->lastRacePos : -1;
            finish.time = car->properties != nullptr ? car->properties->time : 0.0f;
        });
        LogString((finish.kart + ": place " + std::to_string(finish.place + 1) + ", time " + TimeText(finish.time) + " s")
                      .c_str());
        m_Run.finish.push_back(finish);
    }

    // Problems from here on only set the status, so that all of them are logged before the single
    // Stop.
    int status = 0;
    static const char* const kCaptureNames[] = {"start", "mid", "finish"};
    // The count is also the index of the first picture missing: with one taken, the message names
    // "mid".
    if (!m_CaptureStem.empty() && m_CapturesTaken < 3)
    {
        ErrorString((std::string("Race replay: the player's kart finished before the ") +
                     kCaptureNames[m_CapturesTaken] + " capture was taken")
                        .c_str());
        status = 1;
    }
    if (m_Recording.hasResult)
    {
        std::string expected = WriteRaceRecording(m_Recording);
        std::string actual = WriteRaceRecording(m_Run);
        // Keeps the text from the result line to the end, finish lines and end line included; the
        // + 1 steps over the line feed that was searched for. Seed, level and actions are not
        // compared.
        auto resultOf = [](const std::string& text) { return text.substr(text.find("\nresult ") + 1); };
        if (resultOf(expected) != resultOf(actual))
        {
            ErrorString(("Race replay: the result differs from the recording's.\nExpected:\n" + resultOf(expected) +
                         "Got:\n" + resultOf(actual))
                            .c_str());
            status = 1;
        }
        else
            LogString("Race replay: the result matches the recording's");
    }
    else
        LogString("Race replay: no stored result: nothing compared");
    // Written even when the result differs, so the new run is there to be examined.
    if (!m_RecordPath.empty())
    {
        std::string error;
        if (!WriteRaceRecordingFile(m_RecordPath, m_Run, error))
        {
            ErrorString(error.c_str());
            status = 1;
        }
    }
    Stop(status);
}

// Comes back to its caller, which has to leave the frame by itself. m_Run is not written on this
// path.
void RaceReplay::Fail(const std::string& message)
{
    ErrorString(message.c_str());
    Stop(1);
}

void RaceReplay::Stop(int status)
{
    // Quitting is only requested below, so frames may still follow; this flag makes BeforeFrame,
    // AfterFrame and FixedStep do nothing in them.
    m_Done = true;
    m_ExitStatus = status;
    if (m_Trace != nullptr)
    {
        // Closing flushes the trace, and clearing the pointer keeps the destructor from closing it
        // again.
        std::fclose(m_Trace);
        m_Trace = nullptr;
    }
    // The waiting call holds a pointer to this replay, so it is withdrawn before the replay can go
    // away.
    if (m_TraceObject != 0)
        if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
            calls->CancelCallDelayed(m_TraceObject, FixedStep, nullptr, nullptr);
    if (InputManager* input = GetInputManagerPtr())
        input->RequestQuit();
}
