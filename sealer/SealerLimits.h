// Byte limits of the sealer's inputs. The phrase, the hint and the tokens of
// the command line count bytes of CP932, the form a sealed file keeps: a
// Japanese character takes two.
#pragma once

namespace zub {

// The phrase's limits are everyone's: support/PhraseRules.h.
const int kMaxHintLength = 4096;
// A command-line token is gathered in a buffer of this size, its NUL included.
const int kTokenBufferSize = 1024;
const int kMaxTokenLength = kTokenBufferSize - 1;
// The output file's name, without directory, and its NUL.
const int kOutputNameSize = 260;
// Paths resolved from user input, and their NUL: on Windows MAX_PATH UTF-16
// units, which take at most three bytes each in the UTF-8 the sealer keeps.
const int kResolvedPathSize = 3 * 260;
// The hint block's 16-bit length counts the text and its key byte.
const int kMaxStoredHint = 0xFFFE;

}  // namespace zub
