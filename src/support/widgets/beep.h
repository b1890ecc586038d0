#pragma once

// A short beep: the shipped "beep.wav" where there is an audio output, otherwise the display's bell.
void Beep();
