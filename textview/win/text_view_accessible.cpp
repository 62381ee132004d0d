/*
 * Answers accessibility clients about the text view: one COM object gives the name, value, role
 * and state of the view itself and hands nearly everything else to the system's standard object
 * for the same window. CreateTextViewAccessible obtains that standard object first, and the
 * wrapper holds it until its own last Release. Name, value and state are worked out anew at each
 * query, so nothing kept here goes stale when the text, label or focus changes. Queries about
 * those properties for a child other than CHILDID_SELF go to the standard object.
 */
#include "textview/win/text_view_accessible.h"

#include <new>
#include <string>

#include "win/text.h"

namespace {

// The type is tested first because lVal shares a union with the other members and means a child id
// only under VT_I4. An empty VARIANT is therefore not taken for the view itself.
bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// A field is named by the label before it: the static text or group box that
// comes just before it among its siblings, with its mnemonic marks taken out.
std::wstring LabelOf(HWND view) {
    // Hidden siblings are skipped, but the search ends at the first visible one: if that is no
    // label, the view has no name, even with a label further back.
    HWND before = GetWindow(view, GW_HWNDPREV);
    while (before && !IsWindowVisible(before)) {
        before = GetWindow(before, GW_HWNDPREV);
    }
    if (!before) {
        return {};
    }
    // A longer class name is cut to 15 characters, which can't equal either six-letter name below,
    // so the small buffer causes no false match.
    wchar_t className[16] = {};
    GetClassNameW(before, className, 16);
    LONG style = GetWindowLongW(before, GWL_STYLE);
    // Push buttons and check boxes share the class Button with group boxes. The button type is a
    // number in the low bits, not a set of flags, so it is masked and compared whole:
    // BS_AUTOCHECKBOX (3) has bits in common with BS_GROUPBOX (7).
    bool label = lstrcmpiW(className, L"Static") == 0 ||
                 (lstrcmpiW(className, L"Button") == 0 && (style & BS_TYPEMASK) == BS_GROUPBOX);
    if (!label) {
        return {};
    }
    std::wstring text = WindowText(before);
    std::wstring name;
    // An ampersand is dropped and the character after it copied untested, so "&Code" gives "Code"
    // and "A && B" gives "A & B". A lone ampersand at the very end is kept.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size()) {
            ++i;
        }
        name.push_back(text[i]);
    }
    return name;
}

// The system's own object for the window's client area does the rest: where
// it is, what is around it, hit tests.
class TextViewAccessible : public IAccessible {
public:
    // Takes over the caller's reference to `standard` without an AddRef; the destructor gives it
    // back.
    TextViewAccessible(HWND view, IAccessible* standard) : m_view(view), m_standard(standard) {}
    virtual ~TextViewAccessible() { m_standard->Release(); }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (!object) {
            return E_POINTER;
        }
        // The three interfaces form one inheritance chain, so a single pointer serves them all,
        // and asking for IUnknown always yields the same identity, as COM requires.
        if (id == IID_IUnknown || id == IID_IDispatch || id == IID_IAccessible) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_references); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because m_references no longer exists after the delete.
        LONG left = InterlockedDecrement(&m_references);
        if (left == 0) {
            delete this;
        }
        return static_cast<ULONG>(left);
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return m_standard->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return m_standard->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return m_standard->GetIDsOfNames(id, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override {
        // Only the type information is borrowed from the standard object; the call is made on
        // `this`. Forwarding Invoke whole would give late-bound callers the standard object's name
        // and value instead of the ones here.
        ITypeInfo* info = nullptr;
        HRESULT hr = m_standard->GetTypeInfo(0, locale, &info);
        if (FAILED(hr) || !info) {
            return FAILED(hr) ? hr : E_NOTIMPL;
        }
        hr = info->Invoke(static_cast<IAccessible*>(this), member, flags, parameters, result,
                          exception, argumentError);
        info->Release();
        (void)id;
        return hr;
    }

    // IAccessible: what makes it a read-only text field.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!name) {
            return E_POINTER;
        }
        if (!IsSelf(child)) {
            return m_standard->get_accName(child, name);
        }
        // S_FALSE with a null string means that there is no name, which callers can tell from a
        // failure.
        std::wstring label = LabelOf(m_view);
        *name = nullptr;
        if (label.empty()) {
            return S_FALSE;
        }
        *name = SysAllocStringLen(label.data(), static_cast<UINT>(label.size()));
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        if (!value) {
            return E_POINTER;
        }
        if (!IsSelf(child)) {
            return m_standard->get_accValue(child, value);
        }
        // An empty text still gives a non-null BSTR of length zero, so null here means only that
        // memory ran out.
        std::wstring text = TextViewAccessibleValue(m_view);
        *value = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        return *value ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role) {
            return E_POINTER;
        }
        if (!IsSelf(child)) {
            return m_standard->get_accRole(child, role);
        }
        role->vt = VT_I4;
        role->lVal = ROLE_SYSTEM_TEXT;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!state) {
            return E_POINTER;
        }
        if (!IsSelf(child)) {
            return m_standard->get_accState(child, state);
        }
        LONG bits = STATE_SYSTEM_READONLY | STATE_SYSTEM_FOCUSABLE;
        // GetFocus sees only the calling thread's focus, so the focused bit depends on this
        // running on the view's thread.
        if (GetFocus() == m_view) {
            bits |= STATE_SYSTEM_FOCUSED;
        }
        // Also true when the view itself is shown but a parent window is hidden.
        if (!IsWindowVisible(m_view)) {
            bits |= STATE_SYSTEM_INVISIBLE;
        }
        if (!IsWindowEnabled(m_view)) {
            bits |= STATE_SYSTEM_UNAVAILABLE;
        }
        state->vt = VT_I4;
        state->lVal = bits;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_ACCESSDENIED; }

    // The rest as the system's client object has them.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return m_standard->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        return m_standard->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return m_standard->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return m_standard->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override {
        return m_standard->get_accHelp(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return m_standard->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override {
        return m_standard->get_accKeyboardShortcut(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return m_standard->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return m_standard->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return m_standard->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        return m_standard->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        return m_standard->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return m_standard->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
        return m_standard->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return m_standard->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return m_standard->put_accName(child, name);
    }

private:
    // Not owned: nothing here destroys the window.
    HWND m_view;
    // Never null, since creation stops without it; the forwarding methods rely on that and don't
    // check.
    IAccessible* m_standard;
    // Starts at 1 for the creator, so a new object is returned without an AddRef.
    LONG m_references = 1;
};

}  // namespace

// The caller owns the returned reference and must Release it; null means no object could be made.
IAccessible* CreateTextViewAccessible(HWND view) {
    IAccessible* standard = nullptr;
    if (FAILED(CreateStdAccessibleObject(view, OBJID_CLIENT, IID_IAccessible,
                                         reinterpret_cast<void**>(&standard))) ||
        !standard) {
        return nullptr;
    }
    return new (std::nothrow) TextViewAccessible(view, standard);
}
