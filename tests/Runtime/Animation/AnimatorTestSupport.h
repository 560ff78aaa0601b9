#pragma once
// What the animator tests share with their main: the calls that lights (standing in for
// scripts) received, a hook run on "OnAnimatorMove", and a capture of logged errors.

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Log/LogMessage.h"

namespace animatortest
{
// "OnAnimatorMove", "OnAnimatorIK <layer>" and "TransformChanged <game object>" in the order
// they came; hooks run after the first two are recorded.
std::vector<std::string>& Calls();
std::function<void()>& OnMove();
std::function<void()>& OnIK();

// The first line of each error logged while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        Current() = this;
        SetLogListener(&Listener);
    }
    ~LogCapture()
    {
        SetLogListener(nullptr);
        Current() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& Lines() const { return m_Lines; }
    void Clear() { m_Lines.clear(); }

private:
    static LogCapture*& Current()
    {
        static LogCapture* current = nullptr;
        return current;
    }
    static void Listener(const char* text, int, const char*, int, uint32_t mode, int, int)
    {
        if (Current() != nullptr && (mode & kLogModeError) != 0)
        {
            const std::string line = text;
            Current()->m_Lines.push_back(line.substr(0, line.find('\n')));
        }
    }
    std::vector<std::string> m_Lines;
};
} // namespace animatortest
