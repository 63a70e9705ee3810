// The recording's lines: what the recording game writes, the runner reads back as it was,
// for every kind of input and a network identity with its rights.
#include <gtest/gtest.h>

#include "platform/capture/recording.h"

// Writes a header, five events and an end line as one text, parses it, and formats the result
// again. Equal text then stands for equal content, without a comparison field by field.
TEST(RecordingFormat, EveryInputAndTheIdentityReadBackAsWritten) {
    RecordingHeader h;
    h.year = 2031, h.month = 2, h.day = 28, h.hour = 23, h.minute = 59, h.second = 58;
    h.mouse = false;
    h.network.present = true;
    h.network.userName = "eva";
    h.network.objectId = 0x0000ABCD;
    h.network.supervisor = true;
    h.network.remote = true;
    // One event for each kind used here, with just the fields set that the kind carries; Close has
    // none beyond its time and polls.
    std::vector<RecordedEvent> events(5);
    events[0].kind = RecordedKind::Key, events[0].value = 0x1C0D;
    events[1].kind = RecordedKind::Move, events[1].x = 639, events[1].y = 479;
    events[2].kind = RecordedKind::Buttons, events[2].value = 5;
    events[3].kind = RecordedKind::Shot, events[3].name = "snimek-0001.png";
    events[4].kind = RecordedKind::Close;
    std::string text = FormatRecordingHeader(h);
    for (size_t i = 0; i < events.size(); ++i) {
        // Times run from 1000 to 5000 and polls from 0 to 28, both rising and below the end line's
        // 9000 and 40.
        events[i].us = 1000 * (i + 1);
        events[i].polls = 7 * i;
        text += FormatRecordedEvent(events[i]);
    }
    text += FormatRecordingEnd(9000, 40);

    Recording r;
    std::string error;
    ASSERT_TRUE(ParseRecording(text, r, error)) << error << "\n" << text;
    EXPECT_EQ(FormatRecordingHeader(r.header), FormatRecordingHeader(h));
    // A wrong count must stop the test here, because the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(r.events.size(), events.size());
    for (size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ(FormatRecordedEvent(r.events[i]), FormatRecordedEvent(events[i])) << i;
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.endUs, 9000u);
    EXPECT_EQ(r.endPolls, 40u);
}
