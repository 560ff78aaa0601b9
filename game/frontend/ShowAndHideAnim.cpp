#include "game/frontend/ShowAndHideAnim.h"

#include "game/GameScripts.h"

namespace Game
{
void ShowAndHideAnim::Show()
{
    get_gameObject()->SetActive(true);
}

void ShowAndHideAnim::Hide()
{
    get_gameObject()->SetActive(false);
}

void ShowAndHideAnim::HideImd()
{
    get_gameObject()->SetActive(false);
}

BREVIX_DEFINE_CLASS(ShowAndHideAnim, OrmelEngine::BrevixBehaviour, kGameImage, "", "ShowAndHideAnim",
                    brevix::kTypePublic)
{
    using namespace brevix;
    d.AddMethod<&ShowAndHideAnim::Show>("Show");
    d.AddMethod<&ShowAndHideAnim::Hide>("Hide");
    d.AddMethod<&ShowAndHideAnim::HideImd>("HideImd");
}
} // namespace Game
