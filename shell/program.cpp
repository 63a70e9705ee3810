// Start-up and the end of a run.
#include "shell/program.h"

#include <cstring>

#include "base/close_keep.h"
#include "base/data_files.h"
#include "base/game_state.h"
#include "base/settings.h"
#include "base/texts.h"
#include "devices/delay.h"
#include "display/font.h"
#include "display/mouse.h"
#include "display/palette.h"
#include "display/pictures.h"
#include "display/planar.h"
#include "editors/editor_keep.h"
#include "editors/maze_editor.h"
#include "network/identity.h"
#include "network/usage_log.h"
#include "platform/pc/dos.h"
#include "records/level_set.h"
#include "shell/exit_screen.h"

// Outlives the redraws of the menu, so the entry last chosen is highlighted again on return.
uint8_t MenuSelection = 1;

namespace {

int RunMarkerFile = -1;      // held open for reading for the whole run on a network drive
// These let FinishRun and End be called twice, as when the window is closed after ExitSequence has
// already finished the run.
bool StartLogged = false, EndLogged = false, Ended = false;

// Every station opens the same marker; the first one makes it.
void OpenRunMarker() { RunMarkerFile = OpenCreatingNew(GetMessage(MsgRunMarkerFile), 0); }

void TitleScreens() {
    // The same picture twice: first in 8, then 4 pixels up and left in 14, so that the first shows
    // as a shadow.
    DrawPicture(232, 152, 1, 8);
    DrawPicture(228, 148, 1, 14);
    DrawMessage(0, 60, MsgTitleWelcome, 0xE6, 3, true);
    DrawMessage(0, 370, MsgTitleChase, 0xF7, 3, true);
    ShowSplash(7000);
    DrawMessage(0, 219, MsgTitleGoal, 0xF7, 3, true);
    ShowSplash(2500);
}

void SetInitialValues() {
    MenuSelection = 1;
    GameState.LevelCount = 0;
    ResetRunState();
    GameState.CurrentLevel = 1;
    GameState.EditorLevel = 1;
    GameState.ChosenLevel = 1;
    SetUpNewGame(2);
    ShowGrid = true;
}

} // namespace

std::string GetProgramDir() {
    return DosProgramDir();
}

// Goes through all three files even after a failure, so that each missing one is reported in a
// single start.
bool CheckRequiredFiles() {
    bool allThere = true;
    for (uint16_t n : {MsgDefaultLevelSetFile, MsgPictureLibraryFile, MsgReadmeFile}) {
        // A file that another station still holds past the wait is there all the same.
        int file = OpenRetrying(GetMessage(n), 0);
        if (file >= 0) {
            DosClose(file);
        } else if (DosLastError() != DosErrorSharing) {
            allThere = false;
            DosReportMissingFile(ProgramDir + GetMessage(n));
        }
    }
    if (!allThere) ExitCode = 2;
    return allThere;
}

// An end is logged only if the start was. The marker's handle goes back to -1, so a second call
// closes nothing.
void FinishRun() {
    if (StartLogged && !EndLogged) LogEvent(ProgramEnd);
    EndLogged = true;
    if (RunMarkerFile >= 0) DosClose(RunMarkerFile);
    RunMarkerFile = -1;
}

// The flag is set before the work, so a call that comes in during it returns at once.
void End() {
    if (Ended) return;
    Ended = true;
    ReleasePictureLibrary();
    ShowExitScreen(ExitCode);
}

void EndOnWindowClose() {
    RunCloseKeeper();
    FinishRun();
    End();
}

void RunProgram() {
    // The whole directory is kept, however long: every data file is opened through it.
    ProgramDir = GetProgramDir();
    PrintStartupNotice();
    // Has to come before the first GetMessage, which supplies the level set's name and the names
    // of the required files.
    DescrambleTexts();
    LevelSetName = GetMessage(MsgDefaultLevelSetFile).substr(0, LevelSetNameLength);
    ExitCode = 0;
    // A missing file skips the picture library, so ExitCode stays 2. Nothing is logged and no
    // marker is open yet, so End suffices without FinishRun.
    if (!CheckRequiredFiles() || !LoadPictureLibrary()) {
        End();
        return;
    }
    UserName = GetNetworkUserName().substr(0, UserNameLength);
    OnNetworkDrive = IsRemoteDrive();
    IsSupervisor = HasSupervisorRights();
    ReadSettings();
    std::memset(&EditorBuffer, 0, sizeof EditorBuffer);
    std::memset(TileClipboard, 0, sizeof TileClipboard);
    if (OnNetworkDrive) OpenRunMarker();
    LogEvent(ProgramStart);
    // From here on FinishRun owes the log an end, also when the window is closed.
    StartLogged = true;
    InitGraphics();
    MousePresent = InitMouse();
    TitleScreens();
    SetInitialValues();
    ReadKeptEditorLevel();
    MainMenu();
    // Calls FinishRun itself, which leaves only End to do.
    ExitSequence();
    End();
}
