#include "TalkingEntity.h"

#include "GameClock.h"
#include "audio/LevelMusic.h"
#include "scTarvikRoom.h"

TalkingEntity::TalkingEntity(scTarvikRoom* room) : Entity(room) {
    typeName = "talker";
}

void TalkingEntity::addPhrase(const std::string& text) {
    phrases.push_back(text);
}

void TalkingEntity::talk() {
    if (phrases.empty())
        return;
    if (owner->name == "rm_town" && voice == kStorytellerVoice)
        playsoundforlevel("secret");
    owner->boxOpen = true;
    owner->boxText.clear();
    owner->voice = voice;
    for (const std::string& phrase : phrases)
        owner->phraseQueue.push_back(phrase);
}

bool isGhostHour(int hour) {
    return hour > 20 || hour < 6;
}

void TalkingEntity::draw() {
    if (voice == kGhostVoice) {
        visible = isGhostHour(localHour());
        if (!visible)
            return;
    }
    if (sprite)
        drawAt(*owner, sprite, x, y, phase);
}

TalkingEntity* findTalkerAt(const scTarvikRoom& room, std::int32_t x, std::int32_t y) {
    for (const std::unique_ptr<Entity>& entity : room.entities) {
        if (entity->typeName != "talker")
            continue;
        auto* talker = static_cast<TalkingEntity*>(entity.get());
        if (talker->voice == TalkingEntity::kGhostVoice && !talker->visible)
            continue;
        if (rectsOverlap(x, y, 1, 1, talker->x, talker->y, 32, 32))
            return talker;
    }
    return nullptr;
}
