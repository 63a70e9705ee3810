// The play loop: one game from its first level to its end, frame by frame.
#include "game/play.h"

#include "base/game_state.h"
#include "base/random.h"
#include "base/settings.h"
#include "base/texts.h"
#include "devices/delay.h"
#include "devices/keyboard.h"
#include "display/mouse.h"
#include "display/palette.h"
#include "display/planar.h"
#include "display/sprites.h"
#include "game/board.h"
#include "game/play_sounds.h"
#include "game/pursuers.h"
#include "records/high_scores.h"
#include "records/level_dialog.h"
#include "records/level_set.h"
#include "widgets/message_box.h"

namespace {

// Command holds either one of these keyboard scan codes or 27 for Escape, so the five values must
// stay distinct.
constexpr uint8_t ScanUp = 0x48, ScanLeft = 0x4B, ScanRight = 0x4D, ScanDown = 0x50;
constexpr uint8_t CommandEscape = 27;
constexpr uint16_t ItemDelayFrames = 700, EffectFrames = 500;
constexpr uint8_t MaxItemsPerLevel = 20;
// The last bonus item makes the pursuers harmless, or still, or both.
constexpr uint8_t SpecialItem = FrameBonusFirst + BonusFrameCount - 1;

// What lives for one call of the play loop.
struct Round {
    bool singleLevel = false;
    // Pixels per frame. It has to divide the 24 pixels of a cell, or Walk never lands exactly on
    // its target.
    uint8_t Step = 2;
    uint16_t PassesPerFrame = 6;
    // The last arrow stays in force after the key is released, so a turn asked for too early is
    // tried again on every following cell.
    uint8_t Command = 0;
    // IdleTicks counts frames since the player last set off or was caught; Animate holds it at a
    // ceiling, so the byte cannot wrap.
    uint8_t IdleTicks = 0, AnimTicks = 0, IdleFrame = FrameStanding;
    uint16_t DotsLeft = 0;
    int16_t ItemX = 0, ItemY = 0;
    bool ItemShown = false;
    uint8_t ItemPicture = 0;
    uint16_t ItemTimer = 0, EffectTimer = 0;
    // Both a flag and a number: nonzero switches catching off and is added to the pursuers'
    // picture numbers.
    uint8_t Harmless = 0;
    bool Frozen = false;
    // Requests served at the top of the next pass of the play loop, the level before the life.
    bool LevelPending = false, LifePending = false;
};

// A figure walks Step pixels towards its target; true when it stands on it.
bool Walk(int16_t& x, int16_t& y, int16_t targetX, int16_t targetY, uint8_t step) {
    // Each axis moves by a whole step with no clipping at the target. A distance of 24 with step 5
    // would reach 4 and then swing between -1 and 4 within the two tests, never arriving.
    if (x > targetX) x = int16_t(x - step);
    if (x < targetX) x = int16_t(x + step);
    if (y > targetY) y = int16_t(y - step);
    if (y < targetY) y = int16_t(y + step);
    return x == targetX && y == targetY;
}

uint16_t CountDots() {
    // Eaten dots are floor in the grid already, so the same count serves a fresh level and a
    // resumed one.
    uint16_t n = 0;
    for (uint8_t code : CurrentLevelRecord.Grid)
        if (code == CellDot || code == CellBigDot) ++n;
    return n;
}

// The harmless offset is added to a copy at drawing time; the stored frames stay plain, so nothing
// has to be undone when the effect ends.
void DrawAllFigures(const Round& round, bool moving, bool vsync) {
    const GameStateRecord& g = GameState;
    FigureImage figures[FigureCount];
    for (uint8_t i = 0; i < FigureCount; ++i) {
        const FigurePlacement& f = g.Figures[i];
        const int harmless = i == PlayerFigure ? 0 : round.Harmless;
        figures[i] = {uint16_t(f.X), uint16_t(f.Y), uint16_t(f.Frame + harmless)};
    }
    DrawFigures(figures, moving, vsync);
}

void StartLevel(Round& round) {
    GameStateRecord& g = GameState;
    // Level 0 is where the counter wraps after level 255 of a full set: past the end too.
    if (g.CurrentLevel == 0 || g.CurrentLevel > g.LevelCount) {
        // The last level was completed, or the set holds no level.
        GameOver = true;
        // The counter goes back to the last level of the set, or to 0 when the set is empty.
        g.CurrentLevel = g.LevelCount;
        return;
    }
    // A resumed game keeps the grid in memory with its eaten dots, and its count of bonus items;
    // loading would bring the dots back.
    if (!ResumeGame) {
        GameOver = !LoadLevel(g.CurrentLevel);
        g.BonusCount = 0;
    }
    if (GameOver) return;
    DrawBoard();
    Randomize();
    round.ItemTimer = 0;
    round.ItemShown = false;
    round.ItemPicture = 0;
    round.Harmless = 0;
    round.EffectTimer = 0;
    round.DotsLeft = CountDots();
    DrawNumber(StatusLevelX, StatusTextY, g.CurrentLevel, 3);
    DrawNumber(StatusDotsX, StatusTextY, round.DotsLeft, 3);
    DrawNumber(StatusBestX, StatusTextY, CurrentLevelSetHeader.Scores[0].Score, 6);
    round.LevelPending = false;
    round.LifePending = true;
    round.IdleFrame = FrameStanding;
    round.Frozen = false;
}

void StartLife(Round& round) {
    GameStateRecord& g = GameState;
    FigurePlacement& player = g.Figures[PlayerFigure];
    round.IdleTicks = 0;
    Randomize();
    // Must come before the figures are aimed at the starts, since it replaces those that are not
    // on a cell corner.
    RandomiseStarts();
    player.Frame = FrameStanding;
    // A resumed game leaves the figures where they were, unless the player was dying: then
    // everybody goes back to the starts.
    if (!ResumeGame || PlayerDying) {
        AimFiguresAt(CurrentLevelRecord.Starts);
        PutFiguresOnTargets();
        for (uint8_t i = 0; i < FigureCount; ++i) {
            FigurePlacement& f = g.Figures[i];
            f.SubStep = 0;
            f.AtTarget = 1;
            if (i != PlayerFigure) f.Frame = FrameForDir(f.Dir, false);
        }
    }
    DrawAllFigures(round, false, false);
    Delay(500);
    // One save covers all three banners, which have the same width of 160 and are therefore drawn
    // without saving; the single RestoreRect below matches it.
    SaveRect(240, 224, 400, 291, RectSaveHighBase, true);
    for (uint8_t i = 0; i < 3; ++i) {
        Banner(160, uint16_t(MsgBannerReady + i), false);
        SoundReady(i);
        WaitKey(1200);
    }
    RestoreRect();
    // Keys typed during the banners must not steer the first move.
    FlushKeyboard();
    round.Command = 0;
    round.LifePending = false;
    PlayerDying = false;
    // Cleared last, because StartLevel and the test above still need it; the next level is then
    // loaded normally.
    ResumeGame = false;
}

void ReadCommands(Round& round) {
    // The passes also set the length of the frame. Each one empties the key queue, and the last
    // arrow or Escape read in the frame wins.
    for (uint16_t pass = 0; pass < round.PassesPerFrame; ++pass) {
        for (uint16_t key = ReadKey(false); key != 0; key = ReadKey(false)) {
            uint8_t high = uint8_t(key >> 8);
            if (high == ScanUp || high == ScanLeft || high == ScanRight || high == ScanDown)
                round.Command = high;
            if (key == KeyEscape) round.Command = CommandEscape;
        }
        Delay(1);
    }
}

void Animate(Round& round) {
    GameStateRecord& g = GameState;
    FigurePlacement& player = g.Figures[PlayerFigure];
    if (round.IdleTicks == 0) round.AnimTicks = 0;
    ++round.IdleTicks;
    // Taking the tick back keeps IdleTicks at 70, so this branch runs in every further idle frame;
    // a new random picture is picked at every 41st.
    if (round.IdleTicks > 70 && !PlayerDying) {
        if (++round.AnimTicks > 40) {
            round.IdleFrame = uint8_t(FrameIdleFirst + Random(IdleFrameCount));
            round.AnimTicks = 0;
        }
        --round.IdleTicks;
        player.Frame = round.IdleFrame;
    }
    // The first dying picture stands for 41 frames (20 until the threshold, 21 more for
    // AnimTicks), each later one for 21. After the last picture a new life is requested, or the
    // game ends when none is left.
    if (round.IdleTicks > 20 && PlayerDying) {
        ++round.AnimTicks;
        --round.IdleTicks;
        if (round.AnimTicks > 20) {
            ++player.Frame;
            round.AnimTicks = 0;
            if (player.Frame == FrameDyingSound) SoundDying();
            if (player.Frame > FrameDyingLast) {
                player.Frame = FrameStanding;
                EraseFigures();
                DrawLives(g.Lives);
                round.LifePending = true;
                if (g.Lives == 0) GameOver = true;
            }
        }
    }
}

void CheckCatch(Round& round) {
    GameStateRecord& g = GameState;
    FigurePlacement& player = g.Figures[PlayerFigure];
    // The loop stops at the first pursuer that touches the player, so one contact costs one life
    // even when several overlap him.
    for (int i = 1; i <= 4; ++i) {
        if (!IsCaught(player.X, player.Y, g.Figures[i].X, g.Figures[i].Y) || round.Harmless != 0) continue;
        SoundCaught();
        PlayerDying = true;
        player.Frame = FrameDyingFirst;
        round.IdleTicks = 0;
        if (!round.singleLevel) --g.Lives;
        // With the last life gone the game can no longer be continued. Clearing the command keeps
        // the loop running for the dying pictures; an Escape pressed during them goes straight to
        // the end of the game.
        if (g.Lives == 0) {
            GameInProgress = false;
            round.Command = 0;
        }
        break;
    }
}

void PlayerOnCell(Round& round) {
    GameStateRecord& g = GameState;
    FigurePlacement& player = g.Figures[PlayerFigure];
    uint8_t code = CellAt(uint16_t(player.X), uint16_t(player.Y));
    // A bonus item lies on a floor cell, so overriding the code here loses no dot.
    if (round.ItemShown && player.X == round.ItemX && player.Y == round.ItemY) {
        code = CellTenPoints;
        round.ItemShown = false;
        round.ItemTimer = 0;
        if (round.ItemPicture == SpecialItem) {
            // A second special item restarts the full duration. An effect already running stays on
            // beside the new one, and both end together.
            round.EffectTimer = 0;
            switch (Random(3)) {
            case 0: round.Harmless = HarmlessFrameOffset; break;
            case 1: round.Frozen = true; break;
            default:
                round.Harmless = HarmlessFrameOffset;
                round.Frozen = true;
                break;
            }
        }
    }
    if (code == CellDot || code == CellBigDot || code == CellTenPoints) {
        int points = code == CellDot ? 1 : code == CellBigDot ? 5 : 10;
        g.Score = AddToScore(g.Score, points);
        DrawNumber(StatusScoreX, StatusTextY, g.Score, 6);
        // Ten-point cells are not part of CountDots, so they must not lower the count.
        if (round.DotsLeft > 0 && code != CellTenPoints) --round.DotsLeft;
        DrawNumber(StatusDotsX, StatusTextY, round.DotsLeft, 3);
        SetCell(uint16_t(player.X), uint16_t(player.Y), CellFloor);
        // Tile 0 into the player's saved background, so the eaten dot does not come back
        // when the player walks on.
        DrawCell(128, 480, 0, false, false);
        SoundEat();
    }
    if (round.DotsLeft == 0) {
        // A full game moves on to the next level; single-level play leaves the number alone, so
        // the pending StartLevel loads the same level again.
        if (!round.singleLevel) {
            ++g.CurrentLevel;
            Banner(272, MsgBannerLevelComplete, true);
        } else {
            g.Score = 0;
            // The field shows the new score at once, not only after the next dot.
            DrawNumber(StatusScoreX, StatusTextY, g.Score, 6);
            Banner(288, MsgBannerSingleLevelComplete, true);
        }
        round.LevelPending = true;
        Delay(200);
        SoundLevelComplete();
        RestoreRect();
        FlushKeyboard();
    }
    bool moved = false;
    uint8_t c = round.Command;
    if (c == ScanLeft || c == ScanRight || c == ScanUp || c == ScanDown) {
        player.WantedDir = c == ScanLeft    ? DirLeft
                           : c == ScanRight ? DirRight
                           : c == ScanUp    ? DirUp
                                            : DirDown;
        // TryMove shifts the target by one cell, not the player himself; Walk then covers the
        // distance over the next frames.
        moved = TryMove(player.TargetX, player.TargetY, player.Dir, player.WantedDir, true);
        if (moved) round.IdleTicks = 0;
        else player.WantedDir = player.Dir;
    } else {
        player.WantedDir = player.Dir;
    }
    // When the wanted turn is blocked the player carries on as before: walking right with Up
    // pressed under a wall, he goes one cell further right and tries Up again there.
    if (!moved && TryMove(player.TargetX, player.TargetY, player.Dir, player.WantedDir, true))
        round.IdleTicks = 0;
    // Cleared even when no move was possible: PlayerWalk then finds him on his target in the same
    // frame and sets it again, so the next frame comes back here.
    player.AtTarget = 0;
}

void PlayerWalk(const Round& round) {
    GameStateRecord& g = GameState;
    FigurePlacement& player = g.Figures[PlayerFigure];
    if (Walk(player.X, player.Y, player.TargetX, player.TargetY, round.Step)) {
        player.AtTarget = 1;
        player.SubStep = 0;
    } else {
        player.SubStep = uint8_t(player.SubStep + round.Step);
    }
    // SubStep is the distance from the last corner. With step 4 it runs 4, 8 (first picture), 12,
    // 16, 20 (second), and 0 on arrival.
    player.Frame = int16_t(FrameForDir(player.Dir, true) + (player.SubStep > 10 ? 1 : 0));
}

void PursuersWalk(const Round& round) {
    GameStateRecord& g = GameState;
    for (uint8_t i = 1; i <= 4; ++i) {
        // The choice also clears AtTarget, so the first step follows in the same frame. A pursuer
        // that found no way is at its target again after Walk and chooses anew next frame.
        if (g.Figures[i].AtTarget) ChoosePursuerDir(i);
        if (g.Figures[i].AtTarget) continue;
        if (Walk(g.Figures[i].X, g.Figures[i].Y, g.Figures[i].TargetX, g.Figures[i].TargetY, round.Step)) {
            g.Figures[i].AtTarget = 1;
            g.Figures[i].SubStep = 0;
        } else {
            g.Figures[i].SubStep = uint8_t(g.Figures[i].SubStep + round.Step);
        }
        g.Figures[i].Frame =
            int16_t(FrameForDir(g.Figures[i].Dir, false) + (g.Figures[i].SubStep < 11 ? 1 : 0));
    }
}

void BonusItems(Round& round) {
    GameStateRecord& g = GameState;
    ++round.ItemTimer;
    if (round.ItemTimer <= ItemDelayFrames || !g.Figures[PlayerFigure].AtTarget) return;
    // A shown item is not wiped while a figure is in its row or column. The value 710 is past the
    // delay, so the test repeats soon, without the timer growing on.
    if (!SharesNoLineWithFigures(round.ItemX, round.ItemY) || g.BonusCount >= MaxItemsPerLevel) {
        round.ItemTimer = 710;
        return;
    }
    if (round.ItemShown) {
        DrawCell(uint16_t(round.ItemX), uint16_t(round.ItemY), 0, false, false);
        round.ItemTimer = 0;
        round.ItemShown = false;
        return;
    }
    // If all three draws miss, the timer stays past the delay and a later frame tries again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        round.ItemX = int16_t(8 + 24 * Random(26));
        round.ItemY = int16_t(40 + 24 * Random(18));
        if (CellAt(uint16_t(round.ItemX), uint16_t(round.ItemY)) != CellFloor) continue;
        round.ItemShown = true;
        // Starting at 100 instead of 0 shortens the stay: the item can be removed after 601
        // frames, not 701.
        round.ItemTimer = 100;
        uint8_t p = uint8_t(FrameBonusFirst + Random(BonusFrameCount));
        ++g.BonusCount;
        // Never two special items in succession within a level: the second is replaced by picture
        // 29.
        round.ItemPicture = (round.ItemPicture == SpecialItem && p == SpecialItem) ? 29 : p;
        DrawSprite(uint16_t(round.ItemX), uint16_t(round.ItemY), round.ItemPicture, SpriteSave, false, false);
        break;
    }
}

