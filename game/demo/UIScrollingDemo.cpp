#include "game/demo/UIScrollingDemo.h"

#include <string>

#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/Core/Debug.h"

namespace Demo
{
namespace uiscrollingdemo
{
void Note(const std::string& what)
{
    OrmelEngine::Debug::Log(brevix::NewStringUtf8("UIScrollingDemo: " + what));
}
} // namespace uiscrollingdemo

void UIScrollingDemo::Start()
{
    BREVIX_FRAME(UIScrollingDemo, "Start");
    if (OrmelEngine::Object::op_Implicit(list))
        list->onStoppedMoving = brevix::NewDelegate<Game::UIScrollView::OnDragNotification>(
            this, brevix::ClassFindMethod(klass, "Stopped", 0));
    if (!OrmelEngine::Object::op_Implicit(carousel))
        return;
    // The centring's own first look may have come before its scroll view woke (objects of one
    // scene wake in any order): centre once more now that every object is awake, before listening.
    carousel->Recenter();
    carousel->onCenter = brevix::NewDelegate<Game::UICenterOnChild::OnCenterCallback>(
            this, brevix::ClassFindMethod(klass, "Centred", 1));
}

void UIScrollingDemo::Stopped()
{
    uiscrollingdemo::Note("list stopped");
}

void UIScrollingDemo::Centred(OrmelEngine::GameObject* go)
{
    uiscrollingdemo::Note("centred " +
                          (OrmelEngine::Object::op_Implicit(go) ? brevix::ToUtf8(go->get_name()) : std::string("none")));
}

BREVIX_DEFINE_CLASS(UIScrollingDemo, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "UIScrollingDemo",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIScrollingDemo;
    d.AddField("list", &Self::list);
    d.AddField("carousel", &Self::carousel);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Stopped>("Stopped", kMethodPrivate);
    d.AddMethod<&Self::Centred>("Centred", kMethodPrivate, {"go"});
}
} // namespace Demo
