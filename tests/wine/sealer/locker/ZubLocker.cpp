// zublocker: holds a file open the way another program that is using it
// would, until a line arrives on stdin or stdin closes. Answers "locked" once
// the file is held.
//
//   zublocker <path>            nobody else may open the file
//   zublocker --scanner <path>  as a virus scanner or indexer holds a file
//                               it examines: others may still open, read and
//                               write it, but not delete or replace it
#include <wchar.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    bool scanner = argc == 3 && wcscmp(argv[1], L"--scanner") == 0;
    if (argc != 2 && !scanner)
        return 2;
    const wchar_t* path = argv[argc - 1];
    HANDLE file = scanner ? CreateFileW(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL)
                          : CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING,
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
