// Where the palette and the details window open, as rectangles alone.
#include "app/window_placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A main window at the top-left of a 1280 x 1024 screen with a taskbar.
constexpr ScreenRect kWork{0, 0, 1280, 984};
constexpr ScreenRect kMain{0, 0, 480, 380};
constexpr ScreenRect kCharacters{21, 45, 365, 200};

struct PlaceCase {
    const char* name;
    ScreenRect main;
    ScreenRect characters;
    ScreenRect work;
    std::vector<ScreenRect> helpers;
    long width;
    long height;
    std::optional<ScreenRect> last;
    ScreenRect placed;
};
void PrintTo(const PlaceCase& c, std::ostream* out) {
    *out << c.name;
}

const PlaceCase kPlaceCases[] = {
    {"RightOfTheMainWindow", kMain, kCharacters, kWork, {}, 300, 400, {}, {480, 0, 780, 400}},
    {"LeftWhenTheRightHasNoRoom",
     {900, 100, 1260, 480},
     {921, 145, 1245, 300},
     kWork,
     {},
     300,
     400,
     {},
     {600, 100, 900, 500}},
    {"BelowWhenNeitherSideHasRoom",
     {0, 0, 1100, 500},
     {21, 45, 1085, 300},
     kWork,
     {},
     300,
     400,
     {},
     {0, 500, 300, 900}},
    {"AboveWhenBelowHasNoRoom",
     {0, 500, 1100, 984},
     {21, 545, 1085, 800},
     kWork,
     {},
     300,
     400,
     {},
     {0, 100, 300, 500}},
    // The other helper stands right of the main window; this one goes on
    // beside it, still level with the main window.
    {"BesideTheOtherHelper",
     kMain,
     kCharacters,
     kWork,
     {{480, 0, 780, 560}},
     220,
     200,
     {},
     {780, 0, 1000, 200}},
    {"BelowWhenTheOtherHelperTakesTheRight",
     kMain,
     kCharacters,
     kWork,
     {{480, 0, 1280, 600}},
     220,
     200,
     {},
     {0, 380, 220, 580}},
    // No side has room: over the main window, clear of its characters box,
    // covering as little of it as the work area allows.
    {"OverTheMainWindowClearOfTheBox",
     {0, 0, 1000, 800},
     {20, 40, 700, 300},
     {0, 0, 1280, 1024},
     {},
     430,
     390,
     {},
     {850, 634, 1280, 1024}},
    {"OverTheBoxAsLittleAsItMust",
     {0, 0, 800, 600},
     {20, 40, 780, 300},
     {0, 0, 800, 600},
     {},
     400,
     400,
     {},
     {400, 200, 800, 600}},
    {"TallerThanTheWorkAreaFromItsTop",
     kMain,
     kCharacters,
     kWork,
     {},
     300,
     1131,
     {},
     {480, 0, 780, 1131}},
    // A monitor left of the main one, its taskbar on top; the main window
    // reaches below the work area.
    {"InsideAWorkAreaLeftOfTheOrigin",
     {-1200, 700, -720, 1080},
     {-1179, 745, -835, 900},
     {-1280, 40, 0, 1024},
     {},
     300,
     400,
     {},
     {-720, 624, -420, 1024}},
    // Where the user put it, even over the box, in the size it has now.
    {"AtTheLastPlace",
     kMain,
     kCharacters,
     kWork,
     {},
     300,
     400,
     ScreenRect{40, 50, 200, 100},
     {40, 50, 340, 450}},
    {"NotAtALastPlaceThatAnotherHelperTookSince",
     kMain,
     kCharacters,
     kWork,
     {{480, 0, 700, 200}},
     300,
     400,
     ScreenRect{480, 0, 780, 400},
     {480, 200, 780, 600}},
    {"NotAtALastPlaceOffTheWorkArea",
     kMain,
     kCharacters,
     kWork,
     {},
     300,
     400,
     ScreenRect{1300, 0, 1600, 400},
     {480, 0, 780, 400}},
};

class HelperWindowPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(HelperWindowPlace, IsTheExpectedRectangle) {
    const PlaceCase& c = GetParam();
    HelperPlacement placement{c.main, c.characters, c.work, c.helpers, c.width, c.height, c.last};
    ScreenRect placed = PlaceHelperWindow(placement);
    EXPECT_EQ(placed.left, c.placed.left);
    EXPECT_EQ(placed.top, c.placed.top);
    EXPECT_EQ(placed.right, c.placed.right);
    EXPECT_EQ(placed.bottom, c.placed.bottom);
}

INSTANTIATE_TEST_SUITE_P(Cases, HelperWindowPlace, ::testing::ValuesIn(kPlaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
