#include "PeImage.h"

#include <algorithm>
#include <cctype>

namespace zubtest {
namespace {

class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    bool Has(size_t at, size_t n) const { return at <= bytes_.size() && n <= bytes_.size() - at; }
    uint16_t U16(size_t at) const { return Has(at, 2) ? (uint16_t)(bytes_[at] | bytes_[at + 1] << 8) : 0; }
    uint32_t U32(size_t at) const { return (uint32_t)U16(at) | (uint32_t)U16(at + 2) << 16; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    const std::vector<uint8_t>& bytes_;
};

struct Section {
    uint32_t virtualAddress, virtualSize, rawOffset, rawSize;
};

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return (char)std::tolower(c); });
    return s;
}

void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += (char)c;
    } else if (c < 0x800) {
        out += (char)(0xC0 | c >> 6);
        out += (char)(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += (char)(0xE0 | c >> 12);
        out += (char)(0x80 | (c >> 6 & 0x3F));
        out += (char)(0x80 | (c & 0x3F));
    } else {
        out += (char)(0xF0 | c >> 18);
        out += (char)(0x80 | (c >> 12 & 0x3F));
        out += (char)(0x80 | (c >> 6 & 0x3F));
        out += (char)(0x80 | (c & 0x3F));
    }
}

// A zero-terminated UTF-16 string at `at`; advances `at` past it.
std::string Utf16At(const Reader& r, size_t& at) {
    std::string out;
    while (r.Has(at, 2)) {
        uint32_t c = r.U16(at);
        at += 2;
        if (c == 0)
            break;
        if (c >= 0xD800 && c < 0xDC00 && r.Has(at, 2)) {
            c = 0x10000 + ((c - 0xD800) << 10) + (r.U16(at) - 0xDC00);
            at += 2;
        }
        AppendUtf8(out, c);
    }
    return out;
}

// A template field that is either 0 (none), 0xFFFF and an ordinal, or a string.
std::string StringOrOrdinal(const Reader& r, size_t& at) {
    uint16_t first = r.U16(at);
    if (first == 0) {
        at += 2;
        return "";
    }
    if (first == 0xFFFF) {
        uint16_t ordinal = r.U16(at + 2);
        at += 4;
        switch (ordinal) {
            case 0x80:
                return "BUTTON";
            case 0x81:
                return "EDIT";
            case 0x82:
                return "STATIC";
            case 0x83:
                return "LISTBOX";
            case 0x84:
                return "SCROLLBAR";
            case 0x85:
                return "COMBOBOX";
        }
        return "#" + std::to_string(ordinal);
    }
    return Utf16At(r, at);
}

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return (char)std::toupper(c); });
    return s;
}

}  // namespace

