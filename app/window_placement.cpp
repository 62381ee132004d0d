#include "app/window_placement.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace {

long Overlap(const ScreenRect& a, const ScreenRect& b) {
    const long width = std::min(a.right, b.right) - std::max(a.left, b.left);
    const long height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return width > 0 && height > 0 ? width * height : 0;
}

bool Inside(const ScreenRect& rect, const ScreenRect& work) {
    return rect.left >= work.left && rect.top >= work.top && rect.right <= work.right &&
           rect.bottom <= work.bottom;
}

// Where a window of `size` starting at `at` stays within [low, high); at
// `low` when it is larger than that.
long Clamp(long at, long size, long low, long high) {
    return std::max(low, std::min(at, high - size));
}

enum class Side { Right, Left, Below, Above, Apart, Over };

Side SideOf(const ScreenRect& rect, const ScreenRect& main) {
    const bool level = rect.top < main.bottom && rect.bottom > main.top;
    const bool inColumn = rect.left < main.right && rect.right > main.left;
    if (level && rect.left >= main.right) {
        return Side::Right;
    }
    if (level && rect.right <= main.left) {
        return Side::Left;
    }
    if (inColumn && rect.top >= main.bottom) {
        return Side::Below;
    }
    if (inColumn && rect.bottom <= main.top) {
        return Side::Above;
    }
    return Overlap(rect, main) ? Side::Over : Side::Apart;
}

// How far the window is from the place it would take on its side, aligned
// with the main window's top or left edge and touching it.
long Distance(const ScreenRect& rect, const ScreenRect& main, Side side) {
    const long width = rect.right - rect.left;
    const long height = rect.bottom - rect.top;
    long x = main.right;
    long y = main.top;
    if (side == Side::Left) {
        x = main.left - width;
    } else if (side == Side::Below) {
        x = main.left;
        y = main.bottom;
    } else if (side == Side::Above) {
        x = main.left;
        y = main.top - height;
    }
    return std::labs(rect.left - x) + std::labs(rect.top - y);
}

}  // namespace

ScreenRect PlaceHelperWindow(const HelperPlacement& p) {
    const long w = p.width;
    const long h = p.height;
    const auto at = [&](long x, long y) { return ScreenRect{x, y, x + w, y + h}; };
    const auto coversHelper = [&](const ScreenRect& rect) {
        return std::any_of(p.helpers.begin(), p.helpers.end(),
                           [&](const ScreenRect& helper) { return Overlap(rect, helper) > 0; });
    };
    if (p.last) {
        const ScreenRect last = at(p.last->left, p.last->top);
        if (Inside(last, p.work) && !coversHelper(last)) {
            return last;
        }
    }

    // The edges a window may stand against: those of the main window, of its
    // characters box, of the other helpers and of the work area.
    std::vector<long> xs{p.main.right,       p.main.left - w,       p.main.left, p.main.right - w,
                         p.characters.right, p.characters.left - w, p.work.left, p.work.right - w};
    std::vector<long> ys{p.main.top,        p.main.bottom,       p.main.top - h,
                         p.main.bottom - h, p.characters.bottom, p.characters.top - h,
                         p.work.top,        p.work.bottom - h};
    for (const ScreenRect& helper : p.helpers) {
        xs.insert(xs.end(), {helper.right, helper.left - w});
        ys.insert(ys.end(), {helper.bottom, helper.top - h});
    }

    using Score = std::tuple<long, long, int, long>;
    ScreenRect best{};
    Score bestScore{};
    bool found = false;
    for (long x : xs) {
        for (long y : ys) {
            const ScreenRect rect =
                at(Clamp(x, w, p.work.left, p.work.right), Clamp(y, h, p.work.top, p.work.bottom));
            long covered = Overlap(rect, p.characters);
            for (const ScreenRect& helper : p.helpers) {
                covered += Overlap(rect, helper);
            }
            const Side side = SideOf(rect, p.main);
            const Score score{covered, Overlap(rect, p.main), static_cast<int>(side),
                              Distance(rect, p.main, side)};
            if (!found || score < bestScore) {
                best = rect;
                bestScore = score;
                found = true;
            }
        }
    }
    return best;
}
