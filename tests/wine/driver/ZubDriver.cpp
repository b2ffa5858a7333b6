// zubdriver: a Win32 console program that works the stub's windows as a
// person would, for the Wine tests. It reads one command per line on stdin
// and answers each with one line on stdout, both UTF-8:
//
//   find <ms> <title>    wait for a visible top-level window with this title
//   findwith <ms> <id>   the same for one that has a control of this id
//   msgbox <ms>          wait for a message box; answers
//                        "ok <caption>\t<text>\t<button ids>\t<owner title or ->"
//   gone <ms>            wait until the current window has gone
//   text <id>            text of a control of the current window
//   settext <id> <text>  set a control's text
//   press <id>           press a button of the current window (posted, so a
//                        message box it opens does not block the driver)
//   rect <id>            screen rectangle and visibility of a control, id 0
//                        for the current window: "ok left top right bottom visible"
//   client               client area of the current window: "ok width height left top"
//   screen               size of the screen: "ok width height"
//   windows              visible top-level windows: "ok class:title|class:title..."
//   children             controls of the current window: "ok id:class:text|..."
//   select <id> <index>  select an item of a combo box (posted notification)
//   click <id>           click a control itself, as a check box wants (posted)
//   syscommand <cmd>     choose a system menu command of the current window (posted)
//   checked <id>         state of a check box: "ok 0" or "ok 1"
//   tabnext <id>         the control the Tab key goes to from this one: "ok <id>"
//   answers <ms>         whether the current window answers a message within the
//                        time: "ok", or "timeout" while its thread is busy
//   hold <path>          open a file as a scanner does, sharing reading and
//                        writing but not deleting, and keep it open
//   release <ms>         close the held file that many milliseconds from now
//   folder <name>        a folder of the session's user: "temp" (GetTempPath)
//                        or "documents"; answers "ok <path>" without a final backslash
//   quit
//
// Texts use the escapes \n \r \t \\. Failures answer "error ..." or
// "timeout". Waits poll with a deadline.
#include <windows.h>
// windows.h first: the shell's header builds on its types.
#include <shlobj.h>

#include <string>
#include <vector>

#include "LineEscape.h"

namespace {

using zubline::Escape;
using zubline::Unescape;

HWND current = NULL;

std::string ToUtf8(const std::wstring& text) {
    if (text.empty())
        return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), NULL, 0, NULL, NULL);
    std::string out(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), &out[0], n, NULL, NULL);
    return out;
}

std::wstring FromUtf8(const std::string& text) {
    if (text.empty())
        return std::wstring();
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), (int)text.size(), NULL, 0);
    std::wstring out(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), (int)text.size(), &out[0], n);
    return out;
}

// WM_GETTEXT, not GetWindowText: for a control of another process only the
// message reaches the text the control itself holds (an edit's contents).
std::wstring WindowText(HWND window) {
    static wchar_t buffer[65536];
    DWORD_PTR n = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, 65536, (LPARAM)buffer, SMTO_ABORTIFHUNG, 5000, &n))
        return std::wstring();
    return std::wstring(buffer, n);
}

// A top-level window's title as the system keeps it, without a message to
// the window: finding a window whose thread is busy must not wait for it.
std::wstring TitleOf(HWND window) {
    wchar_t buffer[1024];
    int n = GetWindowTextW(window, buffer, 1024);
    return std::wstring(buffer, n > 0 ? n : 0);
}

std::wstring ClassOf(HWND window) {
    wchar_t buffer[256];
    int n = GetClassNameW(window, buffer, 256);
    return std::wstring(buffer, n > 0 ? n : 0);
}

BOOL CALLBACK CollectVisible(HWND window, LPARAM list) {
    if (IsWindowVisible(window))
        ((std::vector<HWND>*)list)->push_back(window);
    return TRUE;
}

std::vector<HWND> TopLevelWindows() {
    std::vector<HWND> windows;
    EnumWindows(CollectVisible, (LPARAM)&windows);
    return windows;
}

const int kMessageBoxButtons[] = {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO};

// A message box is a dialog with its text in a static of id 0xFFFF and at
// least one of the standard buttons; the stub's own dialog has those too,
// but also its phrase control 1000.
bool IsMessageBox(HWND window) {
    if (ClassOf(window) != L"#32770" || !GetDlgItem(window, 0xFFFF) || GetDlgItem(window, 1000))
        return false;
    for (int id : kMessageBoxButtons) {
        if (GetDlgItem(window, id))
            return true;
    }
    return false;
}

template <typename Test>
HWND WaitFor(DWORD milliseconds, Test test) {
    DWORD start = GetTickCount();
    for (;;) {
        for (HWND window : TopLevelWindows()) {
            if (test(window))
                return window;
        }
        if (GetTickCount() - start >= milliseconds)
            return NULL;
        Sleep(50);
    }
}

