/*
 * Runs the input as a small program: each op byte, taken modulo 4, sends a batch of touches to the
 * bridge (0 or 1), closes a frame and checks it (2), or switches the touch-driven mouse on or off
 * (3). PrepareTouchBatchEngine must come first, since RunTouchBatchInput uses the shared s_Harness
 * without a check. Each run resets the input state, makes new touch objects and leaves the loop at
 * the first broken bound. The seeds are programs in the same byte layout, so their writer and the
 * batch loop must change together.
 */
#include "tests/fuzz/TouchBatchHarness.h"

#include <cmath>
#include <memory>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/iOS/ScreenManager.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "Runtime/iOS/iPhoneInput.h"
#include "Runtime/iOS/iPhoneMouseEmulation.h"
#include "platform/apple/UIKitViews.h"
#include "platform/apple/UITouch.h"

namespace touch_batch_harness_detail
{
// Larger than kMaxTouchSlots, so a batch can hold more fingers than there are slots.
const int kFingerPool = 200;

// Reads the input byte by byte; past the end every read is 0.
struct Reader
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool AtEnd() const { return at >= size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    int16_t Short()
    {
        // The low byte is read in its own statement, which fixes the order: 0x40 then 0x01 gives
        // 0x0140, or 320.
        uint16_t low = Byte();
        return (int16_t)(low | (uint16_t)(Byte() << 8));
    }
};

// Made once and kept for the rest of the process, so the view addresses handed to the input code
// stay valid between runs.
struct Harness
{
    InputManager* input = nullptr;
    apple::UIView mainView;
    apple::UIView ignoredView;
    apple::UIView measuredView;
    apple::UIView otherView;
    apple::UIView emptyView;
};
Harness* s_Harness = nullptr;

bool CheckFrame(TouchBatchFuzzReport& report)
{
    int count = GetFrameTouchCount();
    int active = GetActiveTouchCount();
    int live = GetLiveTouchCount();
    if (count < 0 || count > kMaxTouchSlots || active < 0 || active > kMaxTouchSlots || live < 0 ||
        live > kMaxTouchSlots)
        return false;
    report.mostTouchesReported = std::max(report.mostTouchesReported, count);
    Touch touch;
    for (int i = 0; i < count; ++i)
    {
        if (!GetFrameTouch(i, touch))
            return false;
        if (touch.phase < kTouchBegan || touch.phase > kTouchCanceled || touch.fingerId < 0 ||
            touch.fingerId >= kMaxTouchSlots)
            return false;
        // The reported timeDelta must not be negative, even though the timestamps in the batches
        // can go back.
        if (!std::isfinite(touch.position.x) || !std::isfinite(touch.position.y) ||
            !std::isfinite(touch.positionDelta.x) || !std::isfinite(touch.timeDelta) || touch.timeDelta < 0.0f)
            return false;
    }
    if (GetFrameTouch(count, touch) || GetFrameTouch(-1, touch))
        return false;
    InputEvent event;
    while (GetInputEventQueue().Pop(event))
        if (event.GetType() > kMouseDrag || event.button < 0 || event.button > 1)
            return false;
    return true;
}
} // namespace touch_batch_harness_detail

void PrepareTouchBatchEngine(bool engineAlreadySetUp)
{
    using namespace touch_batch_harness_detail;
    if (s_Harness != nullptr)
        return;
    if (!engineAlreadySetUp)
    {
        EngineProcessSetup();
        RegisterAllClasses();
        RunClassRegistrations();
        RunClassInitHooks();
        // Stale touches report on every run.
        SetConsoleOutputHook([](int, const char*, va_list) { return 0; });
    }
    s_Harness = new Harness();
    s_Harness->input = new InputManager(kMemBaseObject);
    SetManagerInContext(kInputManagerSlot, s_Harness->input);
    CreateScreenManager();
    static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetShellSize(640, 1136);
    s_Harness->mainView.width = 320;
    s_Harness->mainView.height = 568;
    s_Harness->ignoredView.width = 320;
    s_Harness->ignoredView.height = 48;
    s_Harness->measuredView.width = 320;
    s_Harness->measuredView.height = 50;
    s_Harness->otherView.width = 100;
    s_Harness->otherView.height = 30;
    SetInputMainView(&s_Harness->mainView);
    SetViewTouchProcessing(&s_Harness->ignoredView, 0);
    SetViewTouchProcessing(&s_Harness->measuredView, 1);
}

