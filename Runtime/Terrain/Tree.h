#pragma once
// A tree placed in the scene: rendered with the will-render callback, always.

#include "Runtime/Scene/Component.h"

class Tree : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(Tree, Ormel::Component)
public:
    explicit Tree(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : Component(label, mode) {}

    uint32_t GetSupportedMessages() override { return kSupportsWillRenderObject; }
};
