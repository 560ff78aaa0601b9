/*
 * Turns the platform's touches, accelerometer samples, gyroscope state and key or joystick input
 * into what the engine reads each frame. ProcessTouchEvents updates the live slots as events
 * arrive, and UpdateFrameTouches then copies them into a frame snapshot and advances the frame
 * counter, which decides what the touch readers report. Acceleration samples may come from another
 * thread and are guarded by InputLock, while touches, sensors and the gyroscope switch are not.
 * InputInit must run first, because it numbers the slots.
 */
#include "Runtime/iOS/iPhoneInput.h"

#include <algorithm>
#include <atomic>
#include <set>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/iOS/ScreenManager.h"
#include "Runtime/iOS/iPhoneMouseEmulation.h"
#include "platform/apple/UIKitViews.h"
#include "platform/apple/UITouch.h"
#include "platform/apple/UIKitViews.h"

namespace iphone_input_detail
{
// One followed finger. The slot's index is its finger identifier, so a slot never moves while its
// finger is down.
struct TouchSlot
{
    Touch touch;
    // Only compared, never dereferenced, so it may outlive the platform's touch object. Null marks
    // a free slot.
    const apple::UITouch* identity;
    // The value of s_InputFrame when the slot last changed; it tells a second event in one frame
    // from the first event of a new one.
    uint32_t lastUpdateFrame;
    float lastTimestamp;
    // An end or cancellation held back for a later frame because the touch also began in this one;
    // 0 when none waits.
    int32_t pendingPhase;
};

bool IsFinished(int32_t phase)
{
    return phase == kTouchEnded || phase == kTouchCanceled;
}

// Events write to s_Live at any point in a frame; readers see only s_Frame, which stays the same
// until the next UpdateFrameTouches.
TouchSlot s_Live[kMaxTouchSlots];
int s_LiveCount = 0;
TouchSlot s_Frame[kMaxTouchSlots];
int s_FrameCount = 0;
// Read without the lock by the accelerometer's thread.
std::atomic<uint32_t> s_InputFrame{1};

std::set<const apple::UIView*> s_IgnoredViews;
std::set<const apple::UIView*> s_MainViewViews;
const apple::UIView* s_MainView = nullptr;

Mutex& InputLock()
{
    // A local static is built on first use, so the lock is ready however early a caller needs it.
    static Mutex lock;
    return lock;
}
std::vector<AccelerationEvent> s_AccelerationEvents;
Vector3f s_Acceleration(0.0f, 0.0f, 0.0f);
uint32_t s_LastSampleFrame = 0;
double s_LastSampleTimestamp = 0.0;

SensorState RestingSensors()
{
    SensorState state = {};
    // The identity rotation; an all-zero quaternion would be no rotation at all.
    state.attitude[3] = 1.0f;
    return state;
}
SensorState s_Sensors = RestingSensors();

bool IsReported(const TouchSlot& slot)
{
    // The counter has already moved past the snapshot, so its touches carry the frame before. A
    // finger that ended earlier but still holds its slot has an older number and is left out.
    return slot.identity != nullptr && slot.lastUpdateFrame == s_InputFrame - 1;
}

class BridgeTouchInput : public ITouchInput
{
public:
    // The leading :: reaches the free functions; without it each method would call itself.
    int GetFrameTouchCount() const override { return ::GetFrameTouchCount(); }
    bool GetFrameTouch(int index, Touch& touch) const override { return ::GetFrameTouch(index, touch); }
    int GetActiveTouchCount() const override { return ::GetActiveTouchCount(); }
    bool IsMultiTouchEnabled() const override { return ::IsMultiTouchEnabled(); }
};
BridgeTouchInput s_TouchInput;

void ResetSensorState()
{
    s_Sensors = RestingSensors();
}
} // namespace iphone_input_detail

// Gives each slot its finger identifier, which ProcessTouchEvents relies on when it takes a free
// slot and does not set again.
void ResetTouches()
{
    using namespace iphone_input_detail;
    s_LiveCount = 0;
    s_FrameCount = 0;
    for (int i = 0; i < kMaxTouchSlots; ++i)
    {
        TouchSlot& slot = s_Live[i];
        slot = TouchSlot{};
        slot.touch.fingerId = i;
        slot.touch.phase = kTouchCanceled;
        s_Frame[i] = slot;
    }
}

