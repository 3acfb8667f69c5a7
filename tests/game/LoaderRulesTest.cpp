// The loader's small rules that need no room: nesting and room names.
#include "game/RoomLoader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DepthCase {
    const char* text;
    int depth;
};

TEST(XmlNestingDepth, CountsTheDeepestOpenElement) {
    const DepthCase cases[] = {
        {"", 0},
        {"<a/>", 1},
        {"<a />", 1},
        {"<a></a>", 1},
        {"<a><b/><c/></a>", 2},
        {"<a><b><c></c></b></a>", 3},
        {"<?xml version=\"1.0\"?><a><b x=\"1\"/></a>", 2},
        {"<!-- note --><a/><b><c/></b>", 2},
        {"<level><Entities><Tarvik x=\"0\" y=\"0\"/></Entities><Tiles/></level>", 3},
        {"<a><b>", 2}, // unclosed still counts
        {"<", 1},
        // What looks like a closing tag but is not one closes nothing.
        {"<a x=\"</b></c>\"><d/></a>", 2},
        {"<a x='</b>'><d y=\"'\"/></a>", 2},
        {"<!-- </a></b> --><a><b/></a>", 2},
        {"<a><![CDATA[</a></a>]]><b/></a>", 2},
        {"<a><?pi </a> ?><b/></a>", 2},
        {"<!DOCTYPE x [ <!ENTITY y \"</a>\"> ]><a><b/></a>", 2},
        {"<!x [><a><b/></a>", 2},
        // A quote in a name does not start a string.
        {"<a\"><b><c/></b></a\">", 3},
        // The parser stops at an unquoted value; so does the count.
        {"<a x=1><b><c/></b></a>", 1},
    };
    for (const DepthCase& c : cases)
        EXPECT_EQ(xmlNestingDepth(c.text), c.depth) << c.text;
}

TEST(XmlNestingDepth, DeepFilesAreMeasuredWithoutRecursion) {
    std::string text;
    const int depth = 100000;
    for (int i = 0; i < depth; ++i)
        text += "<e>";
    for (int i = 0; i < depth; ++i)
        text += "</e>";
    EXPECT_EQ(xmlNestingDepth(text.c_str()), depth);
}

struct NameCase {
    const char* name;
    bool safe;
};

TEST(IsSafeRoomName, OnlyPlainNamesMayBeOpened) {
    const NameCase cases[] = {
        {"rm_town", true}, {"test_a.b", true},     {"x", true},         {"", false},
        {"../x", false},   {"a/b", false},         {"a\\b", false},     {"..", false},
        {"a..b", false},   {"/etc/passwd", false}, {"rm_town/", false},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(isSafeRoomName(c.name), c.safe) << '"' << c.name << '"';
}

} // namespace
