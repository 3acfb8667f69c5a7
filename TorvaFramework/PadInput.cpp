/*
 * Keeps two snapshots of all pads, this frame's and the last one's, and answers the queries from
 * them. Each update takes a new snapshot, then passes it through the key translation and feeds the
 * resulting changes to the keyboard, whose pointer must therefore be valid. Button edges come from
 * comparing the two snapshots.
 */
#include "PadInput.h"

#include "KeyboardInput.h"

PadInput::PadInput(std::unique_ptr<PadSource> padSource, Torva::KeyboardInput* keys)
    : source(std::move(padSource)), keyboard(keys), current(PadSource::kPads),
      previous(PadSource::kPads) {}

void PadInput::update() {
    poll();
    for (const PadKeys::Change& c : keys.step(current))
        keyboard->handleKeyEvent(c.code, c.down);
}

void PadInput::poll() {
    source->refresh();
    // Must precede the loop, which overwrites current. Polling twice in one frame would make both
    // snapshots alike and lose that frame's presses and releases.
    previous = current;
    for (int i = 0; i < PadSource::kPads; ++i)
        current[static_cast<std::size_t>(i)] = source->read(i);
}

const PadReading* PadInput::reading(int pad) const {
    if (!initialized || pad < 0 || pad >= PadSource::kPads)
        return nullptr;
    const PadReading& r = current[static_cast<std::size_t>(pad)];
    return r.connected ? &r : nullptr;
}

bool PadInput::buttonIn(const std::vector<PadReading>& pads, int pad, int button) const {
    // Connection is checked in the current snapshot even when pads is the previous one, so a pad
    // that has just gone answers false for both frames.
    if (!reading(pad) || button < 0 || button >= PadReading::kButtons)
        return false;
    const PadReading& r = pads[static_cast<std::size_t>(pad)];
    return r.connected && r.buttons[button];
}

bool PadInput::isConnected(int pad) const {
    return reading(pad) != nullptr;
}

Torva::StickPosition PadInput::leftStick(int pad) const {
    const PadReading* r = reading(pad);
    return r ? Torva::StickPosition{r->leftX, r->leftY} : Torva::StickPosition{0.f, 0.f};
}

Torva::StickPosition PadInput::rightStick(int pad) const {
    const PadReading* r = reading(pad);
    return r ? Torva::StickPosition{r->rightX, r->rightY} : Torva::StickPosition{0.f, 0.f};
}

float PadInput::leftTrigger(int pad) const {
    const PadReading* r = reading(pad);
    return r ? r->leftTrigger : 0.f;
}

float PadInput::rightTrigger(int pad) const {
    const PadReading* r = reading(pad);
    return r ? r->rightTrigger : 0.f;
}

bool PadInput::isButtonDown(int pad, int button) const {
    return buttonIn(current, pad, button);
}

bool PadInput::wasButtonPressed(int pad, int button) const {
    // A pad that connects with a button already held counts as pressed, because its previous
    // reading was not connected.
    return buttonIn(current, pad, button) && !buttonIn(previous, pad, button);
}

bool PadInput::wasButtonReleased(int pad, int button) const {
    return !buttonIn(current, pad, button) && buttonIn(previous, pad, button);
}