void InputInit()
{
    using namespace iphone_input_detail;
    // Starting at 1 makes the zeroed frame numbers in the slots and in s_LastSampleFrame count as
    // an earlier frame.
    s_InputFrame = 1;
    ResetTouches();
    ClearAccelerationEvents();
    {
        MutexAutoLock lock(InputLock());
        s_LastSampleTimestamp = 0.0;
        s_LastSampleFrame = 0;
    }
    ResetSensorState();
    SetTouchInput(&s_TouchInput);
}

void InputShutdown()
{
    using namespace iphone_input_detail;
    ResetTouches();
    ClearAccelerationEvents();
    // Asked first, so that notifications are not ended when none are being generated.
    if (apple::IsGeneratingDeviceOrientationNotifications())
        apple::EndGeneratingDeviceOrientationNotifications();
    // Another touch input registered in the meantime stays in place.
    if (GetTouchInput() == &s_TouchInput)
        SetTouchInput(nullptr);
}

void SetInputMainView(const apple::UIView* view)
{
    iphone_input_detail::s_MainView = view;
}

void SetViewTouchProcessing(const apple::UIView* view, int mode)
{
    using namespace iphone_input_detail;
    // Leaving both sets first keeps a view in at most one. Mode 0 ignores its touches, mode 1
    // measures them in the main view, and any other mode measures them in the view itself.
    s_IgnoredViews.erase(view);
    s_MainViewViews.erase(view);
    if (mode == 0)
        s_IgnoredViews.insert(view);
    else if (mode == 1)
        s_MainViewViews.insert(view);
}

// The sets hold bare addresses, so an entry left after its view is gone would apply to a new view
// at the same address.
void ClearViewTouchProcessing(const apple::UIView* view)
{
    iphone_input_detail::s_IgnoredViews.erase(view);
    iphone_input_detail::s_MainViewViews.erase(view);
}

Vector2f ViewPointToScreen(const apple::UIView* view, double x, double y)
{
    double w = 0.0, h = 0.0;
    if (ScreenManager* screen = GetScreenManagerPtr())
    {
        w = screen->GetWidth();
        h = screen->GetHeight();
    }
    // A view without area would divide by zero; its points all land on the origin. Computed
    // in double, so that a view of the screen's own size gives its points back exactly.
    double W = view != nullptr ? view->width : 0.0;
    double H = view != nullptr ? view->height : 0.0;
    float px = W > 0.0 ? (float)(w * (x / W)) : 0.0f;
    // The view's y runs down and the screen's runs up. With a 100x200 view on a 200x400 screen,
    // the point (25, 50) becomes (50, 300).
    float py = H > 0.0 ? (float)(h * (1.0 - y / H)) : 0.0f;
    return Vector2f(px, py);
}

