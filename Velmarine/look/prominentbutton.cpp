#include "prominentbutton.h"

#include <QPushButton>

namespace {
QString rgba(const QColor &color, int alpha)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(alpha);
}
} // namespace

QPushButton *makeProminentButton(const QString &text, QWidget *parent, ProminentText align, const QColor &tint)
{
    auto *button = new QPushButton(text, parent);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    const QString textAlign = align == ProminentText::leading ? QStringLiteral("left") : QStringLiteral("center");
    if (!tint.isValid()) {
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: palette(highlight); color: palette(highlighted-text);"
                           " border: none; border-radius: 5px; padding: 3px 8px; text-align: %1; }"
                           "QPushButton:pressed { background: palette(dark); }"
                           "QPushButton:disabled { background: palette(midlight); color: palette(mid); }")
                .arg(textAlign));
        return button;
    }
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                         " border-radius: 5px; padding: 3px 8px; text-align: %2; }"
                                         "QPushButton:pressed { background: %3; }"
                                         "QPushButton:disabled { background: %4; color: rgba(255, 255, 255, 190); }")
                              .arg(rgba(tint, 255), textAlign, rgba(tint.darker(120), 255), rgba(tint, 110)));
    return button;
}
