#include "sealer/SealedOutput.h"

#include "sealer/FileAccess.h"
#include "support/VMException.h"

namespace zub {

namespace {

// The access and sharing a sealed file is written with (nobody else may open
// it meanwhile), without truncating: a test that changes nothing.
const int kReplaceTestFlags = DenyReadWrite | OpenWrite;

const char* OperationWord(int cause) {
    return cause == CauseOpen ? "open" : "write";
}

}  // namespace

SealedOutput::SealedOutput(const char* target) : m_written(0) {
    m_target.Assign(target);
}

void SealedOutput::Open() {
    CheckTargetReplaceable();
    int error = 0;
    if (!m_pending.Create(m_target.GetText(), error))
        Fail(CauseOpen, error);
}

void SealedOutput::CheckTargetReplaceable() {
    if (AccessFile(m_target.GetText(), 0) != 0)
        return;  // nothing there to replace; creating the pending file tests the directory
    if (IsLinkReplacedItself(m_target.GetText()))
        return;  // the link goes, whoever may write what it leads to
    MFileStream probe;
    probe.Open(m_target.GetText(), kReplaceTestFlags);  // raises "open Error : <target>"
}

void SealedOutput::Write(const void* bytes, int size) {
    int error = 0;
    if (!m_pending.Write(bytes, size, error))
        Fail(CauseWrite, error);
    m_written += (uint64_t)size;
}

void SealedOutput::Commit() {
    int error = 0;
    if (!m_pending.Commit(m_target.GetText(), m_written, error))
        Fail(CauseWrite, error);
}

// The pending file is no stream of the support library: the exception
// names no stream.
void SealedOutput::Fail(int cause, int error) {
    MString text;
    text.Format("%s Error : %s", OperationWord(cause), m_target.GetText());
    throw new VMFileException(cause, 0, text.GetText(), error);
}

}  // namespace zub
