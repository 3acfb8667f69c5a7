#pragma once

// Calm colours: the flicker slowed and spread out so that no pixel flashes more than
// three times a second, for players who are sensitive to flashing light. Off by default;
// C switches it at any moment. A launcher option or a saved setting sets it with
// setCalmMode before the program begins; the game reads it every frame.
void setCalmMode(bool on);
bool calmMode();

// Switches calm colours on or off and says so in the trace ("calm colours on" / "off").
void toggleCalmMode();

// What the title's hint beneath the start prompt names as the switch: the C key, or
// (where the program's screen has no keyboard, a touch screen in the browser) the calm
// colours button beside the picture. The key until set; set before the program begins.
void setCalmHintNamesButton(bool button);
bool calmHintNamesButton();
