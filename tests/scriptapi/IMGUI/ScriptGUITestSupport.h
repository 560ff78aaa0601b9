#pragma once
// A script-side GUI frame for tests: the master event current, fixed glyph fonts, a drawing
// access that records what styles draw and answers a skin of the test's as the built-in one,
// the textured quads of Graphics.DrawTexture recorded, and one behaviour's identifier list, so
// that the same controls get the same identifiers event after event. What styles and textured
// quads are asked to draw is recorded, not drawn. Each Pass runs one
// OnGUI-like call of an event between the GUI state's begin and end and the script frame's.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyleGraphics.h"
#include "Runtime/IMGUI/TextLayout.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "platform/apple/Keyboard.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Graphics/Graphics.h"
#include "scriptapi/IMGUI/Event.h"
#include "scriptapi/IMGUI/GUI.h"
#include "scriptapi/IMGUI/GUISkin.h"
#include "scriptapi/IMGUI/GUIUtility.h"
#include "support/FixedGlyphFonts.h"

namespace scriptguitest
{
namespace oe = OrmelEngine;

inline brevix::String* S(const char* text)
{
    return brevix::NewStringUtf8(text);
}

inline std::string U(brevix::String* text)
{
    return text != nullptr ? brevix::ToUtf8(text) : std::string("<null>");
}

template <class T>
T* Made()
{
    T* object = brevix::New<T>();
    object->ctor();
    return object;
}

inline std::vector<oe::InternalDrawTextureArguments>& DrawnQuads()
{
    static std::vector<oe::InternalDrawTextureArguments> quads;
    return quads;
}

inline void RecordDrawTexture(oe::InternalDrawTextureArguments& arguments)
{
    DrawnQuads().push_back(arguments);
}

// What styles were asked to draw, recorded at their drawing calls for every test of the frame.
struct StyleDraw
{
    oe::Rect position;
    std::string text;
    int32_t controlID;
    bool isHover, isActive, on;
};

inline std::vector<StyleDraw>& StyleDraws()
{
    static std::vector<StyleDraw> draws;
    return draws;
}

inline void RecordDraw2(void*, oe::Rect& position, oe::GUIContent* content, int32_t controlID, bool on)
{
    StyleDraws().push_back(StyleDraw{position, U(content->m_Text), controlID, false, false, on});
}

inline void RecordDraw(oe::GUIContent* content, oe::Internal_DrawArguments& arguments)
{
    StyleDraws().push_back(StyleDraw{arguments.position, U(content->m_Text), 0, arguments.isHover != 0,
                                     arguments.isActive != 0, arguments.on != 0});
}

// The screen's size as the tests set it.
inline int32_t& TestScreenWidth()
{
    static int32_t width = 1000;
    return width;
}
inline int32_t& TestScreenHeight()
{
    static int32_t height = 800;
    return height;
}
inline int32_t ReadTestScreenWidth() { return TestScreenWidth(); }
inline int32_t ReadTestScreenHeight() { return TestScreenHeight(); }

class SkinStyleGraphics final : public GUIStyleGraphics
{
public:
    SkinStyleGraphics() : m_Previous(SetGUIStyleGraphics(this)) {}
    ~SkinStyleGraphics() override { SetGUIStyleGraphics(m_Previous); }
    SkinStyleGraphics(const SkinStyleGraphics&) = delete;
    SkinStyleGraphics& operator=(const SkinStyleGraphics&) = delete;

    bool GetTextureSize(Object&, Vector2f&) override { return false; }
    void DrawTexture(const Rectf&, Object&, const RectOffset&, ColorRGBA32) override {}
    void DrawText(TextLayout&, Font&, const Vector2f&) override { ++texts; }
    Object* GetBlendMaterial() override { return nullptr; }
    Object* GetBlitMaterial() override { return nullptr; }
    Object* GetDefaultSkin() override { return skin; }

    Object* skin = nullptr;
    int texts = 0;

private:
    GUIStyleGraphics* m_Previous;
};

class ScriptGUIFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        brevix::RegisterInternalCall("OrmelEngine.Graphics::DrawTexture", reinterpret_cast<void*>(&RecordDrawTexture));
        DrawnQuads().clear();
        brevix::RegisterInternalCall("OrmelEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2",
                                     reinterpret_cast<void*>(&RecordDraw2));
        brevix::RegisterInternalCall("OrmelEngine.GUIStyle::Internal_Draw", reinterpret_cast<void*>(&RecordDraw));
        StyleDraws().clear();
        brevix::RegisterInternalCall("OrmelEngine.Screen::get_width", reinterpret_cast<void*>(&ReadTestScreenWidth));
        brevix::RegisterInternalCall("OrmelEngine.Screen::get_height", reinterpret_cast<void*>(&ReadTestScreenHeight));
        TestScreenWidth() = 1000;
        TestScreenHeight() = 800;
        apple::KeyboardReset();
        oe::Event::Internal_MakeMasterEventCurrent();
        builtin = Made<oe::GUISkin>();
        builtin->set_name(S("built-in"));
        graphics.skin = FindObjectByInstanceID(ScriptObjectInstanceId(builtin));
        oe::GUIUtility::set_hotControl(0);
        oe::GUIUtility::set_keyboardControl(0);
    }
    void TearDown() override
    {
        oe::GUIUtility::set_hotControl(0);
        oe::GUIUtility::set_keyboardControl(0);
        GetGUIState().guiDepth = 0;
        apple::KeyboardReset();
        // While the stand-in fonts live: the layouts point at them.
        TextLayoutCache::Clear();
        DestroyObjectHighLevel(FindObjectByInstanceID(ScriptObjectInstanceId(builtin)));
    }

    InputEvent& Record() { return *static_cast<InputEvent*>(oe::Event::get_current()->m_Ptr); }
    void SetEvent(oe::EventType type, float x = 0.0f, float y = 0.0f)
    {
        Record() = InputEvent();
        Record().type = (uint32_t)type;
        Record().mousePosition = Vector2f(x, y);
    }
    // One OnGUI-like call of the event; what the body answers is kept by the body itself.
    void Pass(oe::EventType type, float x, float y, const std::function<void()>& body)
    {
        SetEvent(type, x, y);
        GUIState& state = GetGUIState();
        state.clip.BeginOnGUI(Record());
        state.BeginOnGUI(list);
        oe::GUIUtility::BeginGUI(0, 0, 0);
        body();
        oe::GUIUtility::EndGUI(0);
        state.EndOnGUI();
        state.clip.EndOnGUI(Record());
    }

    FixedGlyphFonts fonts;
    SkinStyleGraphics graphics;
    oe::GUISkin* builtin = nullptr;
    ObjectGUIState list;
};
} // namespace scriptguitest
