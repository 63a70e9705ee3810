// The message box: its place from the body's length, every way of answering, the
// pressed button, the pointer around it and the screen put back pixel for pixel.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/texts.h"
#include "tests/widgets_support.h"
#include "widgets/message_box.h"

namespace {

// Runs the message box against a headless screen, keyboard and mouse, and checks its result,
// timing and pixels. Each test swaps in dialog texts of known length, paints a known pattern,
// supplies input and calls MessageBox, which returns once it has been answered. Input that must
// arrive while the box is open goes into an InputTimeline, installed before the call; its events
// also sample the screen in the meantime. Afterwards the screen is compared with what lay there
// before, so a pixel left behind fails the test. The text table, screen and pointer are shared
// state, which is why they are set up afresh and put back.
constexpr int T = MessageBoxTop;

// Dialog texts of chosen lengths in place of the real ones, for the test's duration.
struct DialogTexts {
    uint8_t saved[DialogTextTableSize];
    explicit DialogTexts(std::initializer_list<std::string> texts) {
        // Descrambling comes before the copy, so that saved holds the readable table for the
        // destructor to put back.
        DescrambleTexts();
        std::memcpy(saved, DialogTextTable, DialogTextTableSize);
        // Entries past the given texts become zero lengths instead of leftovers of the real ones.
        std::memset(DialogTextTable, 0, DialogTextTableSize);
        size_t at = 0;
        // Texts lie packed, each behind one length byte: "Titulek" and Body20 take 1 + 7 + 1 + 20
        // = 29 bytes. A text must therefore stay under 256 bytes, and all of them with their
        // length bytes must fit in the table. The first text is entry 0, the title; the second is
        // entry 1, the body that MessageBox(1, ...) shows.
        for (const std::string& s : texts) {
            DialogTextTable[at++] = uint8_t(s.size());
            std::memcpy(DialogTextTable + at, s.data(), s.size());
            at += s.size();
        }
    }
    ~DialogTexts() { std::memcpy(DialogTextTable, saved, DialogTextTableSize); }
};

const std::string Body20 = "Dvacet znaku v textu";   // 20 characters

// The pattern gives every pixel a known colour through PatternColour, so both the surroundings of
// an open box and the restored screen can be checked.
void StartPainted() {
    StartScreen();
    PaintScreen();
}

} // namespace

TEST(MessageBox, PlacedByTheBodyLength) {
    // The expected width is 9 pixels a character plus 37: a body of 20 gives 217, from 212 to 428
    // inclusive.
    struct Case { size_t length; int left, right; } cases[] = {
        // 65 is the longest body whose saved rectangle (78 bytes x 85 rows) still ends
        // within display memory; 7 the shortest under which the title stays in the box.
        {20, 212, 428}, {7, 270, 369}, {41, 117, 522}, {65, 9, 630},
    };
    for (const Case& c : cases) {
        DialogTexts texts({"Titulek", std::string(c.length, 'x')});
        StartPainted();
        Screen open;
        InputTimeline t;
        // The picture is taken 50 ms before Escape, while no button is drawn pressed yet.
        t.At(100, [&] { open = TakeScreen(); });
        t.At(150, [] { HeadlessPushKey(KeyWordEscape); });
        t.Install();
        MessageBox(1, AskYesNo);
        std::string what = "body of " + std::to_string(c.length);
        EXPECT_EQ(open.at(c.left, T), 15) << what << ": light edge at the left";
        // The box is 85 rows high, T to T + 84, so T - 1 and T + 85 below must still show the
        // pattern.
        EXPECT_EQ(open.at(c.right, T + 84), 8) << what << ": dark edge at the right";
        EXPECT_EQ(open.at(c.right, T), 8) << what;
        if (c.left > 0) {
            EXPECT_EQ(open.at(c.left - 1, T + 40), PatternColour(c.left - 1, T + 40)) << what;
        }
        if (c.right < 639) {
            EXPECT_EQ(open.at(c.right + 1, T + 40), PatternColour(c.right + 1, T + 40)) << what;
        }
        EXPECT_EQ(open.at(320, T - 1), PatternColour(320, T - 1)) << what;
        EXPECT_EQ(open.at(320, T + 85), PatternColour(320, T + 85)) << what;
        // The inner dark outline, the question's green band and the line under it.
        EXPECT_EQ(open.at(c.left + 3, T + 40), 8) << what;
        EXPECT_EQ(open.at(c.right - 3, T + 81), 8) << what;
        // The band fills rows T + 4 to T + 17 and is probed at two opposite corners; row T + 19 is
        // already the box's own grey.
        EXPECT_EQ(open.at(c.left + 4, T + 4), 2) << what;
        EXPECT_EQ(open.at(c.right - 4, T + 17), 2) << what;
        EXPECT_EQ(open.at(c.left + 4, T + 18), 8) << what;
        EXPECT_EQ(open.at(c.left + 4, T + 19), 7) << what;
        // The body starts 17 or 18 pixels in; its text copy is dark grey.
        int bodyX = (639 - 9 * int(c.length)) / 2;
        // The counted area lies inside the outlines at left + 3 and right - 3 and above the
        // buttons, so dark pixels found here come from the text.
        int ink = 0;
        for (int y = T + 30; y < T + 46; ++y)
            for (int x = bodyX; x < bodyX + 9 * int(c.length); ++x) ink += open.at(x, y) == 8;
        EXPECT_GT(ink, 0) << what;
        EXPECT_EQ(CountDifferences(TakeScreen(), PatternScreen()), 0) << what << ": screen restored";
    }
}

