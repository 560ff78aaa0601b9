#pragma once
// A GUI participant without script runtime: its DoGUI does what a script behaviour's does
// around OnGUI (the clip stack and GUI state begun and ended), with the body a test gives, and
// records each call as "name:layout:event type".

#include <functional>
#include <string>
#include <vector>

#include "Runtime/IMGUI/IMGUIManager.h"

namespace imguitest
{
inline std::vector<std::string>& GUICalls()
{
    static std::vector<std::string> calls;
    return calls;
}

class FakeGUIBehaviour final : public IMGUIBehaviour
{
public:
    typedef std::function<void(GUIState&, InputEvent&)> Body;

    explicit FakeGUIBehaviour(std::string name, bool usesLayout = true) : m_Name(std::move(name)), m_UsesLayout(usesLayout)
    {
    }
    ~FakeGUIBehaviour()
    {
        if (IMGUIManager* manager = GetIMGUIManagerPtr())
            manager->RemoveBehaviour(*this);
    }

    bool DoGUI(int32_t layout, int32_t) override
    {
        GUIState& state = GetGUIState();
        InputEvent& event = *state.GetCurrentEvent();
        GUICalls().push_back(m_Name + ":" + std::to_string(layout) + ":" + std::to_string((int)event.GetType()));
        state.clip.BeginOnGUI(event);
        state.BeginOnGUI(m_IDs);
        if (body)
            body(state, event);
        state.EndOnGUI();
        state.clip.EndOnGUI(event);
        return state.GetCurrentEvent()->GetType() == kUsed;
    }
    bool GetUsesGUILayout() const override { return m_UsesLayout; }
    ObjectGUIState& GetObjectGUIState() override { return m_IDs; }

    Body body;

private:
    std::string m_Name;
    bool m_UsesLayout;
    ObjectGUIState m_IDs;
};
} // namespace imguitest
