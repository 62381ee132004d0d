#include "app/win/code_dialog.h"
#include "app/win/details_link.h"
#include "app/window_placement.h"
#include "palette/win/common_chars_dialog.h"

namespace {

ScreenRect ScreenRectOf(const RECT& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

}  // namespace

void CCodeDialog::PlaceHelper(CWnd& helper, const std::optional<RECT>& last) {
    const RECT size = helper.GetWindowRect();
    HelperPlacement placement{ScreenRectOf(GetWindowRect()),
                              ScreenRectOf(m_characters.GetWindowRect()),
                              ScreenRectOf(WorkArea()),
                              {},
                              size.right - size.left,
                              size.bottom - size.top,
                              std::nullopt};
    CWnd* const others[] = {m_palette, m_details->Window()};
    for (CWnd* other : others) {
        if (other && other != &helper && other->m_hWnd && IsWindowVisible(other->m_hWnd)) {
            placement.helpers.push_back(ScreenRectOf(other->GetWindowRect()));
        }
    }
    if (last) {
        placement.last = ScreenRectOf(*last);
    }
    const ScreenRect placed = PlaceHelperWindow(placement);
    helper.MoveWindow(RECT{placed.left, placed.top, placed.right, placed.bottom});
}
