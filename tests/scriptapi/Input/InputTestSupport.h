#pragma once
// The input tests run on the bridge tests' process. Each test that reads input has its own
// input manager in the manager context, and a stand-in for the shell's touch table that the
// test fills (one of its touches may refuse to be read, as a shell that lost it would).
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchInput.h"
#include "platform/script_runtime/Runtime.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

namespace inputtest
{
using coretest::RaisedBy;

class ScopedInputManager
{
public:
    ScopedInputManager()
    {
        m_Manager =
            static_cast<InputManager*>(CreateObjectOfClass(kClassInputManager, 0, kMemManager, kCreateObjectDefault));
        m_Manager->Reset();
        SetManagerInContext(kInputManagerSlot, m_Manager);
    }
    ~ScopedInputManager()
    {
        SetManagerInContext(kInputManagerSlot, nullptr);
        DeleteObject(m_Manager);
    }
    ScopedInputManager(const ScopedInputManager&) = delete;
    ScopedInputManager& operator=(const ScopedInputManager&) = delete;

    InputManager* operator->() { return m_Manager; }

private:
    InputManager* m_Manager;
};

class FakeTouchInput : public ITouchInput
{
public:
    FakeTouchInput() { SetTouchInput(this); }
    ~FakeTouchInput() { SetTouchInput(nullptr); }
    FakeTouchInput(const FakeTouchInput&) = delete;
    FakeTouchInput& operator=(const FakeTouchInput&) = delete;

    int GetFrameTouchCount() const override { return (int)touches.size(); }
    bool GetFrameTouch(int index, Touch& touch) const override
    {
        if (index < 0 || index >= (int)touches.size() || index == unreadable)
            return false;
        touch = touches[index];
        return true;
    }
    int GetActiveTouchCount() const override { return (int)touches.size(); }
    bool IsMultiTouchEnabled() const override { return multiTouch; }

    std::vector<Touch> touches;
    int unreadable = -1;
    bool multiTouch = true;
};

inline Touch MakeTouch(int fingerId, float x, float y, TouchPhase phase)
{
    Touch touch = {};
    touch.fingerId = fingerId;
    touch.position = Vector2f(x, y);
    touch.rawPosition = Vector2f(x, 1000.0f - y);
    touch.positionDelta = Vector2f(1.0f, -2.0f);
    touch.timeDelta = 0.016f;
    touch.tapCount = 1;
    touch.phase = phase;
    return touch;
}

inline brevix::String* Text(const char* utf8)
{
    return brevix::NewStringUtf8(utf8);
}

inline std::string Utf8(brevix::String* text)
{
    return text != nullptr ? brevix::ToUtf8(text) : "(null)";
}
} // namespace inputtest
