#include "XmlNesting.h"

#include <algorithm>

namespace {

// The scan below follows the parser's own reading of markup (RapidXml's), so that
// nothing the parser skips can look like a tag and nothing it reads as a tag is skipped.

bool isXmlSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}
bool isNameChar(char c) {
    return c && !isXmlSpace(c) && c != '/' && c != '>' && c != '?';
}
bool isAttributeNameChar(char c) {
    return c && !isXmlSpace(c) && c != '/' && c != '<' && c != '>' && c != '=' && c != '?' &&
           c != '!';
}

const char* skipSpace(const char* p) {
    while (isXmlSpace(*p))
        ++p;
    return p;
}

// Plain loops rather than the C string search functions: a file may hold a hundred
// thousand tags, and every search must cost only the characters it passes over.
bool startsWith(const char* p, const char* prefix) {
    for (; *prefix; ++p, ++prefix) {
        if (*p != *prefix)
            return false;
    }
    return true;
}

// Past the first `terminator` at or after `p`, or the end of the text.
const char* skipPast(const char* p, const char* terminator) {
    for (; *p; ++p) {
        if (startsWith(p, terminator)) {
            while (*terminator++)
                ++p;
            return p;
        }
    }
    return p;
}

// Past a document type declaration; its internal subset in brackets may hold '>'.
const char* skipDoctype(const char* p) {
    while (*p && *p != '>') {
        if (*p != '[') {
            ++p;
            continue;
        }
        int brackets = 1;
        for (++p; *p && brackets > 0; ++p) {
            if (*p == '[')
                ++brackets;
            else if (*p == ']')
                --brackets;
        }
    }
    return *p ? p + 1 : p;
}

// Past an element's start tag (after its '<'); attribute values may hold anything,
// "</" and '>' included. Null where the parser would stop with an error.
const char* skipStartTag(const char* p, bool* empty) {
    const char* name = p;
    while (isNameChar(*p))
        ++p;
    if (p == name)
        return nullptr;
    p = skipSpace(p);
    while (isAttributeNameChar(*p)) {
        while (isAttributeNameChar(*p))
            ++p;
        p = skipSpace(p);
        if (*p != '=')
            return nullptr;
        p = skipSpace(p + 1);
        const char quote = *p;
        if (quote != '"' && quote != '\'')
            return nullptr;
        for (++p; *p && *p != quote;)
            ++p;
        if (!*p)
            return nullptr;
        p = skipSpace(p + 1);
    }
    *empty = p[0] == '/' && p[1] == '>';
    if (*empty)
        return p + 2;
    return *p == '>' ? p + 1 : nullptr;
}

} // namespace

int xmlNestingDepth(const char* text) {
    int depth = 0;
    int deepest = 0;
    const char* p = text;
    while (*p) {
        if (*p != '<') {
            ++p;
        } else if (startsWith(p, "<!--")) {
            p = skipPast(p + 4, "-->");
        } else if (startsWith(p, "<![CDATA[")) {
            p = skipPast(p + 9, "]]>");
        } else if (p[1] == '?') {
            p = skipPast(p + 2, "?>");
        } else if (startsWith(p, "<!DOCTYPE") && isXmlSpace(p[9])) {
            p = skipDoctype(p + 10);
        } else if (p[1] == '!') {
            p = skipPast(p + 2, ">");
        } else if (p[1] == '/') {
            --depth;
            p = skipPast(p + 2, ">");
        } else {
            deepest = std::max(deepest, ++depth);
            bool empty = false;
            p = skipStartTag(p + 1, &empty);
            // The parser gives up here, so nothing after this can nest any deeper.
            if (!p)
                break;
            if (empty)
                --depth;
        }
    }
    return deepest;
}
