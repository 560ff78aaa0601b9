#pragma once
// An asset that holds a text or a block of bytes from the game's data (configuration
// files, localisation tables): "m_Script", with the asset's path "m_PathName". The base of
// the script asset and of the shader classes, which share its stored text and its three
// script-text operations.

#include <string_view>

#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "Runtime/Core/Utilities/EngineString.h"

class TextAsset : public NamedObject
{
    ORMEL_DECLARE_OBJECT(TextAsset, NamedObject)
    // After the name: "m_Script", then "m_PathName", each stored as a 32-bit byte length,
    // the bytes and zero padding to a multiple of 4.
    ORMEL_DECLARE_SERIALIZE(TextAsset)
public:
    explicit TextAsset(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~TextAsset() override;

    void AfterLoad(AfterLoadMode mode) override;

    // Replaces the text with a copy of the given one; the flag is for the classes that
    // derive from this one. True.
    virtual bool SetScriptText(std::string_view text, bool flag);
    virtual void SetScriptText(std::string_view text);
    // The script class a script asset names; empty for a plain text asset, so that the
    // look-up of script assets by class name never finds one.
    virtual EngineString GetScriptClassName() const;

    // The same assignment as SetScriptText, without the virtual call.
    void AssignScriptText(std::string_view text) { m_Script.assign(text.data(), text.size()); }
    const EngineString& GetScriptText() const { return m_Script; }
    const EngineString& GetPathName() const { return m_PathName; }
    void SetPathName(std::string_view path) { m_PathName.assign(path.data(), path.size()); }

private:
    EngineString m_PathName;
    EngineString m_Script;
};
