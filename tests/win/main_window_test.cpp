/*
 * Types into the real main window and checks the codes shown.
 */
#include "harness.h"

#include "res/resource.h"

class MainWindow : public MainWindowTest {};

TEST_F(MainWindow, TypingRendersTheCodes) {
    Click(IDC_TYPE_GBK);
    Click(IDC_RADIX_HEX);
    TypeText(Control(IDC_CHARACTERS), "A中");
    PumpMessages();
    // 中 is D6 D0 in GBK.
    EXPECT_EQ(Text(IDC_CODES), "A D6D0 ");
}
