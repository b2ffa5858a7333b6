// Identifiers of the opener's two dialog templates and their controls,
// shared by the resource script and the code.
#pragma once

#define IDD_DECRYPT 101
#define IDD_PROGRESS 102

#define IDC_PHRASE 1000
#define IDC_SAVE_PATH 1001
#define IDC_BROWSE 1002
#define IDC_HINT 1003
