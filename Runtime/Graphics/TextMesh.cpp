#include "Runtime/Graphics/TextMesh.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

template <class TransferFunction>
void TextMesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Text, "m_Text");
}
ORMEL_IMPLEMENT_TRANSFER(TextMesh)

namespace
{
TextMesh::LayoutFunction s_Layout = nullptr;
}

void TextMesh::RebuildMesh()
{
    if (s_Layout != nullptr)
        s_Layout(*this);
}

void TextMesh::SetLayoutFunction(LayoutFunction layout)
{
    s_Layout = layout;
}

ORMEL_IMPLEMENT_CLASS(TextMesh, nullptr, nullptr, nullptr);
