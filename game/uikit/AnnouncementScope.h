#pragma once
// A control announcing a change names itself in its class's static `current` for the duration
// of the announcement. The scope puts the slot back on every way out, a throwing handler's too
// (the exception goes on): a slot left set would make every later announcement of the class
// skip itself for the rest of the run.

namespace Game
{
template <class T>
class AnnouncementScope
{
public:
    AnnouncementScope(T*& slot, T* announcer) : m_Slot(slot), m_Previous(slot) { m_Slot = announcer; }
    ~AnnouncementScope() { m_Slot = m_Previous; }
    AnnouncementScope(const AnnouncementScope&) = delete;
    AnnouncementScope& operator=(const AnnouncementScope&) = delete;

private:
    T*& m_Slot;
    T* m_Previous;
};
} // namespace Game
