#include "ManifestXml.h"

#include <cctype>

namespace zubtest {
namespace {

std::string LocalName(const std::string& name) {
    size_t colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

bool IsNameChar(char c) {
    return std::isalnum((unsigned char)c) || c == '_' || c == '-' || c == '.' || c == ':' ||
           (unsigned char)c >= 0x80;
}

class XmlReader {
public:
    explicit XmlReader(const std::string& text) : text_(text) {}

    bool Read(std::vector<XmlElement>& elements, std::string& error) {
        if (text_.compare(0, 3, "\xEF\xBB\xBF") == 0)
            at_ = 3;
        bool rootSeen = false;
        while (at_ < text_.size()) {
            if (text_[at_] != '<') {
                if (!std::isspace((unsigned char)text_[at_]) && open_.empty())
                    return Fail(error, "text outside the root element");
                ++at_;
                continue;
            }
            if (Starts("<!--")) {
                if (!SkipPast("-->"))
                    return Fail(error, "a comment that never ends");
            } else if (Starts("<?")) {
                if (!SkipPast("?>"))
                    return Fail(error, "a declaration that never ends");
            } else if (Starts("</")) {
                if (!ReadEndTag(error))
                    return false;
            } else {
                if (open_.empty() && rootSeen)
                    return Fail(error, "a second root element");
                rootSeen = true;
                if (!ReadStartTag(elements, error))
                    return false;
            }
        }
        if (!open_.empty())
            return Fail(error, "<" + open_.back() + "> is never closed");
        if (!rootSeen)
            return Fail(error, "no root element");
        return true;
    }

private:
    bool Starts(const char* s) const { return text_.compare(at_, std::char_traits<char>::length(s), s) == 0; }

    bool SkipPast(const char* end) {
        size_t found = text_.find(end, at_);
        if (found == std::string::npos)
            return false;
        at_ = found + std::char_traits<char>::length(end);
        return true;
    }

    void SkipSpace() {
        while (at_ < text_.size() && std::isspace((unsigned char)text_[at_]))
            ++at_;
    }

    std::string ReadName() {
        size_t start = at_;
        while (at_ < text_.size() && IsNameChar(text_[at_]))
            ++at_;
        return text_.substr(start, at_ - start);
    }

    bool Fail(std::string& error, const std::string& what) {
        error = what + " (at byte " + std::to_string(at_) + ")";
        return false;
    }

    std::string Path(const std::string& name) const {
        std::string path;
        for (const std::string& open : open_)
            path += LocalName(open) + "/";
        return path + LocalName(name);
    }

    bool ReadStartTag(std::vector<XmlElement>& elements, std::string& error) {
        ++at_;
        std::string name = ReadName();
        if (name.empty())
            return Fail(error, "a tag without a name");
        XmlElement element{LocalName(name), Path(name), {}};
        for (;;) {
            SkipSpace();
            if (Starts("/>") || Starts(">"))
                break;
            std::string attribute = ReadName();
            if (attribute.empty())
                return Fail(error, "<" + name + "> does not end");
            SkipSpace();
            if (!Starts("="))
                return Fail(error, "attribute " + attribute + " of <" + name + "> has no value");
            ++at_;
            SkipSpace();
            char quote = at_ < text_.size() ? text_[at_] : 0;
            if (quote != '"' && quote != '\'')
                return Fail(error, "attribute " + attribute + " of <" + name + "> is not quoted");
            size_t end = text_.find(quote, at_ + 1);
            if (end == std::string::npos)
                return Fail(error, "attribute " + attribute + " of <" + name + "> never ends");
            std::string value = text_.substr(at_ + 1, end - at_ - 1);
            if (value.find('<') != std::string::npos)
                return Fail(error, "a '<' in attribute " + attribute + " of <" + name + ">");
            if (!element.attributes.emplace(LocalName(attribute), value).second)
                return Fail(error, "attribute " + attribute + " twice in <" + name + ">");
            at_ = end + 1;
        }
        elements.push_back(element);
        if (Starts("/>")) {
            at_ += 2;
        } else {
            ++at_;
            open_.push_back(name);
        }
        return true;
    }

    bool ReadEndTag(std::string& error) {
        at_ += 2;
        std::string name = ReadName();
        SkipSpace();
        if (!Starts(">"))
            return Fail(error, "</" + name + " does not end");
        ++at_;
        if (open_.empty() || open_.back() != name)
            return Fail(error,
                        "</" + name + "> closes " + (open_.empty() ? "nothing" : "<" + open_.back() + ">"));
        open_.pop_back();
        return true;
    }

    const std::string& text_;
    size_t at_ = 0;
    std::vector<std::string> open_;
};

}  // namespace

bool ReadXmlElements(const std::string& text, std::vector<XmlElement>& elements, std::string& error) {
    return XmlReader(text).Read(elements, error);
}

std::vector<XmlElement> ElementsAt(const std::vector<XmlElement>& elements, const std::string& path) {
    std::vector<XmlElement> found;
    for (const XmlElement& element : elements)
        if (element.path == path)
            found.push_back(element);
    return found;
}

}  // namespace zubtest
