/*
 * Hooks a wrap-content strip in Awake and from then on redraws a card each time the strip calls
 * back. Refill works only from the indices it is given and keeps no state, so a card can be
 * refilled in any order and any number of times.
 */
#include "game/demo/UIInventoryDemo.h"

#include <string>

#include "game/uikit/UILabel.h"
#include "game/uikit/UISprite.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/Core/Debug.h"

namespace Demo
{
namespace uiinventorydemo
{
// Six card colours, repeated along the strip in both directions.
const OrmelEngine::Color kLooks[6] = {{0.85f, 0.3f, 0.3f, 1}, {0.9f, 0.6f, 0.2f, 1},  {0.85f, 0.8f, 0.25f, 1},
                                      {0.3f, 0.7f, 0.4f, 1},  {0.3f, 0.55f, 0.9f, 1}, {0.6f, 0.4f, 0.85f, 1}};
} // namespace uiinventorydemo

void UIInventoryDemo::Awake()
{
    BREVIX_FRAME(UIInventoryDemo, "Awake");
    // Refill is looked up by name and by its count of three parameters, so both must match the
    // registration at the end.
    if (OrmelEngine::Object::op_Implicit(strip))
        strip->onInitializeItem = brevix::NewDelegate<Game::UIWrapContent::OnInitializeItem>(
            this, brevix::ClassFindMethod(klass, "Refill", 3));
}

void UIInventoryDemo::Refill(OrmelEngine::GameObject* go, int32_t wrapIndex, int32_t realIndex)
{
    if (!OrmelEngine::Object::op_Implicit(go))
        return;
    Game::UISprite* card = go->GetComponent<Game::UISprite>();
    // The remainder in C++ keeps the sign of the dividend, hence the second step: index -1 gives
    // -1, then 5, the last colour, while index 7 gives 1.
    if (OrmelEngine::Object::op_Implicit(card))
        card->set_color(uiinventorydemo::kLooks[((realIndex % 6) + 6) % 6]);
    Game::UILabel* label = go->GetComponentInChildren<Game::UILabel>();
    if (OrmelEngine::Object::op_Implicit(label))
        label->set_text(brevix::NewStringUtf8("Card " + std::to_string(realIndex)));
    OrmelEngine::Debug::Log(brevix::NewStringUtf8("UIInventoryDemo: " + std::to_string(wrapIndex) + " " +
                                                  std::to_string(realIndex)));
}

BREVIX_DEFINE_CLASS(UIInventoryDemo, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "UIInventoryDemo",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIInventoryDemo;
    d.AddField("strip", &Self::strip);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Refill>("Refill", kMethodPrivate, {"go", "wrapIndex", "realIndex"});
}
} // namespace Demo
