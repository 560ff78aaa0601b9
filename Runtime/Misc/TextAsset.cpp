/*
 * Stores a text with its path, and lets derived classes replace how the text is set.
 */
#include "Runtime/Misc/TextAsset.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

TextAsset::TextAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
}

TextAsset::~TextAsset() = default;

// Does not call the base class, so none of its after-load work runs here.
void TextAsset::AfterLoad(AfterLoadMode)
{
}

template <class TransferFunction>
void TextAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Script, "m_Script", kHideInEditorMask);
    transfer.Transfer(m_PathName, "m_PathName", kHideInEditorMask);
}

bool TextAsset::SetScriptText(std::string_view text, bool)
{
    AssignScriptText(text);
    return true;
}

void TextAsset::SetScriptText(std::string_view text)
{
    // Goes through the virtual two-argument form, so overriding that one covers both.
    SetScriptText(text, false);
}

EngineString TextAsset::GetScriptClassName() const
{
    return EngineString();
}

ORMEL_IMPLEMENT_TRANSFER(TextAsset)
ORMEL_IMPLEMENT_CLASS(TextAsset, nullptr, nullptr, nullptr);
