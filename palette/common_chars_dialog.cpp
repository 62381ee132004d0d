#include "palette/common_chars_dialog.h"

#include <iterator>

#include "app/code_app.h"
#include "app/code_dialog.h"
#include "res/resource.h"

namespace {

// The radio button of each category, indexed by PaletteCategory.
const UINT kCategoryButtons[] = {IDC_PALETTE_PUNCTUATION, IDC_PALETTE_NUMBER_FORMS,
                                 IDC_PALETTE_BOX_DRAWING, IDC_PALETTE_GREEK};

void ClearPaletteReference(CCommonCharsDialog* palette) {
    CCodeDialog* main = TheCodeApp().m_mainDialog;
    if (main && main->m_palette == palette)
        main->m_palette = nullptr;
}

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

CCommonCharsDialog::CCommonCharsDialog(CWnd* parent) : WithMessageMap(IDD_COMMON_CHARS, parent) {}

void CCommonCharsDialog::DoDataExchange(CDataExchange& dx) {
    DDX_Control(dx, IDC_PALETTE_LIST, m_list);
    DDX_Radio(dx, IDC_PALETTE_PUNCTUATION, m_category);
}

BOOL CCommonCharsDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // The template's position would cover the main window's characters box;
    // beside the main window, the text stays in view while symbols are picked.
    PlaceBesideOwner();
    FillCategory(Punctuation);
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
    for (std::size_t i = 0; i < std::size(kCategoryButtons); ++i) {
        if (kCategoryButtons[i] == id)
            FillCategory(static_cast<PaletteCategory>(i));
    }
}

void CCommonCharsDialog::InsertSelected() {
    CCodeDialog* main = TheCodeApp().m_mainDialog;
    int index = m_list.GetCurSel();
    // A notification without a selected item has no character to insert.
    if (!main || index == LB_ERR)
        return;

    main->UpdateData(true);
    CharacterText character = m_list.GetText(index);
    CodeText codes;
    CCodeDialog::RenderCodes(character, codes, main->m_codeType, main->m_radix);
    // The engine's separator rule, applied at the join.
    if (!main->m_codeText.empty() && main->m_codeText.back() != ' ')
        codes.insert(0, 1, ' ');
    main->m_characterText += character;
    main->m_codeText += codes;
    // Setting a multi-line box raises no change notification, so the codes
    // box is set here rather than by the main window's conversion.
    main->m_characters.SetWindowText(main->m_characterText);
    // The codes only grow at their end: replacing just the new part keeps the
    // box from laying out the whole code text again. (Not so for the
    // characters box, where an edit would raise a change notification.)
    main->m_codes.SetText(main->m_codeText);
    main->FollowDetails();
}

void CCommonCharsDialog::OnClose() {
    DestroyWindow();
    // The object itself goes once this handler has returned.
    ClearPaletteReference(this);
}

void CCommonCharsDialog::PostNcDestroy() {
    // Also when the window goes with the main window, which keeps no
    // reference to a palette that no longer exists.
    ClearPaletteReference(this);
    delete this;
}
