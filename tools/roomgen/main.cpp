// tarvik-roomgen: turns the readable room sources into the .oel files the game loads.
//
//   tarvik-roomgen [--check-text] [--check-links] [--out DIR] ROOM.room...
//
// --check-text refuses every phrase the text box shows imperfectly, as the build asks;
// --check-fit only those the game cannot show (past the box, or with a character the
// font lacks), as the room editor asks before a save: a wrap that reads imperfectly is
// the author's to keep.
//
// Without --out it only checks. Nothing is written unless every source is sound, so a
// broken room never leaves a half-updated res/ behind.

#include "authoring/DoorLinks.h"
#include "authoring/OelWriter.h"
#include "authoring/PhraseFit.h"
#include "authoring/RoomSource.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Status 2 marks a bad command line; a bad source or a failed write gives 1.
int usage() {
    std::fprintf(stderr,
                 "usage: tarvik-roomgen [--check-text] [--check-links] [--out DIR] ROOM.room...\n");
    return 2;
}

// One "file:line: reason" per phrase the game cannot show.
std::vector<std::string> checkRoomFit(const RoomSource& room) {
    std::vector<std::string> problems;
    for (const RoomEntity& e : room.entities)
        for (std::size_t i = 0; i < e.phrases.size(); ++i)
            if (const std::string why = PhraseFit::problem(e.phrases[i]); !why.empty())
                problems.push_back(room.file + ":" + std::to_string(e.phraseLines[i]) + ": " + why);
    return problems;
}

bool readWholeFile(const std::string& path, std::string& text) {
    // Binary mode hands the parser the file's bytes unchanged, line ends included.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    bool checkText = false;
    bool checkFit = false;
    bool checkLinks = false;
    std::string outDir;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check-text")
            checkText = true;
        else if (arg == "--check-fit")
            checkFit = true;
        else if (arg == "--check-links")
            checkLinks = true;
        else if (arg == "--out" && i + 1 < argc)
            outDir = argv[++i];
        else if (!arg.empty() && arg[0] == '-')
            return usage();
        else
            files.push_back(arg);
    }
    if (files.empty())
        return usage();

    std::vector<std::string> problems;
    std::vector<RoomSource> rooms;
    for (const std::string& file : files) {
        std::string text;
        if (!readWholeFile(file, text)) {
            problems.push_back(file + ":0: cannot read the file");
            continue;
        }
        RoomSource room;
        std::string error;
        const std::string stem = std::filesystem::path(file).stem().string();
        if (!parseRoomSource(text, file, stem, room, error)) {
            problems.push_back(error);
            continue;
        }
        if (checkText) {
            for (const std::string& p : checkRoomText(room))
                problems.push_back(p);
        } else if (checkFit) {
            for (const std::string& p : checkRoomFit(room))
                problems.push_back(p);
        }
        rooms.push_back(room);
    }
    if (checkLinks && problems.empty()) {
        for (const std::string& p : checkDoorLinks(rooms))
            problems.push_back(p);
    }
    if (!problems.empty()) {
        for (const std::string& p : problems)
            std::fprintf(stderr, "%s\n", p.c_str());
        return 1;
    }

    if (outDir.empty())
        return 0;
    for (const RoomSource& room : rooms) {
        const std::string path = outDir + "/" + room.name + ".oel";
        const std::string xml = writeOel(room);
        std::ofstream out(path, std::ios::binary);
        out.write(xml.data(), static_cast<std::streamsize>(xml.size()));
        if (!out) {
            std::fprintf(stderr, "%s:0: cannot write the file\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
