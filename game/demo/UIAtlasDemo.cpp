/*
 * Polls two keys each frame, one for the icon and one for the hero. No index is kept: the current
 * place is read back from the widgets, so a change made elsewhere is picked up too.
 */
#include "game/demo/UIAtlasDemo.h"

#include "platform/script_runtime/StackFrames.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Input.h"

namespace Demo
{
void UIAtlasDemoKeys::Update()
{
    BREVIX_FRAME(UIAtlasDemoKeys, "Update");
    using namespace OrmelEngine;
    if (Input::GetKeyDown(KeyCode::RightArrow) && Object::op_Implicit(icon) && iconNames != nullptr &&
        iconNames->Count() > 0)
    {
        // A name that is not in the list leads to the first entry, which the Count() test above
        // guarantees. With three names, index 2 gives (2 + 1) % 3 = 0.
        int32_t next = 0;
        for (int32_t i = 0; i < iconNames->Count(); ++i)
            if (brevix::Strings::Equals((*iconNames)[i], icon->get_spriteName()))
                next = (i + 1) % iconNames->Count();
        icon->set_spriteName((*iconNames)[next]);
    }
    // Whatever sprite is shown, if it is not heroA the next one is heroA.
    if (Input::GetKeyDown(KeyCode::Space) && Object::op_Implicit(hero))
        hero->set_sprite2D(hero->get_sprite2D() == heroA ? heroB : heroA);
}

BREVIX_DEFINE_CLASS(UIAtlasDemoKeys, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "UIAtlasDemoKeys",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIAtlasDemoKeys;
    d.AddField("icon", &Self::icon);
    d.AddField("iconNames", &Self::iconNames);
    d.AddField("hero", &Self::hero);
    d.AddField("heroA", &Self::heroA);
    d.AddField("heroB", &Self::heroB);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
}
} // namespace Demo
