// The loader's small rules that need no room: tileset cells, nesting and room names.
#include "game/RoomLoader.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct CellCase {
    std::int32_t tx, ty, id;
};

TEST(TileIdForCell, MapsTilesetCellsAndGivesZeroOutside) {
    const CellCase cases[] = {
        {4, 1, 27},         {1, 3, 0},  {12, 0, 0}, {0, 3, 10}, {2, 3, 10},
        {9, 0, 32},         {0, 0, 2},  {6, 0, 1},  {8, 0, 31}, {7, 2, 37},
        {8, 2, 38},         {0, 4, 13}, {2, 4, 15}, {9, 3, 43}, {9, 4, 0},
        {-1, 0, 0},         {0, -1, 0}, {0, 5, 0},  {10, 0, 0}, {-2147483647 - 1, 0, 0},
        {2147483647, 4, 0},
    };
    for (const CellCase& c : cases)
        EXPECT_EQ(tileIdForCell(c.tx, c.ty), c.id) << "tx " << c.tx << " ty " << c.ty;
}

TEST(TileIdForCell, EveryIdButElevenTwelveAndFourteenIsReachable) {
    std::set<std::int32_t> ids;
    for (int ty = 0; ty < 5; ++ty)
        for (int tx = 0; tx < 10; ++tx)
            ids.insert(tileIdForCell(tx, ty));
    for (std::int32_t id = 0; id <= 43; ++id) {
        const bool expected = id != 11 && id != 12 && id != 14;
        EXPECT_EQ(ids.count(id) == 1, expected) << "id " << id;
    }
    EXPECT_EQ(ids.size(), 41u);
}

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
