// zubmarker: a tiny program the Wine tests seal, run and register as a
// document handler, to see that the stub started it. Started with a
// document, it writes "<document>.opened"; started alone, it writes
// "<its own path>.ran". Either file holds the command line it got.
#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    std::wstring marker;
    if (count >= 2) {
        marker = std::wstring(args[1]) + L".opened";
    } else {
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(NULL, self, MAX_PATH);
        marker = std::wstring(self) + L".ran";
    }
    HANDLE file =
        CreateFileW(marker.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    const wchar_t* line = GetCommandLineW();
    int n = WideCharToMultiByte(CP_UTF8, 0, line, -1, NULL, 0, NULL, NULL);
    std::string utf8(n > 0 ? n - 1 : 0, '\0');
    if (n > 1)
        WideCharToMultiByte(CP_UTF8, 0, line, -1, &utf8[0], n, NULL, NULL);
    DWORD put;
    WriteFile(file, utf8.data(), (DWORD)utf8.size(), &put, NULL);
    CloseHandle(file);
    return 0;
}
