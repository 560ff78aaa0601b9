// The order of a camera's image filters.

#include "Runtime/Camera/RenderLoops/ImageFilters.h"

#include <algorithm>

#include "Runtime/Scene/Component.h"
#include "Runtime/Scene/GameObject.h"

int GetComponentIndexInGameObject(Ormel::Component& component)
{
    Ormel::GameObject* gameObject = component.GetGameObject();
    return gameObject != nullptr ? gameObject->GetComponentIndex(&component) : -1;
}

void ImageFilters::AddImageFilter(const ImageFilter& filter)
{
    dynamic_array<ImageFilter>& list = filter.afterOpaque ? m_AfterOpaqueFilters : m_Filters;
    const int index = filter.behaviour != nullptr ? GetComponentIndexInGameObject(*filter.behaviour) : -1;
    size_t position = list.size();
    while (position > 0)
    {
        Ormel::Component* behaviour = list[position - 1].behaviour;
        const int other = behaviour != nullptr ? GetComponentIndexInGameObject(*behaviour) : -1;
        if (other <= index)
            break;
        --position;
    }
    list.insert(list.begin() + position, filter);
}

void ImageFilters::RemoveImageFilter(const ImageFilter& filter)
{
    for (dynamic_array<ImageFilter>* list : {&m_AfterOpaqueFilters, &m_Filters})
    {
        ImageFilter* end = std::remove_if(list->begin(), list->end(), [&](const ImageFilter& entry) {
            return entry.behaviour == filter.behaviour && entry.callback == filter.callback;
        });
        list->resize_uninitialized((size_t)(end - list->begin()));
    }
}
