// Just enough XML to read a program's manifest as Windows reads it: the
// elements in document order with their attributes, and whether the text is
// well-formed at all (Windows refuses to start a program whose manifest is
// not). No DTDs, entities or CDATA, which no manifest uses.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace zubtest {

struct XmlElement {
    std::string name;                               // local name, without a namespace prefix
    std::string path;                               // local names from the root down, joined by '/'
    std::map<std::string, std::string> attributes;  // by local name
};

// False with `error` set when `text` is not a well-formed document with one
// root element; comments and the XML declaration are skipped.
bool ReadXmlElements(const std::string& text, std::vector<XmlElement>& elements, std::string& error);

// The elements at `path`, in document order.
std::vector<XmlElement> ElementsAt(const std::vector<XmlElement>& elements, const std::string& path);

}  // namespace zubtest