void ProcessTouchEvents(const std::vector<const apple::UITouch*>& changed,
                        const std::vector<const apple::UITouch*>& all)
{
    using namespace iphone_input_detail;
    const uint32_t F = s_InputFrame;

    // A finished touch keeps its slot through the frame that shows its end and is released by the
    // first call in a later one.
    for (int i = 0; i < s_LiveCount; ++i)
    {
        TouchSlot& slot = s_Live[i];
        if (slot.lastUpdateFrame < F && IsFinished(slot.touch.phase))
            slot.identity = nullptr;
    }
    // Trimmed only from the end, so the remaining fingers keep their identifiers. With slots 0 and
    // 2 held the count stays 3, and the next new finger takes slot 1.
    while (s_LiveCount > 0 && s_Live[s_LiveCount - 1].identity == nullptr)
        --s_LiveCount;

    for (const apple::UITouch* platformTouch : changed)
    {
        if (platformTouch == nullptr || s_IgnoredViews.count(platformTouch->view) != 0)
            continue;
        int phase = platformTouch->phase;
        // Phases come from outside: anything but the five is no event.
        if (phase < kTouchBegan || phase > kTouchCanceled)
            continue;

        TouchSlot* slot = nullptr;
        for (int i = 0; i < s_LiveCount && slot == nullptr; ++i)
        {
            TouchSlot& candidate = s_Live[i];
            if (candidate.identity != platformTouch)
                continue;
            // The platform may use the same touch object again within a frame. A slot that has
            // already ended, or has an end waiting, is passed over, so the new touch gets its own
            // slot and the old end is still reported.
            bool endedThisFrame = IsFinished(candidate.touch.phase) && candidate.lastUpdateFrame == F;
            if (!endedThisFrame && !IsFinished(candidate.pendingPhase))
                slot = &candidate;
        }
        if (slot == nullptr)
        {
            for (int i = 0; i < kMaxTouchSlots && slot == nullptr; ++i)
                if (s_Live[i].identity == nullptr)
                    slot = &s_Live[i];
            // Every slot is held: the finger is not followed.
            if (slot == nullptr)
                continue;
            slot->identity = platformTouch;
            s_LiveCount = std::max(s_LiveCount, slot->touch.fingerId + 1);
        }

        Touch& touch = slot->touch;
        // The first event of a frame starts the deltas from zero; later ones in that frame add to
        // them.
        const bool updatedThisFrame = slot->lastUpdateFrame >= F;
        if (phase == kTouchBegan)
        {
            slot->lastTimestamp = (float)platformTouch->timestamp;
            touch.positionDelta = Vector2f(0.0f, 0.0f);
            touch.timeDelta = 0.0f;
            touch.tapCount = 0;
            touch.phase = kTouchBegan;
            slot->pendingPhase = 0;
        }
        else if (!updatedThisFrame)
        {
            touch.positionDelta = Vector2f(0.0f, 0.0f);
            touch.timeDelta = 0.0f;
            touch.tapCount = 0;
            touch.phase = phase;
            slot->pendingPhase = 0;
        }
        else if (IsFinished(phase))
        {
            // A touch that began in this frame shows its beginning first.
            if (touch.phase == kTouchBegan)
                slot->pendingPhase = phase;
            else
                touch.phase = phase;
        }
        else if (phase == kTouchMoved && touch.phase == kTouchStationary)
            touch.phase = kTouchMoved;

        // Touches on views registered with mode 1 share the main view's coordinates, so fingers on
        // different views can be compared.
        const apple::UIView* reference =
            s_MainViewViews.count(platformTouch->view) != 0 ? s_MainView : platformTouch->view;
        double lx, ly, px, py;
        platformTouch->LocationInView(reference, lx, ly);
        platformTouch->PreviousLocationInView(reference, px, py);
        touch.position = ViewPointToScreen(reference, (float)lx, (float)ly);
        touch.rawPosition = Vector2f((float)lx, (float)ly);
        Vector2f previous = ViewPointToScreen(reference, (float)px, (float)py);
        // Sums the moves within a frame: steps of 3 and 4 pixels are reported as 7.
        touch.positionDelta = Vector2f(touch.positionDelta.x + touch.position.x - previous.x,
                                       touch.positionDelta.y + touch.position.y - previous.y);

        touch.tapCount = platformTouch->tapCount;
        float elapsed = (float)(platformTouch->timestamp - (double)slot->lastTimestamp);
        // The stored time is a float and may round to slightly above the event's double, so a
        // negative difference is cut to 0. Stationary frames leave the stored time alone: a move
        // at 10.05 s after one at 10.00 s reports about 0.05, however many frames lie between.
        touch.timeDelta += std::max(0.0f, elapsed);
        slot->lastUpdateFrame = F;
        touch.timeDelta = std::max(0.0f, touch.timeDelta);
        slot->lastTimestamp = std::max(0.0f, (float)platformTouch->timestamp);
    }

    // A followed finger that the platform no longer lists will get no end event, so it is
    // cancelled here rather than staying down. Touches that have ended, or have an end waiting,
    // are not checked.
    for (int i = 0; i < s_LiveCount; ++i)
    {
        TouchSlot& slot = s_Live[i];
        if (slot.identity == nullptr || IsFinished(slot.touch.phase) || IsFinished(slot.pendingPhase))
            continue;
        if (std::find(all.begin(), all.end(), slot.identity) != all.end())
            continue;
        slot.touch.phase = kTouchCanceled;
        ReportLogMessage("Stale touch detected!", 0, "", 345, kLogModeError, 0, 0);
    }
}

