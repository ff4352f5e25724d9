/*
 * The time stamps all read gs::Now, which gives the pinned time while it is valid and the current
 * local time otherwise.
 */
#include "lz_time.h"

namespace gs {
namespace {
// A default QDateTime is invalid, so the live clock is used until PinClock sets a valid value.
QDateTime pinned;
}

QDateTime Now() { return pinned.isValid() ? pinned : QDateTime::currentDateTime(); }

void PinClock(const QDateTime& at) { pinned = at; }
}  // namespace gs

// For example, 7 March 2024 at 09:05:02 gives "2024_03_07_09_05_02".
std::string NormalizedNow() { return gs::Now().toString("yyyy_MM_dd_HH_mm_ss").toStdString(); }

std::string NormalizedNow_ISO() { return gs::Now().toString("yyyy-MM-ddTHH:mm:ss").toStdString(); }

std::string NormalizedDate_ISO(const QDate& Dt) { return Dt.toString("yyyy-MM-dd").toStdString(); }

std::string NormalizedToday_ISO() { return NormalizedDate_ISO(gs::Now().date()); }
