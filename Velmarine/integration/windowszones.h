#pragma once
// The Windows time-zone names that invitations written by Windows calendar software carry
// in their TZID parameters, with the IANA zone identifier of each (generated table).

#include <QStringView>
#include <array>

struct WindowsZone {
    QStringView windowsName; // "Romance Standard Time"
    QStringView ianaId;      // "Europe/Paris"
};

extern const std::array<WindowsZone, 137> windowsZones;
