#pragma once
// The one way in to the main window's inside for the in-process tests and
// the window benchmarks: its boxes, its buttons' indices, its limits and its
// neighbours, which the window otherwise keeps to itself.

#include "app/win/code_dialog.h"
#include "app/win/details_link.h"

struct MainWindowInside {
    explicit MainWindowInside(CCodeDialog& main) : m_main(main) {}

    CCharactersBox& Characters() { return m_main.m_characters; }
    CCodesBox& Codes() { return m_main.m_codes; }
    int CodeType() const { return m_main.m_codeType; }
    int Radix() const { return m_main.m_radix; }
    bool AlwaysOnTop() const { return m_main.m_alwaysOnTop; }
    HICON Icon() const { return m_main.m_icon; }
    // Limits lowered, so that small texts stand for ones too large.
    void SetMaxText(size_t bytes) { m_main.m_maxText = bytes; }
    void SetMaxCodes(size_t bytes) { m_main.m_maxCodes = bytes; }
    CCommonCharsDialog* Palette() const { return m_main.m_palette; }
    CCharacterDetailsDialog* Details() const { return m_main.m_details->Window(); }

private:
    CCodeDialog& m_main;
};
