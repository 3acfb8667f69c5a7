/*
 * Types a room's queued phrases into its text box, character by character with a voice sound, and
 * draws text glyph by glyph. Each runTextBox call advances one step: the front phrase moves from
 * phraseQueue into boxText until phraseDone is set, then the box waits for Z, which clears the
 * text and lets the next phrase begin or closes the box.
 */
#include "TextBox.h"

#include "Assets.h"
#include "CalmMode.h"
#include "GameState.h"
#include "TorvaFramework/KeyCodes.h"
#include "TorvaFramework/KeyboardInput.h"
#include "TorvaFramework/render/Sprite.h"
#include "audio/LevelMusic.h"
#include "audio/SoundEngine.h"
#include "rules/StartRoom.h"
#include "rules/TextLayout.h"
#include "scTarvikRoom.h"
#include "tarvikprogram.h"

#include <cstdlib>

namespace {

constexpr std::int32_t kFramesPerCharacter = 3;
const double kPitchSteps[3] = {-4410, 0, 4410};

bool zPressed() {
    return theKeyboard && theKeyboard->wasPressed(Torva::KeyZ);
}

// Both random numbers are drawn before the empty check, so a voice set without sounds uses up as
// much of the rand sequence as a full one.
void playVoice(const scTarvikRoom& room, char c) {
    const std::vector<double>& set = c == '^' ? voice_noise : voiceSet(room.voice);
    const int r = std::rand();
    const int r2 = std::rand();
    if (set.empty())
        return;
    const double sound = set[static_cast<std::size_t>(r % 3) % set.size()];
    // Gives 39690, 44100 or 48510: a tenth lower, unchanged or a tenth higher.
    setsoundpitch(sound, 44100 + kPitchSteps[r2 % 3]);
    playsound(sound);
}

void closeBox(scTarvikRoom& room) {
    room.boxOpen = false;
    if (gameEnding) {
        hasBoat = hasKey = hasCrown = gameStarted = gameEnding = false;
        goToRoom(kStartRoom, "");
    }
    // Also runs straight after an ending, which has just cleared gameStarted.
    if (!gameStarted) {
        gameStarted = true;
        playsoundforlevel(room.song);
    }
}

// A noise glyph is a new random glyph every frame; in calm colours it changes with the
// rest of the flicker.
std::int32_t noiseGlyph(const scTarvikRoom& room, std::size_t k) {
    return calmMode() ? room.calmFlicker.noiseGlyph(k) : std::rand() % kFontGlyphs;
}

} // namespace

void runTextBox(scTarvikRoom& room) {
    if (!room.boxOpen)
        return;
    const bool z = zPressed();
    if (room.phraseDone) {
        if (!z)
            return;
        room.boxText.clear();
        room.phraseDone = false;
        if (room.phraseQueue.empty())
            closeBox(room);
        // Returning here keeps the same Z press from also completing the next phrase below.
        return;
    }
    if (z && !room.phraseQueue.empty()) {
        room.boxText += room.phraseQueue.front();
        room.phraseQueue.pop_front();
        room.phraseDone = true;
        return;
    }
    if (room.typeCounter < kFramesPerCharacter) {
        ++room.typeCounter;
        return;
    }
    room.typeCounter = 0;
    if (!room.phraseQueue.empty() && !room.phraseQueue.front().empty()) {
        std::string& phrase = room.phraseQueue.front();
        const char c = phrase.front();
        if (c != ' ')
            playVoice(room, c);
        room.boxText += c;
        phrase.erase(0, 1);
        if (phrase.empty()) {
            room.phraseQueue.pop_front();
            room.phraseDone = true;
        }
    }
    // Counts the typing frame itself, so a character comes every third frame: the counter goes 1,
    // 2, 3, then types again.
    ++room.typeCounter;
}

void drawText(const scTarvikRoom& room, std::string_view text, std::int32_t x, std::int32_t y,
              bool noWrap) {
    // Each frameVariant entry used here picks one of the three fonts, so it must stay within 0 to
    // 2.
    layOutText(text, noWrap, [&](std::size_t k, std::int32_t line, std::int32_t column) {
        const char c = text[k];
        const std::int32_t frame = c == '^' ? noiseGlyph(room, k) : fontFrame(c);
        if (frame < 0)
            return;
        // Texts longer than the variation table reuse it from the start.
        Sprite* font = spr_font[room.frameVariant[k % 256]];
        if (!font)
            return;
        font->setFrame(frame);
        font->x = static_cast<float>(x + kGlyphSize * column);
        font->y = static_cast<float>(y + kGlyphSize * line);
        font->draw();
    });
}
