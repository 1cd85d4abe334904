// The framework layer's date-time values: calendar times as days since 30 December 1899 and the
// span between two, written as a time of day.
#include "framework/date_time.h"

#include <gtest/gtest.h>

namespace {

// The hours add a fraction of a day, 18:00 being 0.75. Before the epoch the fraction takes the
// day's minus sign, so 06:00 on the day before is -1 - 0.25 = -1.25.
TEST(DateTime, CalendarTimesCountDaysFromTheEpoch) {
    struct Case {
        int y, mo, d, h, mi, s;
        double days;
    } cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0},      {1900, 1, 1, 0, 0, 0, 2.0},      {2000, 1, 1, 0, 0, 0, 36526.0},
        {2000, 1, 1, 18, 0, 0, 36526.75},  {2000, 2, 29, 0, 0, 0, 36585.0}, {1899, 12, 29, 6, 0, 0, -1.25},
        {2026, 12, 12, 12, 0, 0, 46368.5},
    };
    for (const Case& c : cases) {
        const COleDateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.m_status, COleDateTime::valid) << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_DOUBLE_EQ(t.m_dt, c.days) << c.y << "-" << c.mo << "-" << c.d;
    }
    // A leap day in a year not divisible by four, month 13, hour 24 and a two-digit year each give
    // an invalid time.
    for (const COleDateTime& bad : {COleDateTime(2023, 2, 29, 0, 0, 0), COleDateTime(2020, 13, 1, 0, 0, 0),
                                    COleDateTime(2020, 1, 1, 24, 0, 0), COleDateTime(99, 1, 1, 0, 0, 0)})
        EXPECT_EQ(bad.m_status, COleDateTime::invalid);
}

TEST(DateTime, SpansAreWrittenInWholeSecondsWithHoursOfTheDay) {
    const COleDateTime start(2026, 12, 12, 23, 59, 30);
    struct Case {
        double seconds;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {0, "%H:%M:%S", "00:00:00"},
        {59.4, "%H:%M:%S", "00:00:59"},
        {59.6, "%H:%M:%S", "00:01:00"},
        {3723, "%H:%M:%S", "01:02:03"},
        {86399, "%H:%M:%S", "23:59:59"},
        {86400 + 3600 + 5, "%H:%M:%S", "01:00:05"},  // a day and an hour: the hours start again
        {3 * 86400 + 7, "%D days %H:%M:%S %% x%q", "3 days 00:00:07 % x%q"},
        {-75, "%H:%M:%S", "00:01:15"},
    };
    for (const Case& c : cases) {
        // The start is 30 seconds before midnight, so most spans cross into the next day.
        const COleDateTime later = start + COleDateTimeSpan(c.seconds / 86400.0);
        // Spans are rounded to whole seconds, so 59.6 becomes 00:01:00. A negative span is written
        // without its sign, %% gives one percent sign, and an unknown code like %q stays as
        // written.
        EXPECT_EQ((later - start).Format(c.pattern), c.expected) << c.seconds;
    }
}

TEST(DateTime, CurrentTimeIsAValidRecentDay) {
    const COleDateTime now = COleDateTime::GetCurrentTime();
    EXPECT_EQ(now.m_status, COleDateTime::valid);
    EXPECT_GT(now.m_dt, COleDateTime(2020, 1, 1, 0, 0, 0).m_dt);
}

}  // namespace
