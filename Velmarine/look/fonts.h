#pragma once
// The fonts of the views: the text styles (headline, subheadline, body, caption) at their
// fixed sizes, and the system font at a size relative to the user's "fontSize" (12 while
// the key is absent). Sizes are points, that is logical pixels.

#include "settingkeys.h"

#include <QFont>

class Settings;

class Fonts {
public:
    static constexpr double defaultBaseSize = SettingKeys::defaultFontSize;
    static constexpr double minimumBaseSize = 1;

    explicit Fonts(double baseSize = defaultBaseSize)
        : m_baseSize(baseSize)
    {
    }
    // The base size from "fontSize"; a value that is no number counts as absent, one below 1
    // gives 1.
    static double baseSizeFrom(const Settings &settings);

    double baseSize() const { return m_baseSize; }

    QFont headline() const;    // 13, semibold
    QFont subheadline() const; // 11
    QFont body() const;        // 13
    QFont caption() const;     // 10

    // The base size plus `delta`: the block titles use relative(0), their second line relative(-2).
    QFont relative(double delta, QFont::Weight weight = QFont::Normal, bool italic = false) const;
    // The system font at `size`.
    static QFont system(double size, QFont::Weight weight = QFont::Normal, bool italic = false);

private:
    double m_baseSize;
};
