/*
 * Turns SFML's joystick state into a PadReading, with sticks scaled to -1..1 and triggers to 0..1.
 * refresh updates the state of the pads, and read only looks at what the last update left. An
 * index out of range or an unplugged pad gives a default PadReading.
 */
#include "SfmlPadSource.h"

#include <SFML/Window/Joystick.hpp>

namespace {

float axis(unsigned pad, sf::Joystick::Axis which) {
    return sf::Joystick::hasAxis(pad, which) ? sf::Joystick::getAxisPosition(pad, which) / 100.f
                                             : 0.f;
}

// A trigger axis rests at -100 and is pulled to 100.
float trigger(unsigned pad, sf::Joystick::Axis which) {
    // Without the hasAxis test a missing trigger would come out half pulled: (0 + 1) / 2 = 0.5.
    return sf::Joystick::hasAxis(pad, which) ? (axis(pad, which) + 1.f) / 2.f : 0.f;
}

} // namespace

void SfmlPadSource::refresh() {
    sf::Joystick::update();
}

PadReading SfmlPadSource::read(int index) const {
    PadReading r;
    if (index < 0 || index >= kPads)
        return r;
    const unsigned pad = static_cast<unsigned>(index);
    if (!sf::Joystick::isConnected(pad))
        return r;
    r.connected = true;
    r.leftX = axis(pad, sf::Joystick::X);
    r.leftY = axis(pad, sf::Joystick::Y);
    r.rightX = axis(pad, sf::Joystick::U);
    r.rightY = axis(pad, sf::Joystick::V);
    r.leftTrigger = trigger(pad, sf::Joystick::Z);
    r.rightTrigger = trigger(pad, sf::Joystick::R);
    r.padX = axis(pad, sf::Joystick::PovX);
    // Flipped to match the stick's downward y: the hat held up reads 100 and becomes -1.
    r.padY = -axis(pad, sf::Joystick::PovY);
    const unsigned buttons = sf::Joystick::getButtonCount(pad);
    for (unsigned b = 0; b < buttons && b < static_cast<unsigned>(PadReading::kButtons); ++b)
        r.buttons[b] = sf::Joystick::isButtonPressed(pad, b);
    return r;
}
