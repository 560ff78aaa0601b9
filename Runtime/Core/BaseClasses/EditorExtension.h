#pragma once
// The class between Object and the game objects, components and named assets. It adds no
// field and no operation.

#include "Runtime/Core/BaseClasses/Object.h"

class EditorExtension : public Object
{
    ORMEL_DECLARE_OBJECT(EditorExtension, Object)
public:
    explicit EditorExtension(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : Object(label, mode) {}
};
