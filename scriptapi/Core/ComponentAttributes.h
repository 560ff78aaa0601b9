#pragma once
// Attributes of script component classes that the engine reads when components are added:
// the components a class requires, the classes that may occur once per game object, and
// the classes that also run in the editor; the editor's menu entries of a class and its
// methods; and the mark of a stored field that the scene
// editor does not show, which the scripting bridge keeps among its common classes.
#include "platform/script_runtime/corlib/Reflection.h"

namespace OrmelEngine
{
struct RequireComponent : brevix::Attribute
{
    brevix::SystemType* m_Type0;
    brevix::SystemType* m_Type1;
    brevix::SystemType* m_Type2;

    void ctor1(brevix::SystemType* requiredComponent) { m_Type0 = requiredComponent; }
    void ctor2(brevix::SystemType* requiredComponent, brevix::SystemType* requiredComponent2)
    {
        m_Type0 = requiredComponent;
        m_Type1 = requiredComponent2;
    }
    void ctor3(brevix::SystemType* requiredComponent, brevix::SystemType* requiredComponent2,
               brevix::SystemType* requiredComponent3)
    {
        m_Type0 = requiredComponent;
        m_Type1 = requiredComponent2;
        m_Type2 = requiredComponent3;
    }
    BREVIX_CLASS(RequireComponent)
};

struct DisallowMultipleComponent : brevix::Attribute
{
    void ctor() {}
    BREVIX_CLASS(DisallowMultipleComponent)
};

struct ExecuteInEditMode : brevix::Attribute
{
    void ctor() {}
    BREVIX_CLASS(ExecuteInEditMode)
};

// Where the editor's component menu lists the class, and its place there (0 unless given).
struct AddComponentMenu : brevix::Attribute
{
    brevix::String* m_AddComponentMenu;
    int32_t m_Ordering;
    void ctor(brevix::String* menuName)
    {
        m_AddComponentMenu = menuName;
        m_Ordering = 0;
    }
    void ctor_order(brevix::String* menuName, int32_t order)
    {
        m_AddComponentMenu = menuName;
        m_Ordering = order;
    }
    BREVIX_CLASS(AddComponentMenu)
};

// A method the editor offers in the component's context menu under the item name.
struct ContextMenu : brevix::Attribute
{
    brevix::String* m_ItemName;
    void ctor(brevix::String* name) { m_ItemName = name; }
    BREVIX_CLASS(ContextMenu)
};

struct HideInInspector : brevix::Attribute
{
    void ctor() {}
    BREVIX_CLASS(HideInInspector)
};
} // namespace OrmelEngine
