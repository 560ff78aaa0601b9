#pragma once
// UITable: as far as the tweens need it, the flag that asks the table to lay its children out
// again. The layout itself comes with the kit's grid and table.
#include "scriptapi/Core/Object.h"

namespace Game
{
struct UITable : OrmelEngine::BrevixBehaviour
{
    bool repositionNow;

    void ctor() { BrevixBehaviour::ctor(); }
    BREVIX_CLASS(UITable)
};
} // namespace Game
