#pragma once
// The main window: the characters box, the codes box, the code type and radix.

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "app/code_document.h"
#include "app/win/characters_box.h"
#include "palette/palette_target.h"
#include "render/codes.h"
#include "textview/win/codes_box.h"
#include "win/controls.h"
#include "win/dialog.h"
#include "win/font_fallback.h"
#include "win/handles.h"

class CCommonCharsDialog;
class CDetailsLink;
class StepProgress;

class CCodeDialog : public WithMessageMap<CCodeDialog, CDialog>, private CPaletteTarget {
public:
    // Bytes of characters beyond which a conversion shows the hourglass.
    static constexpr size_t kLargeText = 100000;
    // The largest character text an import or a paste takes, in bytes: a
    // novel of 4 MiB with room to spare. The characters box, a rich edit,
    // takes about 120 bytes a character under Wine: 5 MiB of short lines fill
    // a third of a 32-bit program's memory and still take keys at once,
    // 8 MiB took minutes, 16 MiB ran it out.
    static constexpr size_t kMaxText = 5u << 20;
    // The largest code text the window takes: the codes box holds it again
    // in UTF-16, and a new form needs the old codes and the new at once.
    // Measured under Wine: 66 MB of codes show and take keystrokes, while
    // 126 MB show only when the address space happens to have room.
    static constexpr size_t kMaxCodes = 64u << 20;

    explicit CCodeDialog(CWnd* parent = nullptr);
    ~CCodeDialog() override;

    // What the two boxes show; the window is their one owner.
    const CharacterText& Characters() const { return m_document.Characters(); }
    const CodeText& Codes() const { return m_document.Codes(); }
    // The owner itself, to read: where its characters stand.
    const CCodeDocument& Document() const { return m_document; }
    // The characters box's selection as the window last followed it, in
    // characters; the caret is at `end`.
    TextRange Selection() const { return m_mirrored; }
    // The form the buttons show; none while a group has no button checked.
    std::optional<zentab::Form> ButtonForm() const;
    // Appends a character and its codes, in the form the buttons show, as
    // the palette does.
    void AppendCharacter(const CharacterText& character) override;
    // Puts characters in place of the characters box's selection, as typing
    // them would.
    void InsertCharacters(const CharacterText& characters);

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
    // After an edit of the characters box: only the span that changed gets
    // new codes. A click on a code type or radix renders the whole text.
    void OnConvert();
    void OnFormButton();
    // The codes box selects the codes of the characters selected in the
    // characters box; a double-click on a code selects its character.
    void OnCharactersSelection();
    void OnCodesDoubleClick();

    void OnMenuButton();
    void OnCopyCodes();
    void OnPasteCharacters();
    void OnClearCharacters();
    void OnImportText();
    // Imports the file as the Import command does, with the same messages;
    // one named at the start that cannot be opened is named, with the reason.
    void ImportFile(const std::wstring& path, bool namedAtStart = false);
    void OnDropFiles();
    void OnExportCodes();
    void OnHelpBox();
    void OnCommonCharacters();
    void OnCharacterDetails();
    // The details window follows the caret, the texts and the form.
    void FollowDetails();
    void OnAboutBox();
    // Moves a helper window that is opening, not shown yet, beside the main
    // window, clear of the characters box and the other helper; `last` is
    // where it stood when it last closed.
    void PlaceHelper(CWnd& helper, const std::optional<RECT>& last = std::nullopt);

    static MessageMap<CCodeDialog> Map();

protected:
    // Both boxes take the box font of the new DPI.
    void OnDpiChanged() override;

private:
    friend struct MainWindowInside;

    // How the characters box comes to show a change, and what a refusal
    // does to it.
    enum class CharactersBoxStep {
        Kept,      // the characters stay: a new form
        Edited,    // the user edited the box already; a refusal takes it back
        Prepared,  // the box's hidden twin holds the new text; it takes the
                   // box's place once the change applies, a refusal drops it
        Inserted,  // `put` replaces the box's selection once the change applies
        Appended,  // `put` goes at the end of the box
        Replaced,  // `put` is the box's whole new text
    };
    enum class Refusal {
        TooLarge,          // the text or its codes pass the window's limits
        OutOfMemory,       // the memory ran out on the way
        ParagraphTooLong,  // a paragraph that the characters box cannot lay out
    };
    // A change being built aside.
    struct PendingChange {
        CharactersBoxStep box;
        std::optional<CCodeDocument::Edit> edit;  // none: too large, refused
        std::wstring put;
        // The box's selection after the change, when the edit's notice
        // gave it; otherwise the box is asked once.
        std::optional<TextRange> selection;
        // Cancelled, or failed with a message of its own: no refusal.
        bool abandoned = false;
        // Why a refusal refuses: the text's size unless found otherwise.
        Refusal refusal = Refusal::TooLarge;
        // Held until the change shows.
        std::optional<WaitCursor> wait;
    };
    using ChangeBuilder = std::function<void(PendingChange& change)>;
    // Every change of the characters or the form: builds it aside, checks
    // that it fits, applies it to the owner, shows it in both boxes and
    // mirrors the selection. A change too large for the window, or one that
    // runs out of memory, is refused whole with the one message. True when
    // it was applied. A large text shows the hourglass meanwhile, unless the
    // build shows its own progress.
    bool Commit(CharactersBoxStep box, const ChangeBuilder& build, bool hourglass = true);