TEST(MessageBox, Answers) {
    DialogTexts texts({"Titulek", Body20});
    struct Case {
        const char* what;
        uint8_t kind;
        std::function<void(InputTimeline&)> input;
        uint8_t result;
        uint64_t notBeforeMs;   // the answer comes only with the later input
        int pressedX;           // the button shown pressed before the box closes
    } cases[] = {
        {"question, Escape", 0, [](InputTimeline& t) { t.At(50, [] { HeadlessPushKey(KeyWordEscape); }); }, 0, 50, 272},
        {"question, Enter", 0, [](InputTimeline& t) { t.At(50, [] { HeadlessPushKey(KeyWordEnter); }); }, 1, 50, 344},
        {"question, yes at its left edge", 0, [](InputTimeline& t) { ClickAt(t, 50, 344, T + 58); }, 1, 50, 344},
        {"question, one pixel right of yes", 0, [](InputTimeline& t) { ClickAt(t, 50, 368, T + 73); }, 1, 50, 344},
        {"question, no at its corners", 0, [](InputTimeline& t) { ClickAt(t, 50, 295, T + 73); }, 0, 50, 272},
        {"question, no", 0, [](InputTimeline& t) { ClickAt(t, 50, 272, T + 58); }, 0, 50, 272},
        {"question, right button on yes", 0,
         [](InputTimeline& t) {
             // Move and press share one event, so the button is already down on yes when the box
             // next polls.
             t.At(50, [] { HeadlessMouseMove(350, T + 60); HeadlessMouseButtons(2); });
             t.At(100, [] { HeadlessMouseButtons(0); });
         }, 1, 50, 344},
        {"question, one pixel right of no does nothing", 0,
         [](InputTimeline& t) { ClickAt(t, 50, 296, T + 60); t.At(400, [] { HeadlessPushKey(KeyWordEnter); }); }, 1, 400, 344},
        {"question, just above yes does nothing", 0,
         [](InputTimeline& t) { ClickAt(t, 50, 350, T + 57); t.At(400, [] { HeadlessPushKey(KeyWordEscape); }); }, 0, 400, 272},
        {"question, just below no does nothing", 0,
         [](InputTimeline& t) { ClickAt(t, 50, 280, T + 74); t.At(400, [] { HeadlessPushKey(KeyWordEnter); }); }, 1, 400, 344},
        {"question, the pointer resting on yes is no press", 0,
         [](InputTimeline& t) { t.At(50, [] { HeadlessMouseMove(350, T + 60); }); t.At(400, [] { HeadlessPushKey(KeyWordEscape); }); }, 0, 400, 272},
        {"question, outside the box does nothing", 0,
         [](InputTimeline& t) { ClickAt(t, 50, 350, 100); t.At(400, [] { HeadlessPushKey(KeyWordEscape); }); }, 0, 400, 272},
        {"question, a click overrides the key of the same poll", 0,
         [](InputTimeline&) { HeadlessMouseMove(280, T + 60); HeadlessMouseButtons(1); HeadlessPushKey(KeyWordEnter); }, 0, 0, 272},
        {"notice, Enter", 1, [](InputTimeline& t) { t.At(50, [] { HeadlessPushKey(KeyWordEnter); }); }, 1, 50, 308},
        {"notice, Escape", 7, [](InputTimeline& t) { t.At(50, [] { HeadlessPushKey(KeyWordEscape); }); }, 1, 50, 308},
        {"notice, OK", 1, [](InputTimeline& t) { ClickAt(t, 50, 331, T + 73); }, 1, 50, 308},
        {"notice, a space is no answer", 1,
         [](InputTimeline& t) { t.At(50, [] { HeadlessPushKey(KeyWordSpace); }); t.At(400, [] { HeadlessPushKey(KeyWordEnter); }); }, 1, 400, 308},
        {"notice, right of OK does nothing", 1,
         [](InputTimeline& t) { ClickAt(t, 50, 332, T + 60); t.At(400, [] { HeadlessPushKey(KeyWordEnter); }); }, 1, 400, 308},
    };
    for (const Case& c : cases) {
        StartPainted();
        InputTimeline t;
        // Most cases only schedule events here, but the one with a click and a key in the same
        // poll acts at once, so that both are waiting when the box opens.
        c.input(t);
        // Should the expected answer not come, a late key ends the box with another result.
        t.At(c.notBeforeMs + 1000, [&c] { HeadlessPushKey(c.result ? KeyWordEscape : KeyWordEnter); });
        // The pressed look lasts the 200 ms before the box closes.
        uint8_t pressedCorner = 0;
        // 120 ms falls well inside the pressed look: for input at 50 the sample is at 170 and the
        // box closes at about 250.
        t.At(c.notBeforeMs + 120, [&] { pressedCorner = VgaPixel(c.pressedX, T + 58); });
        t.Install();
        uint8_t result = MessageBox(1, MessageBoxKind(c.kind));
        uint64_t ms = t.ElapsedMs();
        // The case that presses without a timeline leaves the button down; released here, it can't
        // answer the next box.
        HeadlessMouseButtons(0);
        EXPECT_EQ(result, c.result) << c.what;
        // This also proves that ignored input was ignored: with a stray click at 50 and the key at
        // 400, the box must close between 600 and 700, while an answer to the click would close it
        // at about 250.
        EXPECT_GE(ms, c.notBeforeMs + 200) << c.what;
        EXPECT_LE(ms, c.notBeforeMs + 300) << c.what;
        EXPECT_EQ(pressedCorner, 8) << c.what << ": pressed button's dark top left";
        EXPECT_EQ(CountDifferences(TakeScreen(), PatternScreen()), 0) << c.what << ": screen restored";
        // The box must have taken its own saved rectangle off the stack again.
        EXPECT_EQ(RectSaveStack.Depth, 0) << c.what;
    }
}

