// What a run leaves in the out directory: shots, the final text screen, the speaker.
#pragma once
#include <string>

// dir ends with '/'. Each returns false when the file cannot be written.
// NAME.png: the picture as the user sees it (pointer drawn); NAME.idx: 640 x 480 bytes, the
// colour index of every visible pixel of display memory.
bool WriteShot(const std::string& dir, const std::string& name);
// screen.txt: the 25 rows of the text screen in UTF-8, trailing blanks cut.
bool WriteScreenText(const std::string& dir);
// speaker.wav: what the speaker played, 16-bit mono PCM at 48000 Hz, from the start for
// limitMinutes of virtual time at most; cut tells whether the run went on longer.
bool WriteSpeakerWave(const std::string& dir, int limitMinutes, bool& cut);