    // Shows `text` as the whole character text with its codes. It is refused
    // whole, before anything is replaced, when the window cannot hold it or
    // its codes: both boxes and the owner then stay as they were.
    void ReplaceCharacters(CharacterText text);
    // The same for the text that `read` gives, built on a thread of its own
    // while the window stays alive: `read` fills the text, reporting the
    // first `readSteps` steps, and returns false after a failure of its own.
    // True when the boxes took the text; a cancel leaves all as it was.
    using TextSource = std::function<bool(CharacterText& text, StepProgress& progress)>;
    bool ReplaceCharactersFrom(const TextSource& read, int readSteps);
    // The whole replacement's build: the codes on a thread, then the box
    // filled a piece at a time.
    void BuildReplacement(const TextSource& read, int readSteps, PendingChange& change);
    void ReportTooLarge();
    void Report(Refusal refusal);
    // The characters box refused an edit with a paragraph too long for it.
    void OnCharactersFull();

    void PaletteClosed(CCommonCharsDialog* palette) override;

    // Whether the texts after `edit` stay within what the window holds.
    bool Fits(const CCodeDocument::Edit& edit) const;
    // The edit of the characters box that its change notice reports, or
    // found by comparing the texts.
    void BuildFromBox(PendingChange& change);
    // The edit that the characters box reports; false when the box does not
    // know it.
    bool FollowHint(PendingChange& change);
    // The owner's characters with [start, end) replaced, in the buttons' form.
    void BuildReplaced(std::size_t start, std::size_t end, const CharacterText& characters,
                       PendingChange& change);
    // Whether the buttons show another form than the codes are in.
    bool FormChanged() const;
    // The buttons back to the form of the codes.
    void RestoreForm();
    // The one place that writes the codes box: a span of the codes changed,
    // or they are new as a whole. False when the box did not take them.
    bool ShowCodes(const CodeChange& change);
    bool ShowWholeCodes();
    bool ShowCharacters(const std::wstring& text);
    // The characters of a change that the box's font lacks, and those next
    // to them, take a face that has them: the whole text, or the characters
    // whose codes `codes` replaced and one either side.
    void ShowFallbackFaces(bool whole, const CodeChange& codes);
    // The characters box takes its part of an applied change; false when it
    // did not.
    bool PutCharacters(const PendingChange& change);
    // Whether the characters box takes what an insertion or an appending puts.
    bool CharactersAdmit(const PendingChange& change);
    // Both boxes show the owner's texts again, or, when even that fails,
    // all three are emptied. After an edit of the characters box that could
    // not be followed, `onlyCharacters` first puts back only the span of the
    // box that differs.
    void Resynchronize(bool onlyCharacters);
    // The codes box and the details window follow the characters box's
    // selection: `always` after new codes, otherwise only when it moved.
    void MirrorSelection(TextRange selection, bool always);
    TextRange AskSelection() const;

    CCommonCharsDialog* m_palette = nullptr;
    std::unique_ptr<CDetailsLink> m_details;
    // The checked buttons of the two radio groups, -1 when none is.
    int m_codeType = static_cast<int>(zentab::CodeType::QuWei);
    int m_radix = static_cast<int>(zentab::Radix::Decimal);
    CCharactersBox m_characters;
    CFontFallback m_fallback;
    CCodesBox m_codes;
    HICON m_icon = nullptr;
    bool m_alwaysOnTop = true;
    // kMaxText and kMaxCodes, lowered by tests.
    size_t m_maxText = kMaxText;
    size_t m_maxCodes = kMaxCodes;

    CCodeDocument m_document;
    TextRange m_mirrored{0, 0};
    // The characters box reports the window's own edits as changes too.
    bool m_changingCharacters = false;
};
