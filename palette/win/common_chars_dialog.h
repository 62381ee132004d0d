#pragma once
// The common-characters palette: a modeless list of code page 936 symbols in
// four categories; a double-click appends one, with its codes, to the main window.

#include "palette/categories.h"
#include "palette/palette_target.h"
#include "win/controls.h"
#include "win/dialog.h"

class CCommonCharsDialog : public WithMessageMap<CCommonCharsDialog, CDialog> {
public:
    // The characters go to `target`, which outlives the palette's window.
    explicit CCommonCharsDialog(CPaletteTarget& target, CWnd* parent = nullptr);

    CListBox m_list;
    // The category whose button is selected when the palette opens; a
    // PaletteCategory, kept as int for the radio exchange.
    int m_category = static_cast<int>(PaletteCategory::Punctuation);

    void DoDataExchange(CDataExchange& dx) override;
    BOOL OnInitDialog() override;
    // Enter and Escape keep the palette open; only closing it ends it.
    void OnOK() override {}
    void OnCancel() override {}

    void FillCategory(PaletteCategory category);
    void InsertSelected();
    void OnClose();

    static MessageMap<CCommonCharsDialog> Map();

protected:
    // The object lives exactly as long as its window.
    void PostNcDestroy() override;

private:
    void OnCategoryButton();

    CPaletteTarget& m_target;
};
