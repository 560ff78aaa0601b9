#pragma once
// The UI events demo's button script: it logs every message the kit's event camera sends it as
// "UIEventsDemo: <object> <message>[ <argument>]" and tints its widget while it is pressed.
#include "game/GameScripts.h"
#include <string>

#include "game/uikit/UIWidget.h"
#include "scriptapi/Core/KeyCode.h"
#include "scriptapi/Core/Object.h"

namespace Demo
{
struct UIEventsDemoButton : OrmelEngine::BrevixBehaviour
{
    // Stored: the widget to tint and the two colours.
    Game::UIWidget* widget;
    OrmelEngine::Color normalColor;
    OrmelEngine::Color pressedColor;

    void OnPress(bool pressed);
    void OnClick();
    void OnDoubleClick();
    void OnSelect(bool selected);
    void OnDragStart();
    void OnDragOver(OrmelEngine::GameObject* dragged);
    void OnDragOut(OrmelEngine::GameObject* dragged);
    void OnDrag(OrmelEngine::Vector2 delta);
    void OnDragEnd();
    void OnDrop(OrmelEngine::GameObject* dragged);
    void OnKey(OrmelEngine::KeyCode key);
    BREVIX_CLASS(UIEventsDemoButton)

private:
    void Note(const std::string& message);
};
} // namespace Demo
