// Time stamps for file names, logs and change records (local time).
#pragma once

#include <QDate>
#include <QDateTime>
#include <string>

// 2024_03_07_09_05_02
std::string NormalizedNow();
// 2024-03-07T09:05:02
std::string NormalizedNow_ISO();
// 2024-03-07
std::string NormalizedDate_ISO(const QDate& Dt);
std::string NormalizedToday_ISO();

namespace gs {
// The clock every time stamp reads. Tests pin it; an invalid value returns
// to the machine's clock.
QDateTime Now();
void PinClock(const QDateTime& at);
}  // namespace gs
