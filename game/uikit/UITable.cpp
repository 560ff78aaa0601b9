#include "game/uikit/UITable.h"

#include "game/GameScripts.h"

namespace Game
{
BREVIX_DEFINE_CLASS(UITable, OrmelEngine::BrevixBehaviour, kGameImage, "", "UITable", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("repositionNow", &UITable::repositionNow, kFieldPublic | kFieldNotSerialized);
    d.AddCtor<&UITable::ctor>();
}
} // namespace Game