TEST(MessageBox, PointerShownWhileOpenThenAsBefore) {
    DialogTexts texts({"Titulek", Body20});
    struct Case { bool mouse, shownBefore, shownDuring; } cases[] = {
        {true, false, true}, {true, true, true}, {false, false, false}, {false, true, false},
    };
    for (const Case& c : cases) {
        StartPainted();
        SetPointerVisible(true);
        SetPointerVisible(c.shownBefore);
        // The flag is set directly after InitMouse, so that it holds the case's value whatever the
        // start without a mouse left in it.
        if (!c.mouse) {
            HeadlessSetMousePresent(false);
            InitMouse();
            PointerVisible = c.shownBefore;
        }
        // Starting from the opposite of the expected value makes the test fail if the sampling
        // event doesn't run.
        bool during = !c.shownDuring;
        InputTimeline t;
        t.At(100, [&] { during = HeadlessPointerShown(); });
        t.At(150, [] { HeadlessPushKey(KeyWordEnter); });
        t.Install();
        MessageBox(1, Notice);
        std::string what = std::string(c.mouse ? "mouse" : "no mouse") + (c.shownBefore ? ", shown" : ", hidden");
        EXPECT_EQ(during, c.shownDuring) << what;
        // Without a mouse no pointer is shown even where PointerVisible is true, yet the flag must
        // come back unchanged.
        EXPECT_EQ(HeadlessPointerShown(), c.mouse && c.shownBefore) << what;
        EXPECT_EQ(PointerVisible, c.shownBefore) << what;
    }
    StartScreen();   // the mouse back for whatever runs next
}

// A box opened over a dialog that saved its own rectangle takes the second entry.
TEST(MessageBox, OverASavedDialog) {
    DialogTexts texts({"Titulek", Body20});
    StartPainted();
    SaveRect(184, 96, 455, 423, 0, false);
    FillRect(184, 96, 455, 423, 3);
    Screen dialog = TakeScreen();
    // The key waits in the queue before the box opens, so no timeline is needed.
    HeadlessPushKey(KeyWordEnter);
    EXPECT_EQ(MessageBox(1, AskYesNo), 1);
    // One entry left means the box removed its own and kept the dialog's; RestoreRect then proves
    // that entry's pixels are intact too.
    EXPECT_EQ(RectSaveStack.Depth, 1);
    EXPECT_EQ(CountDifferences(TakeScreen(), dialog), 0) << "the dialog is back";
    RestoreRect();
    EXPECT_EQ(CountDifferences(TakeScreen(), PatternScreen()), 0) << "the screen under the dialog is back";
}
