#pragma once
// UIPopupList: the kit's drop-down selector. It keeps its item strings and the selection; a click
// builds a temporary child, "Drop-down List", with a background, a highlight and one label per
// item, below the control or above it, animated open over 0.15 s. Hovering an item moves the
// highlight, pressing one selects it, and a click on an item, Escape, a loss of selection or a
// click on the control closes the list; the closing list fades while a new one may open.
// Each selection is announced through the legacy callback, then the delegates (or, with none
// valid, a legacy message) with the list as `current`; `current` gets its previous value back
// afterwards, a throwing handler's too, so a list set inside another's announcement leaves the
// outer one named.
//
// LanguageSelection fills its list with the kit's languages and sets the language on a change.
#include <cstdint>

#include "game/uikit/EventDelegate.h"
#include "game/uikit/UIWidgetContainer.h"
#include "game/uikit/VEXAText.h"
#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Core/KeyCode.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Font.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Vector2.h"
#include "scriptapi/Math/Vector3.h"

namespace OrmelEngine
{
struct Font;
}

namespace Game
{
struct UIAtlas;
struct UIFont;
struct UILabel;
struct UIPanel;
struct UISprite;
struct UIWidget;

enum class UIPopupListPosition : int32_t
{
    Auto = 0,
    Above = 1,
    Below = 2
};

struct UIPopupList : UIWidgetContainer
{
    using Position = UIPopupListPosition;
    struct LegacyEvent : brevix::DelegateOf<void(brevix::String*)>
    {
        BREVIX_CLASS(LegacyEvent)
    };

    static constexpr float animSpeed = 0.15f;
    static UIPopupList* current;

    UIAtlas* atlas;
    UIFont* bitmapFont;
    OrmelEngine::Font* trueTypeFont;
    int32_t fontSize;
    OrmelEngine::FontStyle fontStyle;
    brevix::String* backgroundSprite;
    brevix::String* highlightSprite;
    Position position;
    VEXAText::Alignment alignment;
    brevix::List<brevix::String*>* items;
    OrmelEngine::Vector2 padding;
    OrmelEngine::Color textColor;
    OrmelEngine::Color backgroundColor;
    OrmelEngine::Color highlightColor;
    bool isAnimated;
    bool isLocalized;
    EventDelegate::List* onChange;
    brevix::String* mSelectedItem;
    UIPanel* mPanel;
    OrmelEngine::GameObject* mChild;
    UISprite* mBackground;
    UISprite* mHighlight;
    UILabel* mHighlightedLabel;
    brevix::List<UILabel*>* mLabelList;
    float mBgBorder;
    OrmelEngine::GameObject* eventReceiver;
    brevix::String* functionName;
    float textScale;
    UIFont* font;
    UILabel* textLabel;
    LegacyEvent* mLegacyEvent;
    bool mUseDynamicFont;
    bool mTweening;

    void ctor();

    brevix::String* get_value() { return mSelectedItem; }
    void set_value(brevix::String* value);
    brevix::String* get_selection() { return get_value(); }
    void set_selection(brevix::String* value) { set_value(value); }
    LegacyEvent* get_onSelectionChange() { return mLegacyEvent; }
    void set_onSelectionChange(LegacyEvent* value) { mLegacyEvent = value; }
    bool get_isOpen();
    bool get_isValid();
    OrmelEngine::Object* get_ambigiousFont();
    void set_ambigiousFont(OrmelEngine::Object* value);
    int32_t get_activeFontSize();
    float get_activeFontScale();
    bool get_handleEvents();
    void set_handleEvents(bool value);

    void TriggerCallbacks();
    void OnEnable();
    void OnValidate();
    void Start();
    void OnLocalize();
    void OnClick();
    void OnKey(OrmelEngine::KeyCode key);
    void OnSelect(bool isSelected);
    void OnItemHover(OrmelEngine::GameObject* go, bool isOver);
    void OnItemPress(OrmelEngine::GameObject* go, bool isPressed);
    void OnItemClick(OrmelEngine::GameObject* go);
    BREVIX_CLASS(UIPopupList)

private:
    void Highlight(UILabel* lbl, bool instant);
    void Select(UILabel* lbl, bool instant);
    void Close();
    OrmelEngine::Vector3 GetHighlightPosition();
    brevix::Enumerator UpdateTweenPosition();
    void AnimateColor(UIWidget* widget);
    void AnimatePosition(UIWidget* widget, bool placeAbove, float bottom);
    void AnimateScale(UIWidget* widget, bool placeAbove, float bottom);
    void Animate(UIWidget* widget, bool placeAbove, float bottom);
    void Open();
};

struct LanguageSelection : OrmelEngine::BrevixBehaviour
{
    UIPopupList* mList;

    void Start();
    void OnChange();
    BREVIX_CLASS(LanguageSelection)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UIPopupListPosition)
