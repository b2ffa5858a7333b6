// Just enough of the PE format to check a built Windows program from a
// native test: its header, imports (DLLs and functions) and resources, and
// the dialog templates among them.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

namespace zubtest {

struct PeResource {
    uint32_t type;  // numeric types and names only; the stub has no named ones
    uint32_t name;
    uint32_t language;
    std::vector<uint8_t> data;
};

struct DialogItem {
    uint32_t style;
    uint32_t exStyle;
    int x, y, cx, cy;
    uint16_t id;
    std::string className;  // upper case; predefined ordinals given by name
    std::string text;       // UTF-8
};

struct DialogTemplate {
    uint32_t style;
    uint32_t exStyle;
    int x, y, cx, cy;
    std::string menu;
    std::string className;
    std::string caption;  // UTF-8
    int pointSize = 0;
    std::string font;  // UTF-8
    std::vector<DialogItem> items;
};

// One DLL the loader maps for the program, and what the program takes from it.
struct PeImport {
    std::string dll;                     // lower case
    std::vector<std::string> functions;  // by name, or "#N" for ordinal N
    bool delayed = false;                // from the delay-load table, mapped at first call
};

struct PeImage {
    uint16_t machine = 0;
    uint16_t subsystem = 0;
    std::vector<std::string> importedDlls;  // lower case; the import table's only
    std::vector<PeImport> imports;          // the import table, then the delay-load table
    std::vector<PeResource> resources;
};

// False with `error` set when the file is not a PE image we can read.
bool ReadPeImage(const std::vector<uint8_t>& file, PeImage& image, std::string& error);

// Classic (not extended) dialog template.
bool ParseDialogTemplate(const std::vector<uint8_t>& data, DialogTemplate& dialog, std::string& error);

}  // namespace zubtest
