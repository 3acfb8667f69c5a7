/*
 * Hands a talker's stored phrases to the room's text box and finds the talker at a point. Drawing
 * affects finding: draw refreshes a ghost's visible flag from the hour, and findTalkerAt reads
 * that flag without asking the clock itself.
 */
#include "TalkingEntity.h"

#include "GameClock.h"
#include "audio/LevelMusic.h"
#include "rules/StartRoom.h"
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
    if (owner->name == kStartRoom && voice == kStorytellerVoice)
        playsoundforlevel("secret");
    owner->boxOpen = true;
    owner->boxText.clear();
    owner->voice = voice;
    // Queues copies, because the text box erases characters from the queue as it types; the talker
    // keeps its own phrases for the next talk.
    for (const std::string& phrase : phrases)
        owner->phraseQueue.push_back(phrase);
}

void TalkingEntity::draw() {
    if (voice == kGhostVoice) {
        visible = isTalkerPresent(voice, localHour());
        if (!visible)
            return;
    }
    if (sprite)
        drawAt(*owner, sprite, x, y, phase);
}

// The cast is unchecked, so only TalkingEntity objects may carry the typeName "talker".
TalkingEntity* asTalker(Entity& entity) {
    return entity.typeName == "talker" ? static_cast<TalkingEntity*>(&entity) : nullptr;
}

const TalkingEntity* asTalker(const Entity& entity) {
    return entity.typeName == "talker" ? static_cast<const TalkingEntity*>(&entity) : nullptr;
}

TalkingEntity* findTalkerAt(const scTarvikRoom& room, std::int32_t x, std::int32_t y) {
    for (const std::unique_ptr<Entity>& entity : room.entities) {
        TalkingEntity* talker = asTalker(*entity);
        if (!talker)
            continue;
        if (talker->voice == TalkingEntity::kGhostVoice && !talker->visible)
            continue;
        if (rectsOverlap(x, y, 1, 1, talker->x, talker->y, 32, 32))
            return talker;
    }
    return nullptr;
}