void UpdateFrameTouches()
{
    using namespace iphone_input_detail;
    const uint32_t F = s_InputFrame;
    if (s_LiveCount == 0)
        s_FrameCount = 0;
    else
    {
        // Delivers ends held back from an earlier frame. A tap that begins and ends in frame 5
        // shows kTouchBegan in frame 5 and its end in frame 6. This must precede the stationary
        // pass, which would mark the slot as updated each frame and keep the end waiting.
        for (int i = 0; i < s_LiveCount; ++i)
        {
            TouchSlot& slot = s_Live[i];
            if (slot.lastUpdateFrame < F && slot.identity != nullptr && !IsFinished(slot.touch.phase) &&
                IsFinished(slot.pendingPhase))
            {
                slot.touch.phase = slot.pendingPhase;
                slot.pendingPhase = 0;
                slot.touch.positionDelta = Vector2f(0.0f, 0.0f);
                slot.lastUpdateFrame = F;
            }
        }
        // Fingers with no event this frame are still down, so they are stamped as updated too;
        // otherwise IsReported would drop them.
        for (int i = 0; i < s_LiveCount; ++i)
        {
            TouchSlot& slot = s_Live[i];
            if (slot.lastUpdateFrame < F && slot.identity != nullptr && !IsFinished(slot.touch.phase))
            {
                slot.touch.phase = kTouchStationary;
                slot.touch.positionDelta = Vector2f(0.0f, 0.0f);
                slot.lastUpdateFrame = F;
            }
        }
        s_FrameCount = s_LiveCount;
        std::copy(s_Live, s_Live + s_LiveCount, s_Frame);
    }
    // Makes the snapshot visible, since IsReported looks for the frame before the counter. The
    // mouse emulation therefore runs after it.
    ++s_InputFrame;
    UpdateMouseEmulation();
}

uint32_t GetInputFrameCounter()
{
    return iphone_input_detail::s_InputFrame;
}

int GetFrameTouchCount()
{
    using namespace iphone_input_detail;
    int count = 0;
    for (int i = 0; i < s_FrameCount; ++i)
        count += IsReported(s_Frame[i]) ? 1 : 0;
    return count;
}

bool GetFrameTouch(int index, Touch& touch)
{
    using namespace iphone_input_detail;
    if (index < 0)
        return false;
    for (int i = 0; i < s_FrameCount; ++i)
    {
        if (!IsReported(s_Frame[i]))
            continue;
        // Counts only reported touches, so the index is not the finger identifier: with slots 0
        // and 2 reported, index 1 gives finger 2. On failure the output is left as it was.
        if (index-- == 0)
        {
            touch = s_Frame[i].touch;
            return true;
        }
    }
    return false;
}

// Unlike GetFrameTouchCount, leaves out fingers that have just ended: one held and one lifted this
// frame count as 1 here and 2 there.
int GetActiveTouchCount()
{
    using namespace iphone_input_detail;
    int count = 0;
    for (int i = 0; i < s_FrameCount; ++i)
        count += s_Frame[i].identity != nullptr && !IsFinished(s_Frame[i].touch.phase) ? 1 : 0;
    return count;
}

bool IsMultiTouchEnabled()
{
    const apple::UIView* view = iphone_input_detail::s_MainView;
    return view != nullptr && view->multipleTouchEnabled;
}

int GetLiveTouchCount()
{
    // The highest slot in use plus one, so free slots in between are counted.
    return iphone_input_detail::s_LiveCount;
}

void ClearAccelerationEvents()
{
    using namespace iphone_input_detail;
    MutexAutoLock lock(InputLock());
    // The last sample's time is kept, so the next interval is still measured from it.
    s_AccelerationEvents.clear();
    s_Acceleration = Vector3f(0.0f, 0.0f, 0.0f);
}

