// A recorded game, as the game writes it (bludiste --record) and the runner reads it
// (bludiste-run --replay): what the program observed from the host, each input stamped with
// the emulated clock and the number of input polls the program had made when it was handed
// over, so that a replay hands it over at the very same point.
//
//   # comments
//   recording 1
//   clock 2026-01-01 12:00:00            the wall clock when the clock stood at 0
//   mouse yes                           a mouse driver answered (or "no")
//   network none                        or: network LOGIN HEX8 [supervisor] [remote]
//   US POLLS key WORD                   a BIOS key word, 4 hex digits
//   US POLLS move X Y                   the pointer, 0-639 and 0-479
//   US POLLS buttons MASK               bit 0 left, 1 right, 2 middle
//   US POLLS shot NAME                  the screenshot key: a plain file name
//   US POLLS close                      the window was closed
//   end US POLLS                        where the run ended
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc/net_identity.h"

enum class RecordedKind : uint8_t { Key, Move, Buttons, Shot, Close };

struct RecordedEvent {
    uint64_t us = 0;             // the emulated clock, microseconds since the start
    uint64_t polls = 0;          // the program's input polls by then
    RecordedKind kind = RecordedKind::Key;
    uint16_t value = 0;          // the key word or the button mask
    int x = 0, y = 0;
    std::string name;            // the shot's file name
    int line = 0;                // where it stands in the file
};

struct RecordingHeader {
    int year = 2026, month = 1, day = 1, hour = 12, minute = 0, second = 0;
    bool mouse = true;
    NetIdentity network;   // the user name one word
};

struct Recording {
    RecordingHeader header;
    std::vector<RecordedEvent> events;   // times never decreasing
    bool ended = false;                  // the end line was there
    uint64_t endUs = 0, endPolls = 0;
};

std::string FormatRecordingHeader(const RecordingHeader& header);
std::string FormatRecordedEvent(const RecordedEvent& event);
std::string FormatRecordingEnd(uint64_t us, uint64_t polls);
// Parses a whole recording. On a bad line: false, with error naming it.
bool ParseRecording(const std::string& text, Recording& recording, std::string& error);
