#pragma once

#include <QString>

#include <functional>

// Without an audio output (no sound server running, no device) nothing is heard: the first sound
// asked for after a player comes says so, once, in the program log and through `handler` (the main
// window shows it).
void SetNoSoundOutputHandler(std::function<void()> handler);

// Plays a wave file once and returns at once. The returned id is reported by the SoundPlayer's
// ended() signal when the sound has played to its end or could not play: a caller that must wait
// for the end listens for it rather than blocking. 0 when `file` is empty.
int PlaySoundFile(const QString &file);

// Plays a wave file once to its end, for a caller that waits for that end: sounds played
// meanwhile play beside it rather than cut it off. Returns its id (0 for no file).
int PlaySoundThrough(const QString &file);

// Plays a wave file over and over until another sound is played. Returns its id (0 for no file).
int PlaySoundRepeated(const QString &file);
