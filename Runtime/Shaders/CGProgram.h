#pragma once
// A compiled-program asset: a text asset with two texts of its own (the program and its
// name), kept in memory only; its stored form is the text asset's. It answers its name
// text where a text asset answers the name its content defines.

#include "Runtime/Misc/TextAsset.h"

class CGProgram : public TextAsset
{
    ORMEL_DECLARE_OBJECT(CGProgram, TextAsset)
public:
    explicit CGProgram(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~CGProgram() override;

    EngineString GetScriptClassName() const override { return m_ProgramName; }

    const EngineString& GetProgramText() const { return m_ProgramText; }
    void SetProgramText(std::string_view text) { m_ProgramText.assign(text.data(), text.size()); }
    const EngineString& GetProgramName() const { return m_ProgramName; }
    void SetProgramName(std::string_view name) { m_ProgramName.assign(name.data(), name.size()); }

private:
    EngineString m_ProgramText;
    EngineString m_ProgramName;
};
