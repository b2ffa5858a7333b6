// The encryption dialog (template 102): phrase, file, hint, and what the
// sealed file does after a successful decryption.
#pragma once

#include "framework/win32/Dialog.h"
#include "sealer/EncryptFields.h"

namespace zub {

class CEncryptDlg : public CDialog {
public:
    // values: the fields the dialog shows and fills; they outlive it.
    explicit CEncryptDlg(EncryptDlgValues& values);
    ~CEncryptDlg() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;

private:
    void OnSysCommand(UINT id, LPARAM lParam, INT_PTR* result);
    BOOL OnPaint();
    HICON OnQueryDragIcon() { return m_hIcon; }
    void OnBrowse();
    void AddAboutItem();
    void UseJapaneseFontForStoredText();
    int StorePhrase(CDataExchange* pDX);

    EncryptDlgValues& m_values;
    // The phrase box's text between reading it and converting it.
    MString m_strTypedPhrase;
    HICON m_hIcon;
    HFONT m_hStoredTextFont;  // null while the dialog's own font serves
};

}  // namespace zub
