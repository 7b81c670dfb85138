#include "fonts.h"

#include "settings.h"

#include <QApplication>
#include <algorithm>
#include <cmath>

double Fonts::baseSizeFrom(const Settings &settings)
{
    // The size stepper has no lower bound: below 1 the text stays at 1, the setting keeps its value.
    return std::max(settings.get(SettingKeys::fontSize), minimumBaseSize);
}

QFont Fonts::headline() const
{
    return system(13, QFont::DemiBold);
}

QFont Fonts::subheadline() const
{
    return system(11);
}

QFont Fonts::body() const
{
    return system(13);
}

QFont Fonts::caption() const
{
    return system(10);
}

QFont Fonts::relative(double delta, QFont::Weight weight, bool italic) const
{
    return system(m_baseSize + delta, weight, italic);
}

QFont Fonts::system(double size, QFont::Weight weight, bool italic)
{
    QFont font = QApplication::font();
    // A pixel size: the layout works in logical pixels, whatever the screen's dots per inch.
    font.setPixelSize(qMax(1, int(std::lround(size))));
    font.setWeight(weight);
    font.setItalic(italic);
    return font;
}
