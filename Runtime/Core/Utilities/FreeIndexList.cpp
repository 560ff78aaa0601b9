/*
 * Threads the free indices through m_Next as a linked list; m_Head equal to its size means no
 * released index is left.
 */
#include "Runtime/Core/Utilities/FreeIndexList.h"

FreeIndexList::FreeIndexList() : m_Next(1, 2u), m_Head(1)
{
}

uint32_t FreeIndexList::Allocate()
{
    if (m_Head == m_Next.size())
        m_Next.push_back(m_Head + 1);
    uint32_t index = m_Head;
    m_Head = m_Next[index];
    return index;
}

void FreeIndexList::Release(uint32_t index)
{
    if (index == 0 || index >= m_Next.size())
        return;
    m_Next[index] = m_Head;
    m_Head = index;
}
