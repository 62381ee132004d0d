#pragma once
// The About box: the product's name and version, the maker, and a mail link.

#include "about/win/link_label.h"
#include "win/controls.h"
#include "win/dialog.h"
#include "win/dpi.h"

class CAboutDialog : public WithMessageMap<CAboutDialog, CDialog> {
public:
    CAboutDialog();

    CLinkLabel m_contactLink;
    CStatic m_title;
    CStatic m_icon;
    // The title's font at the box's DPI, shared with every About box at it.
    CFontRef m_titleFont;

    static MessageMap<CAboutDialog> Map();

protected:
    void DoDataExchange(CDataExchange& dx) override;
    BOOL OnInitDialog() override;
    void OnDpiChanged() override;

private:
    // The title's font and the icon, for the box's DPI.
    void ApplyDpi();
    void OnCtlColor();
};
