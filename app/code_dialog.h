#pragma once
// The main window: the characters box, the codes box, the code type and radix.

#include <memory>

#include "app/characters_box.h"
#include "app/code_selection.h"
#include "render/codes.h"
#include "win/dialog.h"

class CCommonCharsDialog;

class CCodeDialog : public CDialog {
public:
    // Bytes of characters beyond which a conversion shows the hourglass.
    static constexpr size_t kLargeText = 100000;

    explicit CCodeDialog(CWnd* parent = nullptr);
    ~CCodeDialog() override;

    // Uses none of the window's state; an operation of the main window so the
    // palette renders exactly as the main window does.
    static void RenderCodes(const CharacterText& input, CodeText& output, int codeType, int radix);

    CCommonCharsDialog* m_palette = nullptr;
    int m_codeType = QuWei;
    int m_radix = Decimal;
    CharacterText m_characterText;
    CodeText m_codeText;
    HICON m_icon = nullptr;
    bool m_alwaysOnTop = true;

    void DoDataExchange(CDataExchange& dx) override;
    BOOL OnInitDialog() override;
    // Enter never closes the window.
    void OnOK() override {}
    // Escape and the menu's exit item close the program as the close box does;
    // a modeless dialog left to the default would only hide itself.
    void OnCancel() override { OnClose(); }

    void OnSysCommand();
    void OnPaint();
    void OnQueryDragIcon();
    void OnClose();
    void OnConvert();
    // The codes box selects the codes of the characters selected in the
    // characters box; a double-click on a code selects its character.
    void OnCharactersSelection();
    void OnCodesDoubleClick();

    void OnMenuButton();
    void OnCopyCodes();
    void OnPasteCharacters();
    void OnClearCharacters();
    void OnImportText();
    void OnExportCodes();
    void OnHelpBox();
    void OnCommonCharacters();
    void OnAboutBox();

protected:
    bool OnMessage(Message& m) override;

private:
    static const MessageMapEntry<CCodeDialog> kMessageMap[];

    // Where each character's codes stand, from the engine, for the code text
    // it was rendered with; the palette's appending makes it stale.
    void IndexCodes();
    bool IndexIsCurrent() const { return m_codeUnits && m_indexedCodes == m_codeText.size(); }
    void MirrorSelection(bool always);

    CCharactersBox m_charactersBox;
    CodeIndex m_codeIndex;
    std::unique_ptr<CodeUnits> m_codeUnits;
    size_t m_indexedCodes = 0;
    TextRange m_mirrored{0, 0};
};
