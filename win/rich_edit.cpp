#include "win/rich_edit.h"

#include <imm.h>
#include <richedit.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cwchar>

#include "textedit/unbroken_runs.h"
#include "win/box_fill.h"
#include "win/clipboard.h"
#include "win/edit_menu.h"
#include "win/long_work.h"

namespace {

// A character that a key or an input method types, not a control key.
bool IsTypedCharacter(WPARAM code) {
    return code >= 0x20 && code != 0x7F;
}

// From the system folder only, never from beside the program.
HMODULE LoadSystemLibrary(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return nullptr;
    }
    return LoadLibraryW((std::wstring(folder, length) + L"\\" + name).c_str());
}

bool ClassExists(HINSTANCE instance, const wchar_t* name) {
    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    return GetClassInfoExW(nullptr, name, &info) || GetClassInfoExW(instance, name, &info);
}

}  // namespace

bool LoadRichEdit(HINSTANCE instance) {
    // Loaded once for the program's life; the classes go with the library.
    static OwnedModule library;
    if (library && ClassExists(instance, MSFTEDIT_CLASS)) {
        return true;
    }
    library.reset(LoadSystemLibrary(L"msftedit.dll"));
    if (library && ClassExists(instance, MSFTEDIT_CLASS)) {
        return true;
    }
    library.reset(LoadSystemLibrary(L"riched20.dll"));
    WNDCLASSEXW older{};
    older.cbSize = sizeof(older);
    if (!library || !GetClassInfoExW(nullptr, RICHEDIT_CLASSW, &older)) {
        return false;
    }
    // The same control under the newer name, so one template serves both.
    older.lpszClassName = MSFTEDIT_CLASS;
    older.hInstance = instance;
    older.style &= ~CS_GLOBALCLASS;
    return RegisterClassExW(&older) != 0;
}

DWORD EditBoxMargins(HFONT font) {
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_POPUP | ES_MULTILINE, 0, 0, 100, 40, nullptr,
                                nullptr, nullptr, nullptr);
    if (!edit) {
        return 0;
    }
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    auto margins = static_cast<DWORD>(SendMessageW(edit, EM_GETMARGINS, 0, 0));
    DestroyWindow(edit);
    return margins;
}

void CRichEdit::MakeTextBox() {
    // The mode changes only while the box is empty and has nothing to undo.
    m_settingText = true;
    CallSuper(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    CallSuper(EM_EMPTYUNDOBUFFER);
    m_settingText = false;
    // Rich text only so that a run can take another face (win/font_fallback);
    // the box pastes, copies and drops text alone, never formatting.
    CallSuper(EM_SETTEXTMODE, TM_RICHTEXT | TM_MULTILEVELUNDO | TM_MULTICODEPAGE);
    // Font binding: a character that the box's font lacks (an ideograph of
    // the further planes, an emoji) is shown in a face of the system that has
    // it, such as SimSun-ExtB or Segoe UI Emoji, as Windows chooses them.
    auto options = static_cast<LPARAM>(CallSuper(EM_GETLANGOPTIONS));
    CallSuper(EM_SETLANGOPTIONS, 0, options | IMF_AUTOFONT | IMF_DUALFONT);
    // The default limit is 32K characters; zero would mean that default too.
    CallSuper(EM_EXLIMITTEXT, 0, INT_MAX - 1);
    // A null device and width 0: wrap at the window's edge.
    CallSuper(EM_SETTARGETDEVICE, 0, 0);
    LRESULT mask = CallSuper(EM_GETEVENTMASK);
    CallSuper(EM_SETEVENTMASK, 0, mask | ENM_CHANGE | ENM_SELCHANGE | ENM_DROPFILES);
    m_breaks.Assign(L"");
    m_ownTextRect = false;
    KeepTextBesideScrollBar();
}

void CRichEdit::KeepTextBesideScrollBar() {
    RECT client{};
    RECT text{};
    ::GetClientRect(m_hWnd, &client);
    CallSuper(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    if (!m_ownTextRect && text.right <= client.right) {
        return;
    }
    m_ownTextRect = true;
    const LONG inset = std::max<LONG>(text.left - client.left, 0);
    RECT inside{client.left + inset, text.top, std::max(client.right - inset, client.left + inset),
                std::max(client.bottom, text.top)};
    if (!EqualRect(&inside, &text)) {
        CallSuper(EM_SETRECT, 0, reinterpret_cast<LPARAM>(&inside));
    }
}

size_t CRichEdit::TextLength() const {
    GETTEXTLENGTHEX how{GTL_USECRLF | GTL_PRECISE | GTL_NUMCHARS, 1200};
    return static_cast<size_t>(CallSuper(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&how)));
}

void CRichEdit::SetMargins(DWORD margins) {
    m_margins = margins;
    CallSuper(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, static_cast<LPARAM>(margins));
}

EditState CRichEdit::InnerState() const {
    CHARRANGE range{0, 0};
    CallSuper(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    GETTEXTLENGTHEX how{GTL_PRECISE | GTL_NUMCHARS, 1200};
    auto length =
        static_cast<size_t>(CallSuper(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&how)));
    return {static_cast<size_t>(std::max<LONG>(range.cpMin, 0)),
            static_cast<size_t>(std::max<LONG>(range.cpMax, 0)), length};
}

std::wstring CRichEdit::InnerText(size_t begin, size_t end) const {
    if (end <= begin) {
        return {};
    }
    std::wstring text(end - begin + 1, L'\0');
    TEXTRANGEW range{{static_cast<LONG>(begin), static_cast<LONG>(end)}, text.data()};
    auto got = static_cast<size_t>(CallSuper(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range)));
    text.resize(std::min(got, end - begin));
    return text;
}

