// One sealed file being read, whatever its format: what the native opener
// needs of a format to show it (--info), check it (--test) and restore it.
// A format is told apart by its trailer; OpenSealedFile picks the reader,
// and adding a format is a reader of its own and a line there.
#pragma once

#include <stdint.h>

#include <memory>
#include <string>

#include "SealedFileInfo.h"
#include "terminal/ExitStatus.h"

namespace zub {

// A failed step: its exit status and the message to show (UTF-8, one line).
struct Failure {
    ExitStatus status;
    std::string message;
};

// Where a restore puts the content: each piece once it has passed its check,
// in order. A stream cannot take back what it was given, so nothing is
// handed over before its check.
class PlainOutput {
public:
    // False with `error` set (one line) when the bytes cannot be written.
    virtual bool Put(const uint8_t* data, uint64_t size, std::string& error) = 0;
    // How far the run is, in bytes of the sealed content.
    virtual void Progress(uint64_t done, uint64_t total) { (void)done, (void)total; }

protected:
    ~PlainOutput() {}
};

class SealedFileReader {
public:
    virtual ~SealedFileReader() {}

    // The fields every format shows before a phrase is asked: --info and
    // --json print them, the opener takes the name and hint from them.
    virtual const SealedFileInfo& Info() const = 0;

    // The phrase in CP932, trailing line breaks removed, not empty.
    virtual void SetPhrase(const std::string& phrase) = 0;

    // Whether the phrase opens the file, where the format can tell before
    // any content is read (a file of the strong format carries a check of
    // its own); true where it cannot, and Restore tells it later. Called
    // before any output exists: false with kExitWrongPhrase for a wrong
    // phrase.
    virtual bool VerifyPhrase(Failure& failure) {
        (void)failure;
        return true;
    }

    // One attempt with the phrase: every piece decrypted and checked, and
    // handed to `output` when it passed. kExitWrongPhrase when the phrase is
    // wrong (nothing was handed over then), kExitDamaged for a piece that
    // fails later.
    virtual bool Restore(PlainOutput& output, Failure& failure) = 0;
};

// Reads the tail of the sealed file open at `fd` (`size` bytes; `shownName`
// names it in messages) and returns the reader for its format: null with
// `failure` set when it is no sealed file or a damaged one.
std::unique_ptr<SealedFileReader> OpenSealedFile(int fd, uint64_t size, const std::string& shownName,
                                                 Failure& failure);

}  // namespace zub
