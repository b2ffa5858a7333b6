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
    VMException(int cause, int streamSerial, const char* text);
    virtual ~VMException();

    char* message;
    int cause;
    int streamSerial;
    int classTag;

    VMException(const VMException&) = delete;
    VMException& operator=(const VMException&) = delete;
};

class VMFileException : public VMException {
public:
    VMFileException(int cause, int streamSerial, const char* text);
};

}  // namespace zub
