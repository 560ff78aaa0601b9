#include "Runtime/Camera/Flare.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

int32_t FlareManager::AddFlare()
{
    for (size_t i = 0; i < m_Flares.size(); ++i)
        if (!m_Flares[i].used)
        {
            m_Flares[i].used = true;
            return (int32_t)i;
        }
    Entry entry;
    entry.used = true;
    m_Flares.push_back(entry);
    return (int32_t)m_Flares.size() - 1;
}

void FlareManager::UpdateFlare(int32_t index, const Flare* flare, const Vector3f& position, bool directional,
                               const ColorRGBAf& color, uint32_t layerBit, uint32_t ignoreLayers, float brightness,
                               float fadeSpeed)
{
    if (index < 0 || (size_t)index >= m_Flares.size())
        return;
    Entry& entry = m_Flares[(size_t)index];
    entry.flare = flare != nullptr ? flare->GetInstanceID() : 0;
    entry.position = position;
    entry.directional = directional;
    entry.color = color;
    entry.layerBit = layerBit;
    entry.ignoreLayers = ignoreLayers;
    entry.brightness = brightness;
    entry.fadeSpeed = fadeSpeed;
}

void FlareManager::RemoveFlare(int32_t index)
{
    if (index >= 0 && (size_t)index < m_Flares.size())
        m_Flares[(size_t)index].used = false;
}

int FlareManager::GetUsedCount() const
{
    int count = 0;
    for (const Entry& entry : m_Flares)
        count += entry.used ? 1 : 0;
    return count;
}

FlareManager& GetFlareManager()
{
    static FlareManager manager;
    return manager;
}

ORMEL_IMPLEMENT_CLASS(Flare, nullptr, nullptr, nullptr);
