/*
 * Turns a room into the XML text of a level: a root element with size and song, then the entities,
 * then the tiles. Positions and sizes of entities are scaled from cells to pixels, while tiles
 * keep cell coordinates. Free text passes through xmlEscape before it lands in an attribute.
 */
#include "OelWriter.h"

#include "rules/TileTable.h"

#include <sstream>

namespace {

// Pixels per cell side: an entity in column 3 is written with x="96".
constexpr int cellPixels = 32;

const char* elementName(EntityKind kind) {
    switch (kind) {
    case EntityKind::Player:
        return "Tarvik";
    case EntityKind::Talker:
        return "Talker";
    case EntityKind::Door:
        return "Door";
    case EntityKind::Key:
        return "Key";
    case EntityKind::Boat:
        return "Boat";
    case EntityKind::Crown:
        return "Crown";
    }
    return "Unknown";
}

} // namespace

// Works through the input once, character by character, so the ampersand of a replacement is never
// escaped again: a<b becomes a&lt;b.
std::string xmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string writeOel(const RoomSource& room) {
    std::ostringstream out;
    out << "<level width=\"" << room.widthCells() * cellPixels << "\" height=\""
        << room.heightCells() * cellPixels << "\" song=\"" << xmlEscape(room.song) << "\">\n";
    out << "  <Entities>\n";
    for (const RoomEntity& e : room.entities) {
        out << "    <" << elementName(e.kind);
        if (e.kind == EntityKind::Talker)
            out << " type=\"" << xmlEscape(e.type) << "\"";
        if (e.kind == EntityKind::Door)
            out << " name=\"" << xmlEscape(e.name) << "\"";
        out << " x=\"" << e.col * cellPixels << "\" y=\"" << e.row * cellPixels << "\"";
        if (e.kind == EntityKind::Talker) {
            // The count comes first and the numbering starts at 0, so two phrases give
            // phrases="2", phrase0 and phrase1.
            out << " phrases=\"" << e.phrases.size() << "\"";
            for (std::size_t i = 0; i < e.phrases.size(); ++i)
                out << " phrase" << i << "=\"" << xmlEscape(e.phrases[i]) << "\"";
        }
        if (e.kind == EntityKind::Door) {
            out << " width=\"" << e.widthCells * cellPixels << "\" height=\""
                << e.heightCells * cellPixels << "\" destRoom=\"" << xmlEscape(e.destRoom)
                << "\" destDoor=\"" << xmlEscape(e.destDoor) << "\"";
            // Written only for locked doors; an unlocked one has no such attribute at all.
            if (e.locked)
                out << " locked=\"true\"";
        }
        out << "/>\n";
    }
    out << "  </Entities>\n";
    out << "  <Tiles>\n";
    for (int r = 0; r < room.heightCells(); ++r) {
        for (int c = 0; c < room.widthCells(); ++c) {
            std::int32_t tx = 0;
            std::int32_t ty = 0;
            // A cell whose id has no place in the tile table writes nothing, so the list can be
            // shorter than width times height. The grid is indexed row first, and each row must
            // hold at least widthCells ids.
            if (cellForTileId(room.tiles[r][c], tx, ty))
                out << "    <tile x=\"" << c << "\" y=\"" << r << "\" tx=\"" << tx << "\" ty=\""
                    << ty << "\"/>\n";
        }
    }
    out << "  </Tiles>\n";
    out << "</level>\n";
    return out.str();
}
