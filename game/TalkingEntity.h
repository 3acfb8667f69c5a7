#pragma once

#include "Entity.h"
#include "rules/TalkerTypes.h"

#include <string>
#include <vector>

class Sprite;

// A character that speaks when walked into: it hands all its phrases to the room's text
// box. Without a sprite it is invisible but still speaks; a voice-7 talker (a ghost) is
// there only at night.
class TalkingEntity : public Entity {
  public:
    static constexpr std::int32_t kGhostVoice = ::kGhostVoice;
    static constexpr std::int32_t kStorytellerVoice = ::kStorytellerVoice;

    explicit TalkingEntity(scTarvikRoom* room);

    void draw() override;

    void addPhrase(const std::string& text);
    // Opens the room's text box with every phrase. A talker with nothing to say leaves
    // the box closed, since an empty box could never be closed again.
    void talk();

    std::vector<std::string> phrases;
    Sprite* sprite = nullptr;
    std::int32_t voice = 0;
    bool visible = true;
};

// The entity as a talker; none when it is anything else.
TalkingEntity* asTalker(Entity& entity);
const TalkingEntity* asTalker(const Entity& entity);

// The first talker whose 32 x 32 square holds world point (x, y) and that can be seen
// (ghosts by day cannot); none when there is no such talker.
TalkingEntity* findTalkerAt(const scTarvikRoom& room, std::int32_t x, std::int32_t y);