bool ReadPeImage(const std::vector<uint8_t>& file, PeImage& image, std::string& error) {
    Reader r(file);
    if (!r.Has(0, 64) || r.U16(0) != 0x5A4D) {
        error = "no MZ header";
        return false;
    }
    size_t pe = r.U32(0x3C);
    if (!r.Has(pe, 24) || r.U32(pe) != 0x00004550) {
        error = "no PE header";
        return false;
    }
    image.machine = r.U16(pe + 4);
    uint16_t sectionCount = r.U16(pe + 6);
    uint16_t optionalSize = r.U16(pe + 20);
    size_t opt = pe + 24;
    if (r.U16(opt) != 0x10B) {
        error = "not a 32-bit image";
        return false;
    }
    image.subsystem = r.U16(opt + 68);
    size_t directories = opt + 96;
    uint32_t importRva = r.U32(directories + 8);
    uint32_t resourceRva = r.U32(directories + 16);

    std::vector<Section> sections;
    size_t table = opt + optionalSize;
    for (uint16_t i = 0; i < sectionCount; ++i) {
        size_t s = table + 40u * i;
        sections.push_back({r.U32(s + 12), r.U32(s + 8), r.U32(s + 20), r.U32(s + 16)});
    }
    auto offsetOf = [&](uint32_t rva) -> size_t {
        for (const Section& s : sections) {
            uint32_t size = std::max(s.virtualSize, s.rawSize);
            if (rva >= s.virtualAddress && rva < s.virtualAddress + size)
                return s.rawOffset + (rva - s.virtualAddress);
        }
        return (size_t)-1;
    };

    auto textAt = [&](uint32_t rva) {
        std::string text;
        for (size_t at = offsetOf(rva); r.Has(at, 1) && file[at]; ++at)
            text += (char)file[at];
        return text;
    };
    // A table of 32-bit thunks, ended by 0: an ordinal when the top bit is
    // set, else the address of a 16-bit hint and the name.
    auto functionsAt = [&](uint32_t rva) {
        std::vector<std::string> functions;
        for (size_t at = offsetOf(rva); r.Has(at, 4) && r.U32(at) != 0; at += 4) {
            uint32_t thunk = r.U32(at);
            functions.push_back(thunk & 0x80000000u ? "#" + std::to_string(thunk & 0xFFFF)
                                                    : textAt(thunk + 2));
        }
        return functions;
    };

    if (importRva) {
        // Descriptors of 20 bytes: names table, time, chain, DLL name, bound
        // table; the names table may be missing, the bound one holds the same
        // thunks until the loader binds them.
        for (size_t d = offsetOf(importRva); r.Has(d, 20) && r.U32(d + 12) != 0; d += 20) {
            std::string dll = Lower(textAt(r.U32(d + 12)));
            image.importedDlls.push_back(dll);
            uint32_t names = r.U32(d) ? r.U32(d) : r.U32(d + 16);
            image.imports.push_back({dll, functionsAt(names), false});
        }
    }
    uint32_t delayRva = r.U32(directories + 13 * 8);
    if (delayRva) {
        // Descriptors of 32 bytes: attributes, DLL name, module handle,
        // address table, names table, ...; addresses are RVAs.
        for (size_t d = offsetOf(delayRva); r.Has(d, 32) && r.U32(d + 4) != 0; d += 32)
            image.imports.push_back({Lower(textAt(r.U32(d + 4))), functionsAt(r.U32(d + 16)), true});
    }

    if (resourceRva) {
        size_t root = offsetOf(resourceRva);
        // Three levels: type, name, language; entries are 8 bytes after a
        // 16-byte directory header.
        auto entries = [&](size_t dir, auto&& visit) {
            size_t count = (size_t)r.U16(dir + 12) + r.U16(dir + 14);
            for (size_t i = 0; i < count; ++i) {
                size_t e = dir + 16 + 8 * i;
                visit(r.U32(e), r.U32(e + 4));
            }
        };
        entries(root, [&](uint32_t type, uint32_t typeTarget) {
            entries(root + (typeTarget & 0x7FFFFFFF), [&](uint32_t name, uint32_t nameTarget) {
                entries(root + (nameTarget & 0x7FFFFFFF), [&](uint32_t language, uint32_t leaf) {
                    size_t entry = root + leaf;
                    size_t at = offsetOf(r.U32(entry));
                    uint32_t size = r.U32(entry + 4);
                    PeResource res{type, name, language, {}};
                    if (r.Has(at, size))
                        res.data.assign(file.begin() + (long)at, file.begin() + (long)(at + size));
                    image.resources.push_back(res);
                });
            });
        });
    }
    return true;
}

bool ParseDialogTemplate(const std::vector<uint8_t>& data, DialogTemplate& d, std::string& error) {
    Reader r(data);
    if (!r.Has(0, 18) || r.U16(2) == 0xFFFF) {
        error = "not a classic dialog template";
        return false;
    }
    const uint32_t kSetFont = 0x40;
    d.style = r.U32(0);
    d.exStyle = r.U32(4);
    uint16_t count = r.U16(8);
    d.x = (int16_t)r.U16(10);
    d.y = (int16_t)r.U16(12);
    d.cx = (int16_t)r.U16(14);
    d.cy = (int16_t)r.U16(16);
    size_t at = 18;
    d.menu = StringOrOrdinal(r, at);
    d.className = StringOrOrdinal(r, at);
    d.caption = Utf16At(r, at);
    if (d.style & kSetFont) {
        d.pointSize = r.U16(at);
        at += 2;
        d.font = Utf16At(r, at);
    }
    for (uint16_t i = 0; i < count; ++i) {
        at = (at + 3) & ~(size_t)3;
        if (!r.Has(at, 18)) {
            error = "template ends inside item " + std::to_string(i);
            return false;
        }
        DialogItem item;
        item.style = r.U32(at);
        item.exStyle = r.U32(at + 4);
        item.x = (int16_t)r.U16(at + 8);
        item.y = (int16_t)r.U16(at + 10);
        item.cx = (int16_t)r.U16(at + 12);
        item.cy = (int16_t)r.U16(at + 14);
        item.id = r.U16(at + 16);
        at += 18;
        item.className = Upper(StringOrOrdinal(r, at));
        item.text = StringOrOrdinal(r, at);
        at += 2 + r.U16(at);  // creation data
        d.items.push_back(item);
    }
    return true;
}

}  // namespace zubtest
