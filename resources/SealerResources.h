// Ids of the sealer's resources and of the controls in its dialogs, shared by
// the resource script and the code. Macros only: the resource compiler reads
// this file as well.
#pragma once

#define IDD_ABOUTBOX 100
#define IDD_ENCRYPT 102
#define IDR_MAINFRAME 128
#define IDR_STUB_IMAGE 130
#define IDD_PROGRESS 131

#define IDC_PASSWORD 1000
#define IDC_FILE 1001
#define IDC_BROWSE 1002
#define IDC_HINT 1004
#define IDC_ACTION 1008
#define IDC_HINT_PREFIX 1009
#define IDC_STRONG 1010
#define IDC_FORMAT_NOTE 1011
#define IDC_HELP_BUTTON 57670

// System menu command of the about box item.
#define IDM_ABOUTBOX 16
