#pragma once
// The script asset: a text asset that names a script class. The script manager keeps the
// set of them; what a script asset knows of its class comes with the script assets.

#include "Runtime/Brevix/TextAsset.h"

class BrevixScript : public TextAsset
{
    ORMEL_DECLARE_OBJECT(BrevixScript, TextAsset)
public:
    explicit BrevixScript(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : TextAsset(label, mode) {}
};