void EndOfGame(const Round& round) {
    GameStateRecord& g = GameState;
    Banner(240, MsgBannerGameOver, true);
    GameInProgress = false;
    SoundGameOver();
    if (!round.singleLevel) {
        // The header is read again so that the score is compared with the table as stored now; if
        // that fails, no entry is offered. A score equal to the tenth does not enter.
        bool ok = ReadLevelSetHeader();
        RestoreRect();
        if (ok && g.Score > CurrentLevelSetHeader.Scores[9].Score) EnterHighScore();
    } else {
        RestoreRect();
    }
}

} // namespace

unsigned char StepForSpeed(unsigned char speed) {
    // All divisors of 24, so every speed lands exactly on the cell corners.
    static const unsigned char steps[7] = {1, 2, 3, 4, 6, 8, 12};
    return speed < 7 ? steps[speed] : 2;
}

// With 5 points, 999994 becomes 999999, while 999995 gives 1.
int AddToScore(int score, int points) {
    // Compared before the sum, which cannot overflow then whatever the score was.
    return score > MaxScore - points ? 1 : score + points;
}

// For a pursuer at 100 the player is caught from 77 to 122 on each axis; figures in neighbouring
// cells, 24 apart, do not touch.
bool IsCaught(int px, int py, int qx, int qy) {
    return qx - 23 <= px && px <= qx + 22 && qy - 23 <= py && py <= qy + 22;
}