TouchBatchFuzzReport RunTouchBatchInput(const uint8_t* data, size_t size)
{
    using namespace touch_batch_harness_detail;
    TouchBatchFuzzReport report;
    InputInit();
    ResetMouseEmulation();
    GetInputEventQueue().Clear();
    s_Harness->input->ResetInputState();
    // An earlier input may have switched this off with op 3.
    s_Harness->input->SetSimulateMouseWithTouches(true);

    // The view numbers in the seeds are indices into this list; 4 is a view that is given no size
    // here and 5 is no view at all.
    apple::UIView* views[] = {&s_Harness->mainView, &s_Harness->ignoredView, &s_Harness->measuredView,
                              &s_Harness->otherView, &s_Harness->emptyView, nullptr};
    // The platform's touch objects: their addresses are the fingers' identities.
    std::unique_ptr<apple::UITouch[]> fingers(new apple::UITouch[kFingerPool]);
    Reader in{data, size};
    double clock = 0.0;
    // Bounded work: the input's length bounds the batches, each batch 200 fingers at most.
    while (!in.AtEnd() && !report.fault)
    {
        uint8_t op = in.Byte();
        switch (op % 4)
        {
        case 0:
        case 1:
        {
            // From 0 to 200 touches. A program cut short inside a batch still runs: the missing
            // bytes read as 0, so the remaining entries all name finger 0.
            int count = in.Byte() % (kFingerPool + 1);
            uint8_t allMode = in.Byte() % 3;
            std::vector<const apple::UITouch*> changed;
            for (int i = 0; i < count; ++i)
            {
                apple::UITouch& touch = fingers[in.Byte() % kFingerPool];
                touch.previousX = touch.x;
                touch.previousY = touch.y;
                // Gives 0 to 6, or -1 to 5 when op has the bit of value 4, so values on both sides
                // of the phases from began to cancelled occur.
                touch.phase = (int)(in.Byte() % 7) - (op & 4 ? 1 : 0);
                // Positions come in eighths: 320 is 40.0, and the range runs from -4096 to
                // 4095.875.
                touch.x = in.Short() / 8.0;
                touch.y = in.Short() / 8.0;
                touch.view = views[in.Byte() % 6];
                touch.tapCount = in.Byte() % 4;
                // A step from -0.5 to +2.05; a byte of 50 leaves the clock still. One clock serves
                // all fingers.
                clock += in.Byte() / 100.0 - 0.5; // time may go back
                touch.timestamp = clock;
                changed.push_back(&touch);
            }
            // Mode 0 leaves this set empty, 1 lists just the changed fingers, and 2 searches the
            // whole pool, so fingers held since earlier batches are listed too. In mode 2 a phase
            // of -1, 5 or 6 counts as still down.
            std::vector<const apple::UITouch*> all;
            if (allMode == 1)
                all = changed;
            else if (allMode == 2)
                for (int i = 0; i < kFingerPool; ++i)
                    if (fingers[i].phase != apple::UITouchPhaseEnded && fingers[i].phase != apple::UITouchPhaseCancelled)
                        all.push_back(&fingers[i]);
            ProcessTouchEvents(changed, all);
            ++report.batches;
            if (GetLiveTouchCount() < 0 || GetLiveTouchCount() > kMaxTouchSlots)
                report.fault = true;
            break;
        }
        case 2:
            s_Harness->input->InputEndFrame();
            UpdateFrameTouches();
            ++report.frames;
            if (!CheckFrame(report))
                report.fault = true;
            break;
        case 3:
            // Op 3 switches it off and op 11 on: both are 3 modulo 4, but only 11 has the bit of
            // value 8.
            s_Harness->input->SetSimulateMouseWithTouches((op & 8) != 0);
            break;
        }
    }
    // One more frame is closed so that touches sent after the last op 2 are checked too. It is not
    // counted in report.frames.
    s_Harness->input->InputEndFrame();
    UpdateFrameTouches();
    if (!CheckFrame(report))
        report.fault = true;
    // The touch objects are freed on return, so the bridge is shut down while they still exist.
    InputShutdown();
    GetInputEventQueue().Clear();
    return report;
}

