// The support library's exceptions. They are created with new and thrown as
// pointers; whoever catches one owns it and deletes it.
#pragma once

namespace zub {

// The operation that failed, as VMException::cause.
enum FileCause {
    CauseOpen = 1,
    CauseRead = 2,
    CauseWrite = 3,
    CauseSeek = 4,
    CauseGetPosition = 5,
};

class VMException {
public:
    // Keeps a copy of text; message stays null when text is null.
    // systemError: the C library's error number of the failure, 0 for one
    // the system did not report (a file shorter than expected).
    VMException(int cause, int streamSerial, const char* text, int systemError = 0);
    virtual ~VMException();

    char* message;
    int cause;
    int streamSerial;
    int classTag;
    // Not shown by the Windows program, whose messages are fixed; the native
    // one names the system's reason with it.
    int systemError;

    VMException(const VMException&) = delete;
    VMException& operator=(const VMException&) = delete;
};

class VMFileException : public VMException {
public:
    VMFileException(int cause, int streamSerial, const char* text, int systemError = 0);
};

}  // namespace zub
