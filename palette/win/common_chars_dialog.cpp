#include "palette/win/common_chars_dialog.h"

#include <iterator>

#include "res/resource.h"

namespace {

// The radio button of each category, indexed by PaletteCategory.
const UINT kCategoryButtons[kPaletteCategoryCount] = {
    IDC_PALETTE_PUNCTUATION, IDC_PALETTE_NUMBER_FORMS, IDC_PALETTE_BOX_DRAWING, IDC_PALETTE_GREEK};

}  // namespace

MessageMap<CCommonCharsDialog> CCommonCharsDialog::Map() {
    static const MessageMapEntry<CCommonCharsDialog> rows[] = {
        {WM_CLOSE, 0, 0, &CCommonCharsDialog::OnClose},
        {WM_COMMAND,
         {IDC_PALETTE_PUNCTUATION, IDC_PALETTE_GREEK},
         BN_CLICKED,
         &CCommonCharsDialog::OnCategoryButton},
        {WM_COMMAND, IDC_PALETTE_LIST, LBN_DBLCLK, &CCommonCharsDialog::InsertSelected},
    };
    return rows;
}

CCommonCharsDialog::CCommonCharsDialog(CPaletteTarget& target, CWnd* parent)
    : WithMessageMap(IDD_COMMON_CHARS, parent), m_target(target) {}

void CCommonCharsDialog::DoDataExchange(CDataExchange& dx) {
    DDX_Control(dx, IDC_PALETTE_LIST, m_list);
    DDX_Radio(dx, IDC_PALETTE_PUNCTUATION, m_category);
}

BOOL CCommonCharsDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // The opener places it, beside the main window, before it shows it.
    FillCategory(PaletteCategory::Punctuation);
    // The focus goes to the first tab stop, the list.
    return TRUE;
}

void CCommonCharsDialog::FillCategory(PaletteCategory category) {
    // The list is a Unicode control; each item is its pair converted, and
    // converts back to exactly that pair.
    m_list.SetItems(ItemsOf(category));
}

void CCommonCharsDialog::OnCategoryButton() {
    UINT id = CurrentMessage().CommandId();
    for (int i = 0; i < kPaletteCategoryCount; ++i) {
        if (kCategoryButtons[i] == id)
            FillCategory(*MakePaletteCategory(i));
    }
}

void CCommonCharsDialog::InsertSelected() {
    int index = m_list.GetCurSel();
    // A notification without a selected item has no character to insert.
    if (index == LB_ERR)
        return;
    m_target.AppendCharacter(m_list.GetText(index));
}

void CCommonCharsDialog::OnClose() {
    // The object itself goes once this handler has returned.
    DestroyWindow();
}

void CCommonCharsDialog::PostNcDestroy() {
    // Closed, or destroyed with the main window: either way the target must
    // not keep a palette that no longer exists.
    m_target.PaletteClosed(this);
    delete this;
}