std::vector<std::pair<const char*, std::vector<uint8_t>>> TouchBatchSeeds()
{
    // Writes the nine bytes of one touch in the order the batch loop reads them; x and y are in
    // eighths.
    auto finger = [](std::vector<uint8_t>& out, int index, int phase, int x, int y, int view) {
        out.push_back((uint8_t)index);
        out.push_back((uint8_t)phase);
        out.push_back((uint8_t)(x & 0xff));
        out.push_back((uint8_t)((x >> 8) & 0xff));
        out.push_back((uint8_t)(y & 0xff));
        out.push_back((uint8_t)((y >> 8) & 0xff));
        out.push_back((uint8_t)view);
        out.push_back(1);  // tap count
        out.push_back(60); // time step
    };
    std::vector<std::pair<const char*, std::vector<uint8_t>>> seeds;

    // Two hundred fingers down in one batch, held over a frame, then all lifted.
    std::vector<uint8_t> crowd = {0, 200, 2};
    // After the division by 8, finger i lies at x = i and y = 12.5.
    for (int i = 0; i < 200; ++i)
        finger(crowd, i, 0, i * 8, 100, 0);
    crowd.push_back(2);
    crowd.push_back(2);
    crowd.insert(crowd.end(), {0, 200, 0});
    for (int i = 0; i < 200; ++i)
        finger(crowd, i, 3, i * 8, 100, 0);
    crowd.push_back(2);
    seeds.emplace_back("two_hundred_fingers", crowd);

    // Ends and moves before any beginning, then a beginning and its end in one frame.
    std::vector<uint8_t> early = {0, 3, 1};
    finger(early, 5, 3, 10, 10, 0);
    finger(early, 6, 1, 10, 10, 0);
    finger(early, 7, 4, 10, 10, 3);
    early.insert(early.end(), {2, 0, 2, 1});
    finger(early, 5, 0, 10, 10, 0);
    finger(early, 5, 3, 20, 20, 0);
    early.insert(early.end(), {2, 2});
    seeds.emplace_back("ends_before_begins", early);

    // Held fingers that the next batches no longer list: empty all-touches sets.
    std::vector<uint8_t> stale = {0, 2, 1};
    finger(stale, 1, 0, 50, 50, 2);
    finger(stale, 2, 0, 60, 60, 1);
    stale.insert(stale.end(), {2, 0, 1, 0});
    finger(stale, 9, 1, 70, 70, 0);
    // Closes a frame, sends a batch of no touches with an empty set, closes again, switches the
    // mouse on with op 11 and closes once more.
    stale.insert(stale.end(), {2, 0, 0, 0, 2, 11, 2});
    seeds.emplace_back("empty_all_touches", stale);

    // Unknown phases, views without area or none, the mouse's keys off, time going back.
    std::vector<uint8_t> odd = {3, 0, 4, 2};
    finger(odd, 3, 5, -32768, 32767, 4);
    finger(odd, 4, 6, 5, 5, 5);
    finger(odd, 3, 0, 1, 1, 3);
    finger(odd, 3, 2, 1, 1, 3);
    // Op 7 is 3 modulo 4 without the bit of value 8, so the mouse stays off for the frames that
    // follow.
    odd.insert(odd.end(), {2, 7, 2, 2});
    seeds.emplace_back("odd_values", odd);
    return seeds;
}
