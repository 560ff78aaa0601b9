/*
 * Follows fingers through numbered input frames and boils their events down to one touch state per
 * frame. ProcessTouch merges events into a slot stamped with the open frame's number;
 * UpdateFrameTouches then settles the slots without news, copies those stamped with that number to
 * m_Frame and raises the number. Readers of m_Frame and its counts thus see a finished frame while
 * new events arrive, whereas HeldCount and HeldAverage look at the slots directly. Without
 * FreeFinishedSlots between frames, ended touches keep their slots and new fingers find no room.
 */
#include "Classes/TouchTable.h"

#include <algorithm>

namespace
{
bool IsFinished(int32_t phase)
{
    return phase == kTouchEnded || phase == kTouchCanceled;
}
} // namespace

TouchTable::TouchTable(float screenHeight) : m_ScreenHeight(screenHeight)
{
    for (int i = 0; i < kSlotCount; ++i)
    {
        Slot& slot = m_Slots[i];
        slot = Slot{};
        slot.touch = Touch{};
        // Set only here and kept when the slot is reused; ProcessTouch derives m_LiveCount from
        // it.
        slot.touch.fingerId = i;
        slot.touch.phase = kTouchCanceled;
        m_Frame[i] = Touch{};
    }
}

bool TouchTable::IsHeld(const Slot& slot) const
{
    // A touch whose end is still waiting no longer counts as held, so the same finger coming down
    // again takes another slot.
    return slot.inUse && !IsFinished(slot.touch.phase) && slot.pendingPhase == 0;
}

TouchTable::Slot* TouchTable::FindHeld(int64_t identity)
{
    for (int i = 0; i < m_LiveCount; ++i)
        if (m_Slots[i].identity == identity && IsHeld(m_Slots[i]))
            return &m_Slots[i];
    return nullptr;
}

void TouchTable::FreeFinishedSlots()
{
    for (int i = 0; i < m_LiveCount; ++i)
    {
        Slot& slot = m_Slots[i];
        // The frame test keeps a touch that ended in the open frame until UpdateFrameTouches has
        // published it.
        if (slot.inUse && slot.lastUpdateFrame < m_InputFrame && IsFinished(slot.touch.phase))
        {
            slot.inUse = false;
            slot.identity = 0;
        }
    }
    // Slots never move, since their index is the finger's id: with 0 and 2 in use and 1 free, the
    // count stays 3.
    while (m_LiveCount > 0 && !m_Slots[m_LiveCount - 1].inUse)
        --m_LiveCount;
}

bool TouchTable::ProcessTouch(int64_t identity, TouchPhase phase, const Vector2f& position, double timestamp)
{
    if (phase < kTouchBegan || phase > kTouchCanceled)
        return false;
    Slot* slot = FindHeld(identity);
    if (slot == nullptr)
    {
        if (phase != kTouchBegan)
            return false;
        for (int i = 0; i < kSlotCount && slot == nullptr; ++i)
            if (!m_Slots[i].inUse)
                slot = &m_Slots[i];
        if (slot == nullptr)
            return false;
        slot->inUse = true;
        slot->identity = identity;
        // Frames count from 1, so 0 makes this event the first of its frame.
        slot->lastUpdateFrame = 0;
        slot->pendingPhase = 0;
        m_LiveCount = std::max(m_LiveCount, slot->touch.fingerId + 1);
    }

    Touch& touch = slot->touch;
    Vector2f previous = touch.position;
    bool firstEventOfFrame = slot->lastUpdateFrame < m_InputFrame;
    if (phase == kTouchBegan)
    {
        slot->lastTimestamp = timestamp;
        touch.positionDelta = Vector2f(0.0f, 0.0f);
        touch.timeDelta = 0.0f;
        touch.tapCount = 0;
        touch.phase = kTouchBegan;
        slot->pendingPhase = 0;
        // Keeps the position of the slot's former touch out of the delta below.
        previous = position;
    }
    else if (firstEventOfFrame)
    {
        // The sums restart with each frame and later events add to them: from x 10, moves to 14
        // and then 11 give 4 - 3 = 1.
        touch.positionDelta = Vector2f(0.0f, 0.0f);
        touch.timeDelta = 0.0f;
        touch.tapCount = 0;
        touch.phase = phase;
        slot->pendingPhase = 0;
    }
    else if (IsFinished(phase))
    {
        // A touch that began in this frame shows its beginning first; the end follows in
        // the next frame.
        if (touch.phase == kTouchBegan)
            slot->pendingPhase = phase;
        else
            touch.phase = phase;
    }
    else if (phase == kTouchMoved && touch.phase == kTouchStationary)
        touch.phase = kTouchMoved;

    touch.position = position;
    touch.rawPosition = Vector2f(position.x, m_ScreenHeight - position.y);
    touch.positionDelta =
        Vector2f(touch.positionDelta.x + position.x - previous.x, touch.positionDelta.y + position.y - previous.y);
    // The fingers of this platform tap once.
    touch.tapCount = 1;
    float elapsed = (float)(timestamp - slot->lastTimestamp);
    // A timestamp earlier than the last one adds no time.
    touch.timeDelta = std::max(0.0f, touch.timeDelta + std::max(0.0f, elapsed));
    slot->lastUpdateFrame = m_InputFrame;
    slot->lastTimestamp = std::max(0.0, timestamp);
    return true;
}

void TouchTable::UpdateFrameTouches()
{
    const uint64_t frame = m_InputFrame;
    m_FrameCount = 0;
    m_FrameActiveCount = 0;
    // A waiting end comes first; then a held finger without news stands still.
    for (int i = 0; i < m_LiveCount; ++i)
    {
        Slot& slot = m_Slots[i];
        // A touch already published as finished keeps its old stamp, so the copying loop passes it
        // over.
        if (!slot.inUse || slot.lastUpdateFrame >= frame || IsFinished(slot.touch.phase))
            continue;
        if (slot.pendingPhase != 0)
        {
            // Began and ended in frame 5: published as began in 5, turned to ended here in 6, free
            // to go from 7 on.
            slot.touch.phase = slot.pendingPhase;
            slot.pendingPhase = 0;
        }
        else
            slot.touch.phase = kTouchStationary;
        slot.touch.positionDelta = Vector2f(0.0f, 0.0f);
        slot.lastUpdateFrame = frame;
    }
    for (int i = 0; i < m_LiveCount; ++i)
    {
        const Slot& slot = m_Slots[i];
        if (!slot.inUse || slot.lastUpdateFrame != frame)
            continue;
        m_Frame[m_FrameCount++] = slot.touch;
        // Judged by the published phase, so a touch with a waiting end still counts as active.
        if (!IsFinished(slot.touch.phase))
            ++m_FrameActiveCount;
    }
    ++m_InputFrame;
}

int TouchTable::HeldCount() const
{
    int count = 0;
    for (int i = 0; i < m_LiveCount; ++i)
        count += IsHeld(m_Slots[i]) ? 1 : 0;
    return count;
}

bool TouchTable::HeldAverage(Vector2f& average) const
{
    float x = 0.0f, y = 0.0f;
    int count = 0;
    for (int i = 0; i < m_LiveCount; ++i)
        if (IsHeld(m_Slots[i]))
        {
            x += m_Slots[i].touch.position.x;
            y += m_Slots[i].touch.position.y;
            ++count;
        }
    if (count == 0)
        return false;
    average = Vector2f(x / count, y / count);
    return true;
}

bool TouchTable::GetFrameTouch(int index, Touch& touch) const
{
    if (index < 0 || index >= m_FrameCount)
        return false;
    touch = m_Frame[index];
    return true;
}
