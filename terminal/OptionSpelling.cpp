#include "OptionSpelling.h"

#include <ctype.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "Translation.h"

namespace zub {

namespace {

// Other tools' names for options of ours: age and gpg write to --output,
// gpg reads --passphrase-file, openssl -passin and -pass. Only those the
// program has are suggested.
const struct {
    const char* spelling;
    const char* ours;
} kOtherSpellings[] = {
    {"output", "out"},
    {"passphrase-file", "password-file"},
    {"passphrase-fd", "password-file"},
    {"passphrase", "password-file"},
    {"passin", "password-file"},
    {"pass", "password-file"},
    {"password", "password-file"},
    {"passwd", "password-file"},
    {"iter", "kdf-iterations"},
};

// A slip of two keys or less, a swap of neighbours counting one. Another
// tool's spelling is taken as itself or with one slip: two would reach far
// among these short words ("--tes" is two from openssl's "iter").
const size_t kCloseEnough = 2;
const size_t kCloseToOtherSpelling = 1;

std::string Lower(const std::string& text) {
    std::string lower = text;
    for (char& c : lower)
        c = (char)tolower((unsigned char)c);
    return lower;
}

// Edits (insertion, deletion, substitution, swap of two neighbours) from a
// to b.
size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

// "-o/--out" for an option with a letter, "--name" for one without.
std::string AsShownInHelp(const option& o) {
    std::string shown = std::string("--") + o.name;
    if (o.flag == nullptr && o.val > ' ' && o.val < 127)
        shown = std::string("-") + (char)o.val + "/" + shown;
    return shown;
}

// The name after the dashes, up to any "=".
std::string NameIn(const char* arg, size_t dashes) {
    std::string name = arg + dashes;
    return name.substr(0, name.find('='));
}

bool IsOtherSpelling(const std::string& name, const option* longOptions) {
    for (const auto& other : kOtherSpellings) {
        if (Lower(name) == other.spelling && FindLongOption(other.ours, longOptions))
            return true;
    }
    return false;
}

}  // namespace

const option* FindLongOption(const std::string& name, const option* longOptions) {
    for (const option* o = longOptions; o->name; ++o) {
        if (name == o->name)
            return o;
    }
    return nullptr;
}

std::string SuggestOptions(const std::string& name, const option* longOptions) {
    struct Candidate {
        size_t distance;
        const option* target;
    };
    std::vector<Candidate> candidates;
    std::string typed = Lower(name);
    for (const option* o = longOptions; o->name; ++o) {
        // A beginning of the name is what getopt_long would have taken for it.
        bool beginning = !typed.empty() && strncmp(o->name, typed.c_str(), typed.size()) == 0;
        candidates.push_back({beginning ? 1 : EditDistance(typed, o->name), o});
    }
    for (const auto& other : kOtherSpellings) {
        const option* target = FindLongOption(other.ours, longOptions);
        size_t distance = EditDistance(typed, other.spelling);
        if (target && distance <= kCloseToOtherSpelling)
            candidates.push_back({distance, target});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    std::vector<const option*> chosen;
    std::string shown;
    for (const Candidate& c : candidates) {
        if (c.distance > kCloseEnough || std::find(chosen.begin(), chosen.end(), c.target) != chosen.end())
            continue;
        chosen.push_back(c.target);
        shown += (shown.empty() ? "" : _(" or ")) + AsShownInHelp(*c.target);
    }
    return shown;
}

bool RefusedBySpelling(const char* arg, const option* longOptions, std::string& error) {
    std::string name, shown;
    if (arg[0] == '-' && arg[1] == '-' && arg[2] != 0) {
        name = NameIn(arg, 2);
        if (FindLongOption(name, longOptions))
            return false;
        shown = "--" + name;
    } else if (arg[0] == '-' && arg[1] != '-' && arg[1] != 0) {
        name = NameIn(arg, 1);
        if (name.size() < 2 || !(FindLongOption(name, longOptions) || IsOtherSpelling(name, longOptions)))
            return false;
        shown = "-" + name;
    } else {
        return false;
    }
    std::string suggestions = SuggestOptions(name, longOptions);
    error = suggestions.empty()
                ? Format(_("unknown option '%s'"), shown.c_str())
                : Format(_("unknown option '%s'; did you mean %s?"), shown.c_str(), suggestions.c_str());
    return true;
}

}  // namespace zub
