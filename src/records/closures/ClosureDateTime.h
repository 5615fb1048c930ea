#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// The date-time numbers of the closure files: days since 30 December 1899, the fraction the
// time of day. They hold local wall time: conversion is calendar arithmetic on date and time
// of day, never a shift by time zone or daylight saving, and a number comes back rounded to
// the nearest millisecond (a microsecond below a whole second is that second).
namespace closure_time {

double FromDateTime(const QDate &date, const QTime &time);
double FromDateTime(const QDateTime &local);

// The date and the time of day a number names. A negative number counts days back from the
// epoch with the time of day still forward, as the older files have it.
void ToDateAndTime(double days, QDate *date, QTime *time);
QDateTime ToDateTime(double days); // local time

} // namespace closure_time
