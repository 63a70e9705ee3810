// The emulated wall clock: civil dates by day numbers, the time by centiseconds.
#include "platform/pc/wall_clock.h"

namespace {

// Years are counted from 1 March, so the leap day comes last and one formula gives the days before
// each month. 1970-01-01 becomes day 0.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    // Rounds down for days before the first era too: z = -1 gives era -1 and doe 146096, never a
    // negative doe.
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing: doe 146096 gives 145999 / 365 = 399, where without
    // the last term it would be 400.
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2));
}

} // namespace

void SetWallClock(EmulatedWallClock& clock, int year, int month, int day, int hour, int minute,
                  int second, uint64_t nowUs) {
    clock.startDays = DaysFromCivil(year, month, day);
    clock.startSeconds = (int64_t(hour) * 60 + minute) * 60 + second;
    clock.baseUs = nowUs;
}

void ReadWallClock(const EmulatedWallClock& clock, uint64_t nowUs, int& year, int& month, int& day,
                   int& hour, int& minute, int& second, int& hundredths) {
    // Unsigned, so nowUs must not lie before baseUs.
    uint64_t centiseconds = (nowUs - clock.baseUs) / 10000;
    int64_t seconds = clock.startSeconds + int64_t(centiseconds / 100);
    // Set to 23:59:59 and read 1.5 s later, seconds is 86400: the next day, 00:00:00, hundredths
    // 50.
    CivilFromDays(clock.startDays + seconds / 86400, year, month, day);
    int64_t s = seconds % 86400;
    hour = int(s / 3600);
    minute = int(s / 60 % 60);
    second = int(s % 60);
    hundredths = int(centiseconds % 100);
}
