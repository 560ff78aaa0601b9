/*
 * Start logs the volume and launches a spring on the sprite, and Arrived runs later as that
 * spring's callback. Feed is a separate path: it takes its value from the bar that is currently
 * announcing a change and passes it on to two other bars. The log lines go through the same two
 * helpers.
 */
#include "game/demo/UIValuesDemo.h"

#include <cstdio>
#include <string>

#include "game/uikit/SpringPosition.h"
#include "scriptapi/Core/Transform.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/Core/Debug.h"

namespace Demo
{
namespace uivaluesdemo
{
void Note(const std::string& what)
{
    OrmelEngine::Debug::Log(brevix::NewStringUtf8("UIValuesDemo: " + what));
}

// Three decimals, so 0.5 becomes "0.500"; snprintf cuts longer output to the buffer and still ends
// it with a zero.
std::string Value(float v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", (double)v);
    return text;
}
} // namespace uivaluesdemo

void UIValuesDemo::Start()
{
    BREVIX_FRAME(UIValuesDemo, "Start");
    if (OrmelEngine::Object::op_Implicit(volume))
        uivaluesdemo::Note("sound " + uivaluesdemo::Value(volume->get_value()));
    // Without a sprite no spring starts here, so Arrived is not hooked up either.
    if (!OrmelEngine::Object::op_Implicit(sprite))
        return;
    Game::SpringPosition* sp = Game::SpringPosition::Begin(sprite, springTarget, 8.0f);
    sp->ignoreTimeScale = true;
    sp->onFinished = brevix::NewDelegate<Game::SpringPosition::OnFinished>(this, brevix::ClassFindMethod(klass, "Arrived", 0));
}

void UIValuesDemo::Feed()
{
    BREVIX_FRAME(UIValuesDemo, "Feed");
    // The value comes from the announcing bar, so a call outside an announcement has nothing to
    // pass on.
    if (Game::UIProgressBar::current == nullptr)
        return;
    const float value = Game::UIProgressBar::current->get_value();
    // The bars announce nothing of their own while the slider's announcement runs.
    if (OrmelEngine::Object::op_Implicit(progress))
        progress->set_value(value);
    if (OrmelEngine::Object::op_Implicit(scrollBar))
        scrollBar->set_value(value);
    // The bar's value is read back after the set, so the line shows what the bar made of it; a
    // missing bar is logged as -1.000.
    uivaluesdemo::Note("slider " + uivaluesdemo::Value(value) + ", bar " +
                       uivaluesdemo::Value(OrmelEngine::Object::op_Implicit(progress) ? progress->get_value() : -1.0f));
}

void UIValuesDemo::Arrived()
{
    uivaluesdemo::Note("spring arrived at " + uivaluesdemo::Value(sprite->get_transform()->get_localPosition().x));
}

BREVIX_DEFINE_CLASS(UIValuesDemo, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "UIValuesDemo",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIValuesDemo;
    d.AddField("progress", &Self::progress);
    d.AddField("scrollBar", &Self::scrollBar);
    d.AddField("volume", &Self::volume);
    d.AddField("sprite", &Self::sprite);
    d.AddField("springTarget", &Self::springTarget);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Feed>("Feed", kMethodPublic);
    d.AddMethod<&Self::Arrived>("Arrived", kMethodPrivate);
}
} // namespace Demo
