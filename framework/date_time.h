// Our framework layer's date-time values: a point in local time as days since 30 December 1899
// (the fraction is the time of day) with a validity status, and the span between two of them.
// Portable; the current time comes from the C runtime, to the second.
#pragma once

#include <cstdint>
#include <string>

// <windows.h> defines GetCurrentTime as an old name of GetTickCount; it would rename the member.
#ifdef GetCurrentTime
#undef GetCurrentTime
#endif

class COleDateTimeSpan {
public:
    COleDateTimeSpan() = default;
    explicit COleDateTimeSpan(double days) : m_span(days) {}

    // The span rounded to whole seconds.
    int64_t GetTotalSeconds() const;
    // The span written with a pattern of %D (whole days), %H (hours 00-23 of the day), %M, %S
    // (minutes and seconds, two digits) and %% (a percent sign); any other character is copied. A
    // negative span is written as its absolute value.
    std::string Format(const char* pattern) const;

    double m_span = 0.0;
};

class COleDateTime {
public:
    enum DateTimeStatus { valid = 0, invalid = 1 };

    COleDateTime() = default;
    explicit COleDateTime(double days) : m_dt(days) {}
    // A local calendar time; invalid (and 0.0) outside the years 100 to 9999 or for fields out of
    // their ranges.
    COleDateTime(int year, int month, int day, int hour, int minute, int second);

    // The current local time, to the second.
    static COleDateTime GetCurrentTime();

    COleDateTimeSpan operator-(const COleDateTime& other) const { return COleDateTimeSpan(m_dt - other.m_dt); }
    COleDateTime operator+(const COleDateTimeSpan& span) const { return COleDateTime(m_dt + span.m_span); }

    double m_dt = 0.0;
    DateTimeStatus m_status = valid;
};
