#include "sealer/SealedOutput.h"

#include <errno.h>

#include "sealer/FileAccess.h"
#include "support/VMException.h"

namespace zub {

namespace {

// How the stream that writes a sealed file opens it: created or truncated,
// nobody else may open it meanwhile.
const int kCreateFlags = OpenCreate | DenyReadWrite | OpenWrite;
// The same access and sharing without truncating: a test that changes nothing.
const int kReplaceTestFlags = DenyReadWrite | OpenWrite;

const char* OperationWord(int cause) {
    return cause == CauseOpen ? "open" : "write";
}

}  // namespace

SealedOutput::SealedOutput(const char* target) : m_written(0), m_committed(false) {
    m_target.Assign(target);
}

SealedOutput::~SealedOutput() {
    m_stream.Close();
    if (!m_committed && m_temporary.GetLength() > 0)
        DeleteFileQuietly(m_temporary.GetText());
}

void SealedOutput::Open() {
    CheckTargetReplaceable();
    MString reason;  // the system's words, which the exception carries as its error number
    if (!CreateFileBeside(m_target.GetText(), m_temporary, reason))
        Fail(CauseOpen, errno);
    try {
        m_stream.Open(m_temporary.GetText(), kCreateFlags);
    } catch (VMFileException* e) {
        int error = e->systemError;
        delete e;
        Fail(CauseOpen, error);
    }
}

void SealedOutput::CheckTargetReplaceable() {
    if (AccessFile(m_target.GetText(), 0) != 0)
        return;  // nothing there to replace; creating the temporary file tests the directory
    MFileStream probe;
    probe.Open(m_target.GetText(), kReplaceTestFlags);  // raises "open Error : <target>"
}

void SealedOutput::Write(const void* bytes, int size) {
    try {
        m_stream.Write(bytes, size);
        m_written += (uint64_t)size;
    } catch (VMFileException* e) {
        int error = e->systemError;
        delete e;
        Fail(CauseWrite, error);
    }
}

void SealedOutput::Commit() {
    uint64_t size = 0;
    if (!m_stream.Close() || !QueryFileSize(m_temporary.GetText(), size))
        Fail(CauseWrite, errno);
    if (size != m_written)
        Fail(CauseWrite, 0);
    if (!MoveIntoPlace(m_temporary.GetText(), m_target.GetText()))
        Fail(CauseWrite, errno);
    m_committed = true;
}

void SealedOutput::Fail(int cause, int error) {
    MString text;
    text.Format("%s Error : %s", OperationWord(cause), m_target.GetText());
    throw new VMFileException(cause, m_stream.serial, text.GetText(), error);
}

}  // namespace zub
