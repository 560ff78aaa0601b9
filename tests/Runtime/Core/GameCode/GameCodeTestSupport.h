#pragma once
// A time manager in its manager-context slot, on a real-time clock the test moves by hand.

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameCode/TimeManager.h"

class ManualClockTimeManager
{
public:
    ManualClockTimeManager()
    {
        s_Now = 100.0;
        TimeManager::SetRealtimeClock(+[] { return s_Now; });
        m_Manager = static_cast<TimeManager*>(CreateObjectOfClass(kClassTimeManager, 0, kMemManager, kCreateObjectDefault));
        SetManagerInContext(kTimeManagerSlot, m_Manager);
    }
    ~ManualClockTimeManager()
    {
        DeleteObject(m_Manager);
        SetManagerInContext(kTimeManagerSlot, nullptr);
        TimeManager::SetRealtimeClock(nullptr);
    }
    ManualClockTimeManager(const ManualClockTimeManager&) = delete;
    ManualClockTimeManager& operator=(const ManualClockTimeManager&) = delete;

    TimeManager* operator->() { return m_Manager; }
    TimeManager& operator*() { return *m_Manager; }
    void Advance(double seconds) { s_Now += seconds; }

private:
    static inline double s_Now = 0.0;
    TimeManager* m_Manager;
};