std::string Find(DWORD ms, const std::string& title) {
    std::wstring wanted = FromUtf8(title);
    HWND found = WaitFor(ms, [&](HWND w) { return TitleOf(w) == wanted; });
    if (!found)
        return "timeout";
    current = found;
    return "ok";
}

std::string FindWith(DWORD ms, int id) {
    HWND found = WaitFor(ms, [&](HWND w) { return GetDlgItem(w, id) != NULL; });
    if (!found)
        return "timeout";
    current = found;
    return "ok";
}

std::string MessageBoxNow(DWORD ms) {
    HWND box = WaitFor(ms, IsMessageBox);
    if (!box)
        return "timeout";
    current = box;
    std::string buttons;
    for (int id : kMessageBoxButtons) {
        HWND button = GetDlgItem(box, id);
        if (button && IsWindowVisible(button))
            buttons += (buttons.empty() ? "" : ",") + std::to_string(id);
    }
    HWND owner = GetWindow(box, GW_OWNER);
    std::string ownerTitle = owner ? ToUtf8(WindowText(owner)) : "-";
    return "ok " + Escape(ToUtf8(WindowText(box))) + "\t" +
           Escape(ToUtf8(WindowText(GetDlgItem(box, 0xFFFF)))) + "\t" + buttons + "\t" + Escape(ownerTitle);
}

std::string Gone(DWORD ms) {
    DWORD start = GetTickCount();
    while (current && IsWindow(current) && IsWindowVisible(current)) {
        if (GetTickCount() - start >= ms)
            return "timeout";
        Sleep(50);
    }
    current = NULL;
    return "ok";
}

HWND Control(int id) {
    return id == 0 ? current : GetDlgItem(current, id);
}

std::string Text(int id) {
    HWND control = Control(id);
    if (!control)
        return "error no control " + std::to_string(id);
    return "ok " + Escape(ToUtf8(WindowText(control)));
}

std::string SetText(int id, const std::string& text) {
    HWND control = Control(id);
    if (!control)
        return "error no control " + std::to_string(id);
    SendMessageW(control, WM_SETTEXT, 0, (LPARAM)FromUtf8(Unescape(text)).c_str());
    return "ok";
}

std::string Press(int id) {
    if (!current || !IsWindow(current))
        return "error no window";
    PostMessageW(current, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(current, id));
    return "ok";
}

std::string Rect(int id) {
    HWND control = Control(id);
    RECT r;
    if (!control || !GetWindowRect(control, &r))
        return "error no control " + std::to_string(id);
    return "ok " + std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) +
           " " + std::to_string(r.bottom) + " " + (IsWindowVisible(control) ? "1" : "0");
}

std::string Client() {
    RECT r;
    if (!current || !GetClientRect(current, &r))
        return "error no window";
    POINT origin = {0, 0};
    ClientToScreen(current, &origin);
    return "ok " + std::to_string(r.right) + " " + std::to_string(r.bottom) + " " + std::to_string(origin.x) +
           " " + std::to_string(origin.y);
}

std::string Screen() {
    return "ok " + std::to_string(GetSystemMetrics(SM_CXSCREEN)) + " " +
           std::to_string(GetSystemMetrics(SM_CYSCREEN));
}

std::string Select(int id, int index) {
    HWND control = Control(id);
    if (!control)
        return "error no control " + std::to_string(id);
    if (SendMessageW(control, CB_SETCURSEL, (WPARAM)index, 0) != index)
        return "error no item " + std::to_string(index);
    PostMessageW(current, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)control);
    return "ok";
}

std::string Click(int id) {
    HWND control = Control(id);
    if (!control)
        return "error no control " + std::to_string(id);
    PostMessageW(control, BM_CLICK, 0, 0);
    return "ok";
}

std::string SystemCommand(int command) {
    if (!current || !IsWindow(current))
        return "error no window";
    PostMessageW(current, WM_SYSCOMMAND, (WPARAM)command, 0);
    return "ok";
}

std::string Checked(int id) {
    HWND control = Control(id);
    if (!control)
        return "error no control " + std::to_string(id);
    return SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? "ok 1" : "ok 0";
}

std::string TabNext(int id) {
    HWND control = Control(id);
    if (!control)
        return "error no control " + std::to_string(id);
    HWND next = GetNextDlgTabItem(current, control, FALSE);
    return next ? "ok " + std::to_string(GetDlgCtrlID(next)) : "error no tab stop";
}

std::string Answers(int milliseconds) {
    if (!current || !IsWindow(current))
        return "error no window";
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(current, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, (UINT)milliseconds, &result))
        return IsWindow(current) ? "timeout" : "error no window";
    return "ok";
}

HANDLE held = INVALID_HANDLE_VALUE;

