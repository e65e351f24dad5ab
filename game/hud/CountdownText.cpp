/*
 * Splits a count of seconds into days, hours, minutes and seconds by division and remainder, with
 * negative counts shown as zero.
 */
#include "game/hud/CountdownText.h"

#include "platform/core/Text.h"

std::string CountdownText::Long(long long s) {
    if (s < 0) s = 0;
    // 90061 seconds is 86400 + 3600 + 60 + 1, shown as "1d 1h 01m 01s".
    if (s >= 86400) return Format("{0}d {1}h {2:00}m {3:00}s", s / 86400, (s % 86400) / 3600, (s % 3600) / 60, s % 60);
    if (s >= 3600) return Format("{0}h {1:00}m {2:00}s", s / 3600, (s % 3600) / 60, s % 60);
    return Format("{0:00}m {1:00}s", s / 60, s % 60);
}

std::string CountdownText::Short(long long s) {
    if (s < 0) s = 0;
    if (s >= 86400) return Format("{0}d {1}h", s / 86400, (s % 86400) / 3600);
    if (s >= 3600) return Format("{0}h {1:00}m", s / 3600, (s % 3600) / 60);
    return Format("{0:00}m {1:00}s", s / 60, s % 60);
}
