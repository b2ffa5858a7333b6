// zublocker: holds a file open the way another program that is using it
// would, so that nobody else may open it, until a line arrives on stdin or
// stdin closes. Answers "locked" once the file is held.
//
//   zublocker <path>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2)
        return 2;
    HANDLE file = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD count;
    if (file == INVALID_HANDLE_VALUE) {
        WriteFile(out, "error\n", 6, &count, NULL);
        return 1;
    }
    WriteFile(out, "locked\n", 7, &count, NULL);
    char c;
    ReadFile(GetStdHandle(STD_INPUT_HANDLE), &c, 1, &count, NULL);
    CloseHandle(file);
    return 0;
}