void AddAccelerationSample(float x, float y, float z, double timestamp)
{
    using namespace iphone_input_detail;
    MutexAutoLock lock(InputLock());
    // The frame counter moves on the main thread; a sample that reads it a frame late only
    // joins the frame before.
    uint32_t frame = s_InputFrame.load(std::memory_order_relaxed);
    // The first sample of a new frame drops the older batch, so readers keep the previous samples
    // until one arrives. The lock is already held and is taken again inside the call, so the Mutex
    // must let its owner re-enter.
    if (s_LastSampleFrame != frame)
        ClearAccelerationEvents();
    // The first sample after InputInit has no predecessor and reports 0. Later ones measure across
    // frames too: 10.00 s and then 10.02 s gives about 0.02.
    float timeDelta = s_LastSampleTimestamp > 0.0 ? (float)(timestamp - s_LastSampleTimestamp) : 0.0f;
    s_AccelerationEvents.push_back(AccelerationEvent{x, y, z, timeDelta});
    s_Acceleration = Vector3f(x, y, z);
    s_LastSampleTimestamp = timestamp;
    s_LastSampleFrame = frame;
}

std::vector<AccelerationEvent> GetAccelerationEvents()
{
    using namespace iphone_input_detail;
    MutexAutoLock lock(InputLock());
    // Returns a copy made under the lock, so the caller can walk it while new samples arrive.
    return s_AccelerationEvents;
}

Vector3f GetAcceleration()
{
    using namespace iphone_input_detail;
    MutexAutoLock lock(InputLock());
    return s_Acceleration;
}

int GetAccelerationEventCount()
{
    using namespace iphone_input_detail;
    MutexAutoLock lock(InputLock());
    return (int)s_AccelerationEvents.size();
}

bool GetAccelerationEvent(int index, AccelerationEvent& event)
{
    using namespace iphone_input_detail;
    MutexAutoLock lock(InputLock());
    if (index < 0 || (size_t)index >= s_AccelerationEvents.size())
        return false;
    event = s_AccelerationEvents[(size_t)index];
    return true;
}

namespace
{
GyroSwitch s_GyroSwitch;
} // namespace

void RequestGyroEnabled(bool enabled)
{
    s_GyroSwitch.enabled = enabled;
    // Counts requests, even one that repeats the current value, so a reader can notice a new one
    // by comparing serials.
    ++s_GyroSwitch.serial;
}

void RequestGyroUpdateInterval(float seconds)
{
    // A negative or non-finite interval is no interval the manager can keep.
    s_GyroSwitch.updateInterval = seconds >= 0.0f && seconds < 3.0e38f ? seconds : 0.0f;
    ++s_GyroSwitch.serial;
}

// Leaves the serial alone, so a reported state is not taken for a new request.
void ReportGyroState(bool enabled, float updateInterval)
{
    s_GyroSwitch.enabled = enabled;
    s_GyroSwitch.updateInterval = updateInterval;
}

GyroSwitch GetGyroSwitch()
{
    return s_GyroSwitch;
}

void SetSensorRawRotationRate(float x, float y, float z)
{
    iphone_input_detail::s_Sensors.rawRotationRate = Vector3f(x, y, z);
}

void SetSensorGravity(float x, float y, float z)
{
    iphone_input_detail::s_Sensors.gravity = Vector3f(x, y, z);
}

void SetSensorRotationRate(float x, float y, float z)
{
    iphone_input_detail::s_Sensors.rotationRate = Vector3f(x, y, z);
}

void SetSensorUserAcceleration(float x, float y, float z)
{
    iphone_input_detail::s_Sensors.userAcceleration = Vector3f(x, y, z);
}

void SetSensorAttitude(float x, float y, float z, float w)
{
    float* a = iphone_input_detail::s_Sensors.attitude;
    a[0] = x;
    a[1] = y;
    a[2] = z;
    a[3] = w;
}

// Returns the live state, not a copy: later SetSensor calls show through the reference.
const SensorState& GetSensorState()
{
    return iphone_input_detail::s_Sensors;
}

void SetJoystickAxisInput(int joystick, int axis, float value)
{
    // Without an input manager the value is dropped, not kept for later.
    if (InputManager* input = GetInputManagerPtr())
        input->SetJoystickPosition(joystick, axis, value);
}

void SetKeyInput(int keyCode, bool pressed)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetKeyState(keyCode, pressed);
}