bool CRichEdit::OnMessage(Message& m) {
    switch (m.message) {
        case EM_GETSEL:
        case EM_SETSEL:
        case EM_EXGETSEL:
        case EM_EXSETSEL:
            return OnSelectionMessage(m);
        case WM_SETTEXT:
            RunSetText(m);
            return true;
        case WM_PASTE:
        case EM_PASTESPECIAL:
            Paste();
            return true;
        case EM_REPLACESEL: {
            const auto* text = reinterpret_cast<const wchar_t*>(m.lParam);
            const std::wstring held = WithCrLfBreaks(text ? text : L"");
            if (AdmitsOrTells(held) && !ReplaceLongSelection(held, m.wParam != FALSE)) {
                RunEdit(EditKind::Insertion);
            }
            return true;
        }
        case WM_IME_CHAR: {
            // A committed character of an input method is typed as any other.
            if (IsTypedCharacter(m.wParam)) {
                const std::wstring typed(1, static_cast<wchar_t>(m.wParam));
                if (!AdmitsOrTells(typed) || ReplaceLongSelection(typed)) {
                    return true;
                }
            }
            BeginEdit(EditKind::Insertion);
            m.result = CallSuper(WM_CHAR, m.wParam, m.lParam);
            EndEdit();
            return true;
        }
        case WM_COPY:
            CopySelection();
            return true;
        case WM_CUT:
            Cut();
            return true;
        case WM_CLEAR:
            if (!ReplaceLongSelection(std::wstring())) {
                RunEdit(EditKind::Deletion);
            }
            return true;
        case WM_CHAR:
            if (IsTypedCharacter(m.wParam)) {
                const std::wstring typed(1, static_cast<wchar_t>(m.wParam));
                if (!AdmitsOrTells(typed) || ReplaceLongSelection(typed)) {
                    return true;
                }
            }
            // Backspace and Ctrl+Backspace come as characters too.
            RunEdit(m.wParam == VK_BACK || m.wParam == 0x7F ? EditKind::Deletion
                                                            : EditKind::Insertion);
            return true;
        case WM_KEYDOWN: {
            const bool control = GetKeyState(VK_CONTROL) < 0;
            const bool shift = GetKeyState(VK_SHIFT) < 0;
            if ((control && m.wParam == 'V') || (shift && m.wParam == VK_INSERT)) {
                Paste();
                return true;
            }
            if (control && (m.wParam == 'C' || m.wParam == VK_INSERT)) {
                CopySelection();
                return true;
            }
            if ((control && m.wParam == 'X') || (shift && m.wParam == VK_DELETE)) {
                Cut();
                return true;
            }
            // The control has nothing to undo of a long edit that left a new
            // control in its place; the box keeps it.
            if (control && !shift && (m.wParam == 'Z' || m.wParam == 'Y') &&
                UndoLongEdit(m.wParam == 'Y')) {
                return true;
            }
            if (m.wParam == VK_BACK || m.wParam == VK_DELETE) {
                // With a selection, every form of either key deletes just it.
                if (!ReplaceLongSelection(std::wstring())) {
                    RunEdit(EditKind::Deletion);
                }
            } else {
                RunEdit(std::nullopt);  // undo, redo, or no edit at all
            }
            return true;
        }
        case WM_UNDO:
        case EM_UNDO:
        case EM_REDO:
            if (UndoLongEdit(m.message == EM_REDO)) {
                m.result = TRUE;
            } else {
                RunEdit(std::nullopt);
            }
            return true;
        case EM_CANUNDO:
            m.result = CanUndo();
            return true;
        case EM_CANREDO:
            if (m_longEdit && m_longEditUndone && !(GetStyle() & ES_READONLY)) {
                m.result = TRUE;
                return true;
            }
            break;
        case WM_IME_STARTCOMPOSITION:
            PlaceComposition();
            [[fallthrough]];
        case WM_IME_COMPOSITION:
        case WM_IME_ENDCOMPOSITION:
            // The input method composes in its own window at the caret, as it
            // does for an edit box, and its result arrives as typed
            // characters. Wine's rich edit composes inside the text instead,
            // and loses characters when they come quickly.
            m.result = DefWindowProcW(m_hWnd, m.message, m.wParam, m.lParam);
            return true;
        case WM_SIZE:
            Default();
            KeepTextBesideScrollBar();
            return true;
        case WM_SETFONT:
            // An edit box takes its margins from its font; so does this box.
            m_font = reinterpret_cast<HFONT>(m.wParam);
            Default();
            SetMargins(EditBoxMargins(m_font));
            return true;
        case WM_GETFONT:
            // Wine's rich edit does not say which font it was given.
            if (!m_font) {
                break;
            }
            m.result = reinterpret_cast<LRESULT>(m_font);
            return true;
        case WM_CONTEXTMENU:
            ShowContextMenu(m.lParam);
            return true;
        case WM_DROPFILES:
            // Files are for the parent to open, never text to insert.
            m.result = ::SendMessageW(::GetParent(m_hWnd), WM_DROPFILES, m.wParam, 0);
            return true;
        case Reflected(WM_COMMAND):
            if (m.NotifyCode() == EN_CHANGE) {
                OnChange();
                // A text the program sets raises no change notice, as in an edit box.
                return m_settingText;
            }
            break;
        case Reflected(WM_NOTIFY):
            if (m.NotifyCode() == EN_SELCHANGE && m_editDepth > 0) {
                m_selectionMoved = true;
                return true;
            }
            if (m.NotifyCode() == EN_DROPFILES) {
                const auto& drop = m.Notification<ENDROPFILES>();
                ::SendMessageW(::GetParent(m_hWnd), WM_DROPFILES,
                               reinterpret_cast<WPARAM>(drop.hDrop), 0);
                m.result = 0;  // the box inserts nothing
                return true;
            }
            break;
        default:
            break;
    }
    return CEdit::OnMessage(m);
}

