#pragma once
// The main window: the characters box, the codes box, the code type and radix.

#include <functional>
#include <memory>

#include "app/characters_box.h"
#include "app/code_selection.h"
#include "render/codes.h"
#include "win/controls.h"
#include "win/dialog.h"

class CCommonCharsDialog;
class StepProgress;
struct PreparedText;

class CCodeDialog : public WithMessageMap<CCodeDialog, CDialog> {
public:
    // Bytes of characters beyond which a conversion shows the hourglass.
    static constexpr size_t kLargeText = 100000;
    // The largest character text an import or a paste takes, in bytes. Its
    // codes, and both texts in the boxes, take many times as much: a larger
    // one would not fit in the memory of a 32-bit program.
    static constexpr size_t kMaxText = 64u << 20;

    explicit CCodeDialog(CWnd* parent = nullptr);
    ~CCodeDialog() override;

    // Uses none of the window's state; an operation of the main window so the
    // palette renders exactly as the main window does. Takes the radio
    // groups' values: a group with no button checked (after a stored setting
    // out of range) gives an empty code text and index.
    static void RenderCodes(const CharacterText& input, CodeText& output, int codeType, int radix,
                            CodeIndex* index = nullptr);

    CCommonCharsDialog* m_palette = nullptr;
    // The radio groups' indices, -1 when no button of a group is checked.
    int m_codeType = static_cast<int>(zentab::CodeType::QuWei);
    int m_radix = static_cast<int>(zentab::Radix::Decimal);
    CharacterText m_characterText;
    CodeText m_codeText;
    CCharactersBox m_characters;
    CEdit m_codes;
    HICON m_icon = nullptr;
    bool m_alwaysOnTop = true;
    // kMaxText, lowered by tests.
    size_t m_maxText = kMaxText;

    void DoDataExchange(CDataExchange& dx) override;
    BOOL OnInitDialog() override;
    // Escape never throws the text away; the Exit item and the close box
    // still close the window.
    BOOL PreTranslateMessage(MSG* message) override;
    // Enter never closes the window.
    void OnOK() override {}
    // The menu's exit item closes the program as the close box does; a
    // modeless dialog left to the default would only hide itself.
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
    // Imports the file as the Import command does, with the same messages.
    void ImportFile(const std::wstring& path);
    void OnDropFiles();
    void OnExportCodes();
    void OnHelpBox();
    void OnCommonCharacters();
    void OnAboutBox();

    static MessageMap<CCodeDialog> Map();

private:
    // Shows `text` as the whole character text with its codes. Everything is
    // built before anything is replaced, so a text too large to hold leaves
    // both boxes and their fields as they were, and says so.
    void ReplaceCharacters(CharacterText text);
    // The same for the text that `read` gives, on a thread of its own while
    // the window stays alive: `read` fills the text, reporting the first
    // `readSteps` steps, and returns false after a failure of its own. True
    // when the boxes took the text; a cancel leaves everything as it was.
    using TextSource = std::function<bool(CharacterText& text, StepProgress& progress)>;
    bool ReplaceCharactersFrom(const TextSource& read, int readSteps);
    // The fields and the codes box take what the characters box now shows.
    void ShowPrepared(PreparedText& prepared);
    void RestoreCharacters();
    void ReportTooLarge();

    // Where each character's codes stand, from the engine, for the code text
    // it was rendered with; the palette's appending makes it stale.
    void IndexCodes();
    // Records that m_codeIndex was rendered with the present code text.
    void IndexMatchesCodes();
    bool IndexIsCurrent() const { return m_codeUnits && m_indexedCodes == m_codeText.size(); }
    void MirrorSelection(bool always);

    CodeIndex m_codeIndex;
    std::unique_ptr<CodeUnits> m_codeUnits;
    size_t m_indexedCodes = 0;
    TextRange m_mirrored{0, 0};
};