std::string Hold(const std::string& path) {
    if (held != INVALID_HANDLE_VALUE)
        return "error already holding a file";
    held = CreateFileW(FromUtf8(Unescape(path)).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    return held != INVALID_HANDLE_VALUE ? "ok" : "error cannot open " + std::to_string(GetLastError());
}

DWORD WINAPI CloseLater(void* milliseconds) {
    Sleep((DWORD)(UINT_PTR)milliseconds);
    CloseHandle(held);
    held = INVALID_HANDLE_VALUE;
    return 0;
}

// The driver goes on answering while the file is held.
std::string Release(int milliseconds) {
    if (held == INVALID_HANDLE_VALUE)
        return "error holding no file";
    HANDLE thread = CreateThread(NULL, 0, CloseLater, (void*)(UINT_PTR)milliseconds, 0, NULL);
    if (!thread)
        return "error no thread";
    CloseHandle(thread);
    return "ok";
}

std::string Folder(const std::string& name) {
    wchar_t path[MAX_PATH];
    if (name == "temp") {
        DWORD n = GetTempPathW(MAX_PATH, path);
        if (n == 0 || n >= MAX_PATH)
            return "error no temporary folder";
    } else if (name == "documents") {
        if (SHGetFolderPathW(NULL, CSIDL_PERSONAL, NULL, SHGFP_TYPE_CURRENT, path) != S_OK)
            return "error no documents folder";
    } else {
        return "error unknown folder " + name;
    }
    std::wstring folder = path;
    while (!folder.empty() && folder.back() == L'\\')
        folder.pop_back();
    return "ok " + Escape(ToUtf8(folder));
}

std::string Windows() {
    std::string list;
    for (HWND window : TopLevelWindows())
        list += (list.empty() ? "" : "|") + ToUtf8(ClassOf(window)) + ":" + ToUtf8(WindowText(window));
    return "ok " + Escape(list);
}

BOOL CALLBACK CollectChild(HWND window, LPARAM list) {
    ((std::vector<HWND>*)list)->push_back(window);
    return TRUE;
}

std::string Children() {
    if (!current || !IsWindow(current))
        return "error no window";
    std::vector<HWND> children;
    EnumChildWindows(current, CollectChild, (LPARAM)&children);
    std::string list;
    for (HWND child : children) {
        list += (list.empty() ? "" : "|") + std::to_string(GetDlgCtrlID(child)) + ":" +
                ToUtf8(ClassOf(child)) + ":" + ToUtf8(WindowText(child));
    }
    return "ok " + Escape(list);
}

std::string Run(const std::string& line) {
    size_t space = line.find(' ');
    std::string verb = line.substr(0, space);
    std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    size_t space2 = rest.find(' ');
    std::string first = rest.substr(0, space2);
    std::string tail = space2 == std::string::npos ? "" : rest.substr(space2 + 1);
    int number = atoi(first.c_str());
    if (verb == "find")
        return Find(number, tail);
    if (verb == "findwith")
        return FindWith(number, atoi(tail.c_str()));
    if (verb == "msgbox")
        return MessageBoxNow(number);
    if (verb == "gone")
        return Gone(number);
    if (verb == "text")
        return Text(number);
    if (verb == "settext")
        return SetText(number, tail);
    if (verb == "press")
        return Press(number);
    if (verb == "rect")
        return Rect(number);
    if (verb == "client")
        return Client();
    if (verb == "screen")
        return Screen();
    if (verb == "windows")
        return Windows();
    if (verb == "children")
        return Children();
    if (verb == "select")
        return Select(number, atoi(tail.c_str()));
    if (verb == "click")
        return Click(number);
    if (verb == "syscommand")
        return SystemCommand(number);
    if (verb == "checked")
        return Checked(number);
    if (verb == "tabnext")
        return TabNext(number);
    if (verb == "answers")
        return Answers(number);
    if (verb == "hold")
        return Hold(rest);
    if (verb == "release")
        return Release(number);
    if (verb == "folder")
        return Folder(rest);
    return "error unknown command " + verb;
}

bool ReadLine(HANDLE in, std::string& line) {
    line.clear();
    char c;
    DWORD got;
    while (ReadFile(in, &c, 1, &got, NULL) && got == 1) {
        if (c == '\n')
            return true;
        if (c != '\r')
            line += c;
    }
    return !line.empty();
}

void WriteLine(HANDLE out, const std::string& line) {
    std::string text = line + "\n";
    DWORD put;
    WriteFile(out, text.data(), (DWORD)text.size(), &put, NULL);
}

}  // namespace

int main() {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    WriteLine(out, "ready");
    std::string line;
    while (ReadLine(in, line)) {
        if (line == "quit")
            break;
        WriteLine(out, Run(line));
    }
    return 0;
}
