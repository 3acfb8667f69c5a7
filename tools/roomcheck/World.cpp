/*
 * Loads each .oel room of a game folder and keeps the live room objects, so that a search can ask
 * the game's own rules about them. Those rules read global progress flags, which loadWorld clears
 * and HeldProgress later swaps for one search state at a time. Talker type names are read
 * separately from the same files and stored under the same room name.
 */
#include "World.h"

#include "TorvaFramework/MessageBox.h"
#include "TorvaFramework/Resources.h"
#include "game/GameState.h"
#include "game/TalkingEntity.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include <rapidxml/rapidxml.hpp>

namespace {

// Runs `work` with standard output sent to /dev/null.
template <typename Work> void quietly(Work work) {
    // Flushing before and after the switch keeps earlier output visible and the output of `work`
    // hidden.
    std::fflush(stdout);
    const int saved = dup(1);
    if (std::FILE* null = std::fopen("/dev/null", "w")) {
        dup2(fileno(null), 1);
        std::fclose(null);
    }
    work();
    std::fflush(stdout);
    if (saved >= 0) {
        dup2(saved, 1);
        close(saved);
    }
}

std::vector<std::string> readTalkerTypes(const std::string& path) {
    std::vector<std::string> types;
    std::optional<std::vector<char>> text = readFile(path);
    if (!text)
        return types;
    rapidxml::xml_document<char> document;
    try {
        // Nodes point into `text`, so the values are copied into strings before it goes away.
        document.parse<0>(text->data());
    } catch (const rapidxml::parse_error&) {
        return types;
    }
    const auto* level = document.first_node("level");
    const auto* list = level ? level->first_node("Entities") : nullptr;
    for (const auto* e = list ? list->first_node("Talker") : nullptr; e;
         e = e->next_sibling("Talker")) {
        const auto* type = e->first_attribute("type");
        types.push_back(type ? type->value() : "");
    }
    return types;
}

} // namespace

// The old flags are saved before the body overwrites them. The crown flag is not touched.
HeldProgress::HeldProgress(bool key, bool boat) : savedKey(hasKey), savedBoat(hasBoat) {
    hasKey = key;
    hasBoat = boat;
}

// Nested holders must end in reverse order, as scopes do, for the outermost values to come back.
HeldProgress::~HeldProgress() {
    hasKey = savedKey;
    hasBoat = savedBoat;
}

World loadWorld(const std::string& gameDir, int hour) {
    namespace fs = std::filesystem;
    World world;
    const fs::path previous = fs::current_path();
    // The loader reads "res/<room>.oel" relative to the working directory.
    std::error_code error;
    fs::current_path(gameDir, error);
    if (error) {
        world.loadErrors.push_back("cannot enter " + gameDir);
        return world;
    }
    setMessagePresenter([&world](const std::string& text, const std::string&) {
        world.loadErrors.push_back(text);
    });
    // Set before any room begins, so that each loads as on a first visit.
    hasKey = hasBoat = hasCrown = false;
    gameStarted = true;
    gameEnding = false;
    for (const fs::directory_entry& entry : fs::directory_iterator("res", error)) {
        if (entry.path().extension() != ".oel")
            continue;
        const std::string name = entry.path().stem().string();
        auto room = std::make_unique<scTarvikRoom>(nullptr, name, "");
        quietly([&] { room->begin(); });
        for (const auto& e : room->entities) {
            // The type name check is what makes the cast below valid. Talkers with another voice
            // keep the visibility the loader gave them.
            if (e->typeName == "talker") {
                auto& talker = static_cast<TalkingEntity&>(*e);
                if (talker.voice == TalkingEntity::kGhostVoice)
                    talker.visible = isGhostHour(hour);
            }
        }
        world.talkerTypes[name] = readTalkerTypes(entry.path().string());
        world.rooms[name] = std::move(room);
    }
    // The presenter refers to the local `world` and must not outlive this call.
    setMessagePresenter(nullptr);
    fs::current_path(previous);
    return world;
}
