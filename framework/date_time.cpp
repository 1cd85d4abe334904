/*
 * Converts local calendar times to day counts since 1899-12-30, with the time of day as the
 * fraction, and writes spans between such values as text. DaysFromCivil counts days from
 * 1970-01-01, and the constructor subtracts the count for 1899-12-30 to get day 0. The constructor
 * checks every field first; any out-of-range field marks the value invalid and leaves it at 0.0.
 * GetCurrentTime reads local time from the C runtime and builds a value through that same
 * constructor.
 */
#include "framework/date_time.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, so a leap day falls at the end of it. Tracing 1970-01-01:
    // y=1969, era=4, yoe=369, doy=306, doe=135080; 4*146097+135080-719468 gives 0.
    y -= m <= 2;
    // Rounds the era down for negative years, so every yoe lies in 0..399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year counted from 1 March: March maps to 0 and January to 10.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// 1899-12-30, the day 0 of these values, counted from 1970-01-01.
const int64_t kEpochOffsetDays = DaysFromCivil(1899, 12, 30);

// The month must already be 1..12, since it indexes kDays.
bool DaysInMonthOk(int year, int month, int day) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int last = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    return day >= 1 && day <= last;
}

}  // namespace

int64_t COleDateTimeSpan::GetTotalSeconds() const {
    // Days become seconds here and are rounded to the nearest one, so 0.5/86400 day rounds to 1 s.
    return std::llround(m_span * static_cast<double>(kSecondsPerDay));
}

std::string COleDateTimeSpan::Format(const char* pattern) const {
    int64_t total = GetTotalSeconds();
    if (total < 0) total = -total;
    const int64_t days = total / kSecondsPerDay;
    const int64_t ofDay = total % kSecondsPerDay;
    std::string out;
    char field[24];
    for (const char* p = pattern ? pattern : ""; *p; ++p) {
        // A lone '%' at the end of the pattern is copied as it is.
        if (*p != '%' || !p[1]) {
            out += *p;
            continue;
        }
        switch (*++p) {
            case 'D':
                std::snprintf(field, sizeof field, "%lld", static_cast<long long>(days));
                break;
            case 'H':
                // The hours stay within 00..23, because whole days have already gone into %D.
                std::snprintf(field, sizeof field, "%02d", static_cast<int>(ofDay / 3600));
                break;
            case 'M':
                std::snprintf(field, sizeof field, "%02d", static_cast<int>(ofDay / 60 % 60));
                break;
            case 'S':
                std::snprintf(field, sizeof field, "%02d", static_cast<int>(ofDay % 60));
                break;
            case '%':
                std::snprintf(field, sizeof field, "%%");
                break;
            default:
                // An unknown directive is written back unchanged, percent sign included.
                std::snprintf(field, sizeof field, "%%%c", *p);
        }
        out += field;
    }
    return out;
}

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second) {
    if (year < 100 || year > 9999 || month < 1 || month > 12 || !DaysInMonthOk(year, month, day) || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59) {
        m_status = invalid;
        return;
    }
    const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpochOffsetDays;
    // For example, 6:00:00 is 21600/86400, which gives 0.25.
    const double fraction = static_cast<double>(hour * 3600 + minute * 60 + second) / static_cast<double>(kSecondsPerDay);
    // Before day 0 the fraction counts away from zero, as the format has it (-1.25 is 6:00 on the
    // day before the epoch).
    m_dt = days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
}

COleDateTime COleDateTime::GetCurrentTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    // When local time cannot be read, the result is day 0 at midnight.
    if (localtime_s(&local, &now) != 0) return COleDateTime(1899, 12, 30, 0, 0, 0);
#else
    if (!localtime_r(&now, &local)) return COleDateTime(1899, 12, 30, 0, 0, 0);
#endif
    return COleDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}