void PlayGame(bool singleLevel, bool drawScreen) {
    GameStateRecord& g = GameState;
    FigurePlacement& player = g.Figures[PlayerFigure];
    Round round;
    round.singleLevel = singleLevel;
    if (drawScreen) {
        DrawPlayScreen();
        FadePalette(FadeToTarget);
    }
    // Answering no does not leave: the interrupted game is resumed instead.
    if (GameInProgress && !ResumeGame) {
        if (MessageBox(DlgNewGameQuestion, AskYesNo)) {
            GameInProgress = false;
            ResumeGame = false;
        } else {
            ResumeGame = true;
        }
    }
    if (!ResumeGame && !GameInProgress) {
        SetUpNewGame(Settings.Difficulty);
        if (!singleLevel) g.CurrentLevel = 1;
    }
    DrawNumber(StatusScoreX, StatusTextY, g.Score, 6);
    DrawLives(g.Lives);
    round.Step = StepForSpeed(Settings.Speed);
    // With fixed pacing a higher Pace means shorter frames: 50 gives 6 passes, 0 gives 56. Without
    // it the drawing is synchronised to the display instead.
    round.PassesPerFrame = uint16_t(6 + (Settings.FixedPacing != 0 ? 50 - Settings.Pace : 0));
    PutFiguresOnTargets();
    GameOver = false;
    GameInProgress = false;
    round.LifePending = true;
    round.LevelPending = true;
    round.Harmless = 0;
    round.Frozen = false;
    // Stays set when Escape leaves a full game, which is what ContinueGame looks at; single-level
    // play leaves nothing to continue.
    if (!singleLevel) GameInProgress = true;

    do {
        if (round.LevelPending) StartLevel(round);
        if (!GameOver) {
            if (round.LifePending) StartLife(round);
            ReadCommands(round);
            if (round.Command == CommandEscape && PlayerDying && g.Lives == 0) GameOver = true;
            Animate(round);
            // Skipped in the frame that ends a death, because Animate has just erased the figures
            // and StartLife will draw them afresh.
            if (!round.LifePending) DrawAllFigures(round, true, Settings.FixedPacing == 0);
            if (!PlayerDying) CheckCatch(round);
            // PlayerOnCell clears AtTarget, so the walk below starts in the same frame without a
            // pause on the corner.
            if (player.AtTarget && !PlayerDying) PlayerOnCell(round);
            if (!player.AtTarget && !PlayerDying) PlayerWalk(round);
            if (!round.Frozen) PursuersWalk(round);
            BonusItems(round);
            if (round.Harmless != 0 || round.Frozen) {
                if (++round.EffectTimer > EffectFrames) {
                    round.EffectTimer = 0;
                    round.Harmless = 0;
                    round.Frozen = false;
                }
            }
        }
        if (GameOver) {
            round.Command = CommandEscape;
            EndOfGame(round);
        }
    } while (round.Command != CommandEscape);

    SetPointerVisible(true);
    ScreenTransition(HideScreen);
    // Leaving with Escape in mid-game shows no table.
    if (!singleLevel && GameOver) ShowHighScores();
}

void ContinueGame() {
    // Without an interrupted game this starts a new one.
    ResumeGame = GameInProgress;
    PlayGame(false, true);
}

void PlayChosenLevel() {
    GameStateRecord& g = GameState;
    // CurrentLevel is borrowed for the single level; at the end its value goes to ChosenLevel
    // before the full game's number is put back.
    uint8_t remembered = g.CurrentLevel;
    g.CurrentLevel = g.ChosenLevel;
    DrawPlayScreen();
    UseArrowPointer();
    ScreenTransition(ShowScreen);
    bool ok = true;
    if (GameInProgress) ok = MessageBox(DlgNewGameQuestion, AskYesNo);
    if (ok && LevelFileDialog(ChooseLevelToPlay)) {
        SetPointerVisible(false);
        // Already confirmed above; left set, it would make PlayGame ask the same question again.
        GameInProgress = false;
        UseFigurePointer();
        PlayGame(true, false);
    } else {
        ScreenTransition(HideScreen);
        UseFigurePointer();
    }
    g.ChosenLevel = g.CurrentLevel;
    g.CurrentLevel = remembered;
}
