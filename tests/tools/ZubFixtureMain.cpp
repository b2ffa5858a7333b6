// zubfixture: writes a sealed file for tests by hand.
//   zubfixture --stub zubopen.exe --input file --out sealed.exe --phrase P
//              [--name N] [--hint H] [--flags F] [--ctime T] [--mtime T]
//              [--magic X] [--payload-length N] [--name-length N] [--hint-length N]
//              [--format classic|strong] [--iterations N]
// The forged lengths and magic are the classic format's. Texts are taken as
// UTF-8 and stored as CP932; line breaks in the hint become CR LF. Numbers
// may be decimal or 0x-hexadecimal; times are FILETIME.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <string>

#include "SealedFixture.h"

using namespace zubtest;

static int Usage(const char* why) {
    fprintf(stderr, "zubfixture: error: %s\n", why);
    fprintf(stderr,
            "usage: zubfixture --stub S --input F --out O --phrase P [--name N] [--hint H] [--flags F]\n"
            "       [--ctime T] [--mtime T] [--magic X] [--payload-length N] [--name-length N]"
            " [--hint-length N]\n       [--format classic|strong] [--iterations N]\n");
    return 2;
}

static unsigned long long Number(const std::string& text) {
    return strtoull(text.c_str(), 0, 0);
}

static std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

int main(int argc, char** argv) {
    std::map<std::string, std::string> options;
    for (int i = 1; i < argc; i += 2) {
        if (strncmp(argv[i], "--", 2) != 0 || i + 1 >= argc)
            return Usage("options come in pairs: --name value");
        options[argv[i] + 2] = argv[i + 1];
    }
    for (const char* required : {"stub", "input", "out", "phrase"}) {
        if (!options.count(required))
            return Usage((std::string("missing --") + required).c_str());
    }
    std::string input = options["input"];
    SealRecipe recipe;
    recipe.phrase = Cp932(options["phrase"]);
    recipe.name = Cp932(options.count("name") ? options["name"] : input.substr(input.find_last_of('/') + 1));
    if (options.count("hint"))
        recipe.hint = Cp932(WithCrLf(options["hint"]));
    if (options.count("flags"))
        recipe.flags = (uint16_t)Number(options["flags"]);
    if (options.count("ctime"))
        recipe.creationTime = Number(options["ctime"]);
    if (options.count("mtime"))
        recipe.lastWriteTime = Number(options["mtime"]);
    if (options.count("magic"))
        recipe.magic = (uint32_t)Number(options["magic"]);
    if (options.count("payload-length"))
        recipe.payloadLength = (uint32_t)Number(options["payload-length"]);
    if (options.count("name-length"))
        recipe.nameLength = (uint16_t)Number(options["name-length"]);
    if (options.count("hint-length"))
        recipe.hintLength = (uint16_t)Number(options["hint-length"]);
    if (options.count("format") && options["format"] != "classic" && options["format"] != "strong")
        return Usage("--format is classic or strong");
    recipe.strong = options.count("format") && options["format"] == "strong";
    if (options.count("iterations"))
        recipe.iterations = (uint32_t)Number(options["iterations"]);
    WriteFileBytes(options["out"], Seal(ReadFileBytes(options["stub"]), ReadFileBytes(input), recipe));
    return 0;
}
