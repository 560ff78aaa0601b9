#pragma once
// A tree placed in the scene outside any terrain, beside its mesh renderer: each time that
// renderer is about to be drawn for a camera it hands it the wind at the tree, turned into the
// tree's own space, as the renderer's "_Wind" value.

#include "Runtime/Scene/Component.h"

class Tree : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(Tree, Ormel::Component)
public:
    explicit Tree(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : Component(label, mode) {}

    // The renderer sends "OnWillRenderObject" to it, always.
    uint32_t GetSupportedMessages() override { return kSupportsWillRenderObject; }
    // Without a mesh renderer (of exactly that class) on the game object nothing is set.
    void OnWillRenderObject();

    static void InitializeClass();
};