bool CRichEdit::OnSelectionMessage(Message& m) {
    const size_t innerLength = InnerState().length;
    auto outer = [&](LONG inner) {
        return static_cast<LONG>(
            m_breaks.ToOuter(std::min<size_t>(std::max<LONG>(inner, 0), innerLength)));
    };
    auto inner = [&](LONG position) {
        return position < 0 ? position
                            : static_cast<LONG>(m_breaks.ToInner(static_cast<size_t>(position)));
    };
    switch (m.message) {
        case EM_GETSEL: {
            CHARRANGE range{0, 0};
            CallSuper(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
            LONG start = outer(range.cpMin);
            LONG end = outer(range.cpMax);
            if (m.wParam) {
                *reinterpret_cast<DWORD*>(m.wParam) = static_cast<DWORD>(start);
            }
            if (m.lParam) {
                *reinterpret_cast<DWORD*>(m.lParam) = static_cast<DWORD>(end);
            }
            m.result = start > 0xFFFF || end > 0xFFFF ? -1 : MAKELRESULT(start, end);
            return true;
        }
        case EM_SETSEL: {
            // An end of -1 or past the text stops at the text's end: Wine's rich
            // edit would take in its closing paragraph mark and draw it as a
            // selected block, even in an empty box as the dialog focuses it.
            LONG start = static_cast<LONG>(m.wParam);
            LONG end = static_cast<LONG>(m.lParam);
            auto clamped = [&](LONG position) {
                return position < 0 ? static_cast<LONG>(innerLength)
                                    : std::min(inner(position), static_cast<LONG>(innerLength));
            };
            m.result = CallSuper(EM_SETSEL, static_cast<WPARAM>(start < 0 ? start : clamped(start)),
                                 clamped(end));
            return true;
        }
        case EM_EXGETSEL: {
            auto* range = reinterpret_cast<CHARRANGE*>(m.lParam);
            CallSuper(EM_EXGETSEL, 0, m.lParam);
            if (range) {
                range->cpMin = outer(range->cpMin);
                range->cpMax = outer(range->cpMax);
            }
            return true;
        }
        case EM_EXSETSEL: {
            const auto* asked = reinterpret_cast<const CHARRANGE*>(m.lParam);
            if (!asked) {
                return false;
            }
            CHARRANGE range{inner(asked->cpMin), inner(asked->cpMax)};
            m.result = outer(
                static_cast<LONG>(CallSuper(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range))));
            return true;
        }
        default:
            return false;
    }
}

