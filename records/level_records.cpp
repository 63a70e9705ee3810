// The records of a level set in memory: the current level and header, a fresh header and
// the signature check. No file is touched here, so the level-set generator builds the same
// header the program does.
#include "records/level_set.h"

#include <cstring>

#include "base/strings.h"
#include "base/texts.h"

LevelRecord CurrentLevelRecord;
LevelSetHeader CurrentLevelSetHeader;

uint8_t LevelCountForSize(int64_t fileSize) {
    if (fileSize < int64_t(LevelRecordSize)) return 0;
    int64_t records = fileSize / LevelRecordSize - 1;
    return uint8_t(records > 255 ? 255 : records);
}

bool HasLevelSetSignature(const LevelSetHeader& header) {
    // The exact string, length included: the stored length byte must match too.
    const std::string signature = GetMessage(MsgLevelSetSignature);
    const uint8_t* field = header.Signature;
    return field[0] == signature.size() && signature.size() <= SignatureLength &&
           std::memcmp(field + 1, signature.data(), signature.size()) == 0;
}

void InitLevelSetHeader() {
    LevelSetHeader& header = CurrentLevelSetHeader;
    std::memset(&header, 0, sizeof header);
    SetFieldText(header.Signature, SignatureLength, GetMessage(MsgLevelSetSignature));
    SetFieldText(header.Title, TitleLength, GetMessage(MsgFreshSetTitle));
    for (int i = 1; i <= 10; ++i) {
        HighScoreEntry& row = header.Scores[i - 1];
        SetFieldText(row.Name, ScoreNameLength, GetMessage(uint16_t(MsgFirstFreshName + i - 1)));
        row.Score = 1100 - 100 * i;
        SetFieldText(row.User, ScoreUserLength, GetMessage(MsgLocalPlayer));
        row.LevelReached = uint8_t(11 - i);
        row.Difficulty = 1;
    }
}
