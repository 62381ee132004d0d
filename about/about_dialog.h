#pragma once
// The About box: the product's name and version, the maker, and a mail link.

#include "about/link_label.h"
#include "win/controls.h"
#include "win/dialog.h"

class CAboutDialog : public WithMessageMap<CAboutDialog, CDialog> {
public:
    CAboutDialog();

    CLinkLabel m_contactLink;
    CStatic m_title;
    // Deleted with the dialog object, after the window that used it is gone.
    CFont m_titleFont;

    static MessageMap<CAboutDialog> Map();

protected:
    void DoDataExchange(CDataExchange& dx) override;
    BOOL OnInitDialog() override;

private:
    void OnCtlColor();
};
