/*
 * Turns a SealedFileInfo and the ProgramPart found for the file into the two --info outputs.
 * DescribeInfo writes one translated "label: value" line per field, and InfoAsJson writes one
 * ordered JSON object. Both convert FILETIME values, which count 100-nanosecond ticks since 1601,
 * into Unix time, and both refuse zero or a year past 9999. The words version shows local time
 * with a colon in its offset, while the JSON version gives UTC or null. CP932 texts are made fit
 * for the terminal in the words version and converted to UTF-8 in the JSON.
 */
#include "SealedFileInfo.h"

#include <time.h>

#include <nlohmann/json.hpp>

#include "ShownHint.h"
#include "cipher/Trailer.h"
#include "terminal/Cp932Text.h"
#include "terminal/TerminalText.h"
#include "terminal/Translation.h"

namespace zub {

namespace {

const int64_t kUnixEpochInFileTimeSeconds = 11644473600LL;  // 1601-01-01 to 1970-01-01
const uint64_t kTicksPerSecond = 10000000u;

// A FILETIME that a calendar can show: not 0 (unset), and within the years
// the C library handles.
bool ToUnixTime(uint64_t fileTime, time_t& t) {
    if (fileTime == 0)
        return false;
    // Example: 116444736000000000 ticks is 11644473600 seconds, and minus the epoch offset that is
    // 0, so 1970-01-01T00:00:00Z; the integer division drops sub-second ticks.
    int64_t seconds = (int64_t)(fileTime / kTicksPerSecond) - kUnixEpochInFileTimeSeconds;
    t = (time_t)seconds;
    struct tm parts;
    // The year bound keeps the year at four digits, so the shown text always has one shape.
    return gmtime_r(&t, &parts) != nullptr && parts.tm_year + 1900 <= 9999;
}

// 2024-05-01T10:00:00+09:00
std::string LocalTime(uint64_t fileTime) {
    time_t t;
    struct tm parts;
    if (!ToUnixTime(fileTime, t) || !localtime_r(&t, &parts))
        return fileTime == 0 ? _("not set") : _("out of range");
    char text[40];
    strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &parts);
    std::string shown = text;
    // strftime's %z gives +0900, so the colon goes two characters before the end: ...10:00:00+0900
    // becomes ...10:00:00+09:00.
    shown.insert(shown.size() - 2, ":");  // +0900 as +09:00, the extended form
    return shown;
}

// 2024-05-01T01:00:00Z, or null
nlohmann::json UtcTime(uint64_t fileTime) {
    time_t t;
    struct tm parts;
    if (!ToUnixTime(fileTime, t) || !gmtime_r(&t, &parts))
        return nullptr;
    char text[40];
    strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// The format in the reader's language; --json keeps the words of its key.
std::string FormatInWords(const std::string& format) {
    if (format == "strong")
        return _("strong");
    if (format == "classic")
        return _("classic");
    return format;
}

// The after-decryption behaviour in words.
const char* Behaviour(uint16_t flags) {
    // Without the run bit the ask bit is ignored: flags holding only kAskBeforeRun still only
    // report.
    if (!(flags & kRunAfterDecrypt))
        return _("only report the saved file");
    if (flags & kAskBeforeRun)
        return _("report it, then ask whether to open or run it");
    return _("open or run it at once, without a question");
}

// The program part in words: its SHA-256 and whose stub it is, or that there
// is none.
std::string ProgramInWords(const ProgramPart& program) {
    switch (program.origin) {
        case kProgramOfThisBuild:
            return program.release.empty()
                       ? Format(_("SHA-256 %s, the stub of this build"), program.sha256.c_str())
                       : Format(_("SHA-256 %s, the stub of this build, released as %s"),
                                program.sha256.c_str(), program.release.c_str());
        case kProgramReleased:
            return Format(_("SHA-256 %s, the stub of release %s"), program.sha256.c_str(),
                          program.release.c_str());
        case kProgramNone:
            return _("none: only the sealed data, as in a .zub file, with no program to run");
        case kProgramUnknown:
            break;
    }
    // An unknown part has no hash only when it was too long to hash, so its length is shown
    // instead.
    if (program.sha256.empty())
        return Format(_("%llu bytes, unknown: far more than any stub of zub"),
                      (unsigned long long)program.length);
    return Format(_("SHA-256 %s, unknown: no stub of zub"), program.sha256.c_str());
}

// Fixed, untranslated words for program_origin, so a JSON reader sees the same value in every
// language.
const char* OriginKey(ProgramOrigin origin) {
    switch (origin) {
        case kProgramOfThisBuild:
            return "this_build";
        case kProgramReleased:
            return "released";
        case kProgramNone:
            return "none";
        case kProgramUnknown:
            break;
    }
    return "unknown";
}

// Continuation lines stand indented under their field, so a hint can never
// pass for a field of its own.
std::string Indented(const std::string& text) {
    std::string out;
    // Example: "a\nb" becomes "a\n    b"; a trailing newline also gets the four spaces.
    for (char c : text) {
        out += c;
        if (c == '\n')
            out += "    ";
    }
    return out;
}

void Line(std::string& out, const char* label, const std::string& value) {
    out += label;
    out += ": ";
    out += Indented(value);
    out += '\n';
}

}  // namespace

// The content, key derivation and program lines appear only where the info holds them; every other
// line always appears.
std::string DescribeInfo(const SealedFileInfo& info, const ProgramPart& program) {
    std::string out;
    Line(out, _("format"), FormatInWords(info.format));
    Line(out, _("name"), Cp932ForTerminal(info.name.c_str()));
    Line(out, _("hint"), info.hint ? ShownHint(*info.hint) : std::string(_("none")));
    Line(out, _("after decryption"), Behaviour(info.flags));
    if (info.contentLength)
        Line(out, _("content"), Format(_("%llu bytes"), (unsigned long long)*info.contentLength));
    Line(out, _("payload"), Format(_("%llu bytes"), (unsigned long long)info.payloadLength));
    if (info.kdfIterations)
        Line(out, _("key derivation"), Format(_("%u iterations"), (unsigned)*info.kdfIterations));
    Line(out, _("created"), LocalTime(info.creationTime));
    Line(out, _("last written"), LocalTime(info.lastWriteTime));
    if (info.programLength)
        Line(out, _("program"), ProgramInWords(program));
    return out;
}

std::string InfoAsJson(const SealedFileInfo& info, const ProgramPart& program) {
    // ordered_json keeps keys in insertion order; every key except kdf_iterations is always
    // written, as null where the value is missing.
    nlohmann::ordered_json object;
    object["format"] = info.format;
    object["name"] = Cp932ToUtf8(info.name);
    object["hint"] = info.hint ? nlohmann::ordered_json(Cp932ToUtf8(*info.hint)) : nullptr;
    object["flags"] = info.flags;
    object["run_after"] = (info.flags & kRunAfterDecrypt) != 0;
    object["ask_before_run"] = (info.flags & kAskBeforeRun) != 0;
    object["content_length"] = info.contentLength ? nlohmann::ordered_json(*info.contentLength) : nullptr;
    object["payload_length"] = info.payloadLength;
    object["creation_time"] = UtcTime(info.creationTime);
    object["creation_time_filetime"] = info.creationTime;
    object["last_write_time"] = UtcTime(info.lastWriteTime);
    object["last_write_time_filetime"] = info.lastWriteTime;
    if (info.kdfIterations)
        object["kdf_iterations"] = *info.kdfIterations;
    object["program_length"] = info.programLength ? nlohmann::ordered_json(*info.programLength) : nullptr;
    object["program_sha256"] = program.sha256.empty() ? nullptr : nlohmann::ordered_json(program.sha256);
    object["program_origin"] = OriginKey(program.origin);
    object["program_release"] = program.release.empty() ? nullptr : nlohmann::ordered_json(program.release);
    // Indented by two spaces and ended with a newline, so the output is complete lines.
    return object.dump(2) + "\n";
}

std::string UnknownProgramWarning(const std::string& shownName) {
    return Format(_("warning: %s does not begin with a stub of zub: do not run it on Windows"),
                  shownName.c_str());
}

}  // namespace zub