void CRichEdit::BeginEdit(std::optional<EditKind> kind) {
    if (m_editDepth++ > 0) {
        return;
    }
    m_editKind = kind;
    m_before = InnerState();
    m_selectionMoved = false;
}

void CRichEdit::EndEdit() {
    if (--m_editDepth > 0 || !m_hWnd) {
        return;
    }
    m_editKind.reset();
    if (!m_selectionMoved) {
        return;
    }
    m_selectionMoved = false;
    SELCHANGE notice{};
    notice.nmhdr.hwndFrom = m_hWnd;
    notice.nmhdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    notice.nmhdr.code = EN_SELCHANGE;
    CallSuper(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&notice.chrg));
    ::SendMessageW(::GetParent(m_hWnd), WM_NOTIFY, notice.nmhdr.idFrom,
                   reinterpret_cast<LPARAM>(&notice));
}

void CRichEdit::ShowContextMenu(LPARAM lParam) {
    // A rich edit has no menu of its own; it gets the edit box's.
    if (::GetFocus() != m_hWnd) {
        ::SetFocus(m_hWnd);
    }
    CHARRANGE range{0, 0};
    CallSuper(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    const bool selected = range.cpMin != range.cpMax;
    const size_t length = InnerState().length;
    const bool all = range.cpMin == 0 && static_cast<size_t>(range.cpMax) >= length;
    EditMenuState state;
    state.undo = CanUndo();
    state.cut = state.copy = state.clear = selected;
    state.paste = IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE;
    state.selectAll = length > 0 && !all;
    POINT caret{};
    GetCaretPos(&caret);
    const POINT at = ContextMenuPoint(m_hWnd, lParam, caret, CaretLineHeight());
    switch (TrackEditMenu(m_hWnd, at, state)) {
        case EditCommand::Undo:
            SendMessage(WM_UNDO);
            break;
        case EditCommand::Cut:
            SendMessage(WM_CUT);
            break;
        case EditCommand::Copy:
            SendMessage(WM_COPY);
            break;
        case EditCommand::Paste:
            SendMessage(WM_PASTE);
            break;
        case EditCommand::Delete:
            SendMessage(WM_CLEAR);
            break;
        case EditCommand::SelectAll:
            SendMessage(EM_SETSEL, 0, -1);
            break;
        case EditCommand::None:
            break;
    }
}

int CRichEdit::CaretLineHeight() const {
    // A plain text in one font has lines of that font's height; the box's
    // font is made for its DPI.
    ClientDC dc(m_hWnd);
    SelectedObject font(dc.get(), m_font);
    TEXTMETRICW metrics{};
    return GetTextMetricsW(dc.get(), &metrics) ? metrics.tmHeight : 0;
}

void CRichEdit::PlaceComposition() {
    HIMC context = ImmGetContext(m_hWnd);
    if (!context) {
        return;
    }
    COMPOSITIONFORM form{};
    form.dwStyle = CFS_POINT;
    GetCaretPos(&form.ptCurrentPos);
    ImmSetCompositionWindow(context, &form);
    LOGFONTW font{};
    if (m_font && GetObjectW(m_font, sizeof(font), &font)) {
        ImmSetCompositionFontW(context, &font);
    }
    ImmReleaseContext(m_hWnd, context);
}

void CRichEdit::RunEdit(std::optional<EditKind> kind) {
    BeginEdit(kind);
    Default();
    EndEdit();
}

void CRichEdit::RunSetText(Message& m) {
    const auto* text = reinterpret_cast<const wchar_t*>(m.lParam);
    // Only CR LF breaks go in, so the text comes back out as it was given.
    std::wstring held = WithCrLfBreaks(text ? text : L"");
    BeginEdit(std::nullopt);
    if (InnerState().length > kLongText) {
        Recreate();
    }
    m_settingText = true;
    m.result = CallSuper(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(held.c_str()));
    m_settingText = false;
    m_breaks.AssignCrLf(held);
    m_lastEdit.reset();
    m_longEdit.reset();
    EndEdit();
}

HWND CRichEdit::CreateTwin(DWORD style, int id) {
    HWND old = m_hWnd;
    wchar_t className[64] = {};
    GetClassNameW(old, className, 64);
    RECT rect = GetWindowRectInParent();
    HWND fresh = CreateWindowExW(
        static_cast<DWORD>(GetWindowLongW(old, GWL_EXSTYLE)), className, L"", style, rect.left,
        rect.top, rect.right - rect.left, rect.bottom - rect.top, ::GetParent(old),
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(old, GWLP_HINSTANCE)), nullptr);
    if (fresh) {
        // Its place in the tab order is the old one's.
        SetWindowPos(fresh, old, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    return fresh;
}

bool CRichEdit::MoveTo(HWND fresh) {
    // The focus goes straight to the new control: lost with the old one, it
    // would come back through the dialog, which selects an edit box's whole
    // text as it gives it the focus.
    if (::GetFocus() == m_hWnd) {
        ::SetFocus(fresh);
    }
    ::DestroyWindow(m_hWnd);  // lets go of this object
    if (!SubclassWindow(fresh)) {
        ::DestroyWindow(fresh);
        return false;
    }
    return true;
}

bool CRichEdit::Recreate() {
    HWND fresh = CreateTwin(GetStyle(), GetDlgCtrlID());
    if (!fresh) {
        return false;
    }
    const bool focused = ::GetFocus() == m_hWnd;
    HFONT font = m_font;
    if (!MoveTo(fresh)) {
        return false;
    }
    MakeTextBox();
    if (font) {
        SetFont(font);
    }
    if (focused) {
        ::SetFocus(m_hWnd);
    }
    return true;
}

bool CRichEdit::BeginReplacement() {
    DropReplacement();
    // No id of the box's while hidden: its notices are not the box's edits.
    HWND fresh = CreateTwin(GetStyle() & ~WS_VISIBLE, 0);
    if (!fresh) {
        return false;
    }
    auto twin = std::make_unique<CRichEdit>();
    if (!twin->SubclassWindow(fresh)) {
        ::DestroyWindow(fresh);
        return false;
    }
    twin->MakeTextBox();
    if (m_font) {
        twin->SetFont(m_font);
    }
    m_twin = std::move(twin);
    return true;
}

bool CRichEdit::TakeReplacement() {
    if (!m_twin || !m_twin->m_hWnd) {
        DropReplacement();
        return false;
    }
    HWND old = m_hWnd;
    HWND fresh = m_twin->m_hWnd;
    ParagraphBreaks breaks = std::move(m_twin->m_breaks);
    const bool ownTextRect = m_twin->m_ownTextRect;
    m_twin.reset();  // lets go of the control, which stays
    const bool focused = ::GetFocus() == old;
    SetWindowLongPtrW(fresh, GWLP_ID, GetDlgCtrlID());
    // Shown before the old one goes, so the window never lacks a box.
    SetWindowPos(fresh, old, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (!MoveTo(fresh)) {
        return false;
    }
    m_breaks = std::move(breaks);
    m_ownTextRect = ownTextRect;
    m_lastEdit.reset();
    m_longEdit.reset();
    if (focused) {
        ::SetFocus(m_hWnd);
    }
    return true;
}

void CRichEdit::DropReplacement() {
    if (!m_twin) {
        return;
    }
    if (m_twin->m_hWnd) {
        ::DestroyWindow(m_twin->m_hWnd);
    }
    m_twin.reset();
}

void CRichEdit::Paste() {
    // Text only, never a picture, an object or formatting; and put in as
    // EM_REPLACESEL puts it, at the selection: Wine's own paste in plain
    // text replaces the whole text.
    std::wstring text;
    {
        ClipboardSession clipboard(m_hWnd);
        if (!clipboard.IsOpen()) {
            return;
        }
        GlobalLockGuard lock(GetClipboardData(CF_UNICODETEXT));
        if (!lock.data()) {
            return;
        }
        const auto* units = static_cast<const wchar_t*>(lock.data());
        text.assign(units, wcsnlen(units, lock.size() / sizeof(wchar_t)));
    }
    ReplaceSelection(WithCrLfBreaks(text));
}

bool CRichEdit::CopySelection() {
    // Our own copy, not the control's: it writes the 8-bit text in the input
    // language's code page, with "?" for every character that it lacks.
    CHARRANGE range{0, 0};
    CallSuper(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    if (range.cpMin < 0 || range.cpMax <= range.cpMin)
        return false;
    std::wstring text = WithCrLfBreaks(
        InnerText(static_cast<size_t>(range.cpMin), static_cast<size_t>(range.cpMax)));
    return CClipboard(m_hWnd).WriteUnicode(text);
}

void CRichEdit::Cut() {
    // What could not be copied is not deleted either.
    if ((GetStyle() & ES_READONLY) || !CopySelection())
        return;
    if (ReplaceLongSelection(std::wstring())) {
        return;
    }
    BeginEdit(EditKind::Deletion);
    CallSuper(WM_CLEAR);
    EndEdit();
}

void CRichEdit::ReplaceSelection(const std::wstring& text) {
    if (!AdmitsOrTells(text) || ReplaceLongSelection(text)) {
        return;
    }
    BeginEdit(EditKind::Insertion);
    CallSuper(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    EndEdit();
}

bool CRichEdit::Admits(const std::wstring& inserted) const {
    if (GetStyle() & ES_READONLY) {
        return true;  // the control refuses it itself
    }
    // Only the stretches that the edit joins or makes can grow.
    const EditState state = InnerState();
    const size_t start = std::min(state.start, state.length);
    const size_t end = std::min(std::max(state.end, start), state.length);
    const size_t reach = RunLoad::kLongest + 1;
    std::wstring joined = InnerText(start - std::min(start, reach), start);
    joined.erase(0, joined.size() - TrailingRun(joined));
    joined += inserted;
    std::wstring after = InnerText(end, std::min(state.length, end + reach));
    joined.append(after, 0, LeadingRun(after));
    return MeasureRuns(joined).longest <= RunLoad::kLongest;
}

bool CRichEdit::AdmitsOrTells(const std::wstring& inserted) {
    if (Admits(inserted)) {
        return true;
    }
    // As an edit box tells of a text over its limit; nothing was inserted.
    ::SendMessageW(::GetParent(m_hWnd), WM_COMMAND,
                   MAKEWPARAM(static_cast<UINT>(GetDlgCtrlID()), EN_MAXTEXT),
                   reinterpret_cast<LPARAM>(m_hWnd));
    return false;
}

bool CRichEdit::ReplaceLongSelection(const std::wstring& inserted, bool undoable) {
    if (GetStyle() & ES_READONLY) {
        return false;
    }
    const EditState state = InnerState();
    const size_t start = std::min(state.start, state.length);
    const size_t end = std::min(std::max(state.end, start), state.length);
    // Wine's control takes time that grows with the square of what goes, a
    // new one time that grows with what remains: about 35 s for half a
    // million characters against 2 s for a megabyte put in anew.
    const std::uint64_t removed = end - start;
    const std::uint64_t remaining = state.length - removed + inserted.size();
    if (removed < kLongText || removed * removed < std::uint64_t{kLongText} * remaining) {
        return false;
    }
    // Read before the control that holds it goes.
    LongEdit undo{m_breaks.ToOuter(start), WithCrLfBreaks(InnerText(start, end)), inserted,
                  m_breaks.ToOuter(start), m_breaks.ToOuter(end)};
    const size_t caret = undo.begin + inserted.size();
    PutLongEdit(undo.begin, m_breaks.ToOuter(end), inserted, caret, caret,
                undoable ? &undo : nullptr, false);
    return true;
}

bool CRichEdit::PutLongEdit(size_t begin, size_t end, const std::wstring& inserted,
                            size_t selectionStart, size_t selectionEnd, LongEdit* keep,
                            bool undone) {
    const size_t length = InnerState().length;
    // A copy: `inserted` may be part of `keep`.
    Edit edit{begin, end, inserted, 0, 0, 0};
    std::wstring text = WithCrLfBreaks(InnerText(0, m_breaks.ToInner(begin)));
    text += inserted;
    text += WithCrLfBreaks(InnerText(m_breaks.ToInner(end), length));
    BeginEdit(std::nullopt);
    if (!PutInNewControl(text)) {
        // Cancelled, or no control to be had: the box stays as it was.
        EndEdit();
        return false;
    }
    m_breaks.AssignCrLf(text);
    CallSuper(EM_SETSEL, static_cast<WPARAM>(m_breaks.ToInner(selectionStart)),
              static_cast<LPARAM>(m_breaks.ToInner(selectionEnd)));
    CallSuper(EM_SCROLLCARET);
    edit.length = TextLength();
    edit.selectionStart = selectionStart;
    edit.selectionEnd = selectionEnd;
    m_lastEdit.reset();
    m_longEdit.reset();
    if (edit.length == text.size()) {
        m_lastEdit = std::move(edit);
        // Before the parent hears of it: a refusal that puts the old text
        // back makes it stale.
        if (keep) {
            m_longEdit = std::move(*keep);
            m_longEditUndone = undone;
        }
    }
    // The parent hears of it as of any edit; a box that did not take the
    // whole text reports no edit, and the parent compares.
    m_announcing = true;
    ::SendMessageW(::GetParent(m_hWnd), WM_COMMAND,
                   MAKEWPARAM(static_cast<UINT>(GetDlgCtrlID()), EN_CHANGE),
                   reinterpret_cast<LPARAM>(m_hWnd));
    m_announcing = false;
    m_selectionMoved = true;
    EndEdit();
    return true;
}

bool CRichEdit::UndoLongEdit(bool redo) {
    if (!m_longEdit || m_longEditUndone != redo || (GetStyle() & ES_READONLY)) {
        return false;
    }
    // Held aside while the new control takes the box's place.
    LongEdit kept = std::move(*m_longEdit);
    m_longEdit.reset();
    bool done = false;
    if (redo) {
        const size_t caret = kept.begin + kept.inserted.size();
        done = PutLongEdit(kept.begin, kept.begin + kept.removed.size(), kept.inserted, caret,
                           caret, &kept, false);
    } else {
        done = PutLongEdit(kept.begin, kept.begin + kept.inserted.size(), kept.removed,
                           kept.selectionStart, kept.selectionEnd, &kept, true);
    }
    if (!done) {
        // Cancelled: the text is as it was, and so is what it can undo.
        m_longEdit = std::move(kept);
    }
    return true;
}

bool CRichEdit::CanUndo() const {
    if (m_longEdit && !m_longEditUndone && !(GetStyle() & ES_READONLY)) {
        return true;
    }
    return CallSuper(EM_CANUNDO) != FALSE;
}

bool CRichEdit::PutInNewControl(const std::wstring& text) {
    CWnd* window = CWnd::FromHandlePermanent(::GetAncestor(m_hWnd, GA_ROOT));
    if (text.size() <= kLongText || !window) {
        if (!Recreate()) {
            return false;
        }
        m_settingText = true;
        CallSuper(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        m_settingText = false;
        return true;
    }
    // A long rest goes in a piece at a time, into a twin that takes the box's
    // place once it holds all of it: the window answers meanwhile, and
    // Escape or closing leaves the box as it was.
    if (!BeginReplacement()) {
        return false;
    }
    CLongWork work(*window);
    CBoxFill fill(*m_twin, text);
    CLongWork::Result result = work.RunInSteps([&](CWorkProgress& progress) {
        const bool done = fill.Step();
        progress.Report(fill.Done(), fill.Total());
        return done;
    });
    if (result == CLongWork::Result::Cancelled || m_twin->GetTextLength() != text.size()) {
        DropReplacement();
        return false;
    }
    return TakeReplacement();
}

void CRichEdit::OnChange() {
    if (m_settingText) {
        return;
    }
    if (m_announcing) {
        // The edit is known already; without it, the box is read whole.
        if (!m_lastEdit) {
            m_breaks.Assign(InnerText(0, InnerState().length));
        }
        return;
    }
    m_lastEdit.reset();
    // Any other edit leaves the text that a long edit's undo would fit.
    m_longEdit.reset();
    EditState after = InnerState();
    std::optional<InnerEdit> edit;
    if (m_editDepth > 0 && m_editKind) {
        edit = InferEdit(*m_editKind, m_before, after);
    }
    if (edit) {
        std::wstring inserted = InnerText(edit->begin, edit->insertedEnd);
        Edit outer{m_breaks.ToOuter(edit->begin),
                   m_breaks.ToOuter(edit->end),
                   WithCrLfBreaks(inserted),
                   0,
                   0,
                   0};
        m_breaks.Replace(edit->begin, edit->end, inserted);
        // The box's own count of its breaks, free to ask, confirms the edit.
        const size_t length = TextLength();
        if (inserted.size() == edit->insertedEnd - edit->begin &&
            after.length + m_breaks.Count() == length) {
            outer.length = length;
            outer.selectionStart = m_breaks.ToOuter(std::min(after.start, after.length));
            outer.selectionEnd = m_breaks.ToOuter(std::min(after.end, after.length));
            m_lastEdit = std::move(outer);
        }
    }
    if (!m_lastEdit) {
        GETTEXTEX how{};
        how.flags = GT_DEFAULT;
        how.codepage = 1200;
        std::wstring inner(after.length + 1, L'\0');
        how.cb = static_cast<DWORD>(inner.size() * sizeof(wchar_t));
        auto got = static_cast<size_t>(CallSuper(EM_GETTEXTEX, reinterpret_cast<WPARAM>(&how),
                                                 reinterpret_cast<LPARAM>(inner.data())));
        inner.resize(std::min(got, after.length));
        m_breaks.Assign(inner);
    }
    // A second notice within the same message starts from here.
    m_before = after;
}
