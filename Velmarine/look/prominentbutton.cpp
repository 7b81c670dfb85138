/*
 * Builds a QPushButton whose whole look comes from a style sheet. One branch colours it from the
 * palette's highlight roles; the other colours it from a given tint, with a darker pressed state
 * and a translucent disabled one. The shared middle part, box, closes the opening QPushButton rule
 * and adds the focus ring, so each branch joins into one well-formed sheet.
 */
#include "prominentbutton.h"

#include <QPushButton>

namespace {
// Formats a colour as a style-sheet rgba() value and takes the alpha as a separate argument, so
// the colour's own alpha is ignored; opaque red at 110 gives "rgba(255, 0, 0, 110)".
QString rgba(const QColor &color, int alpha)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(alpha);
}
} // namespace

QPushButton *makeProminentButton(const QString &text, QWidget *parent, ProminentText align, const QColor &tint)
{
    auto *button = new QPushButton(text, parent);
    // Tab reaches it (a click leaves the focus where it was). Its focus mark is a ring in the
    // text colour, drawn in the room a transparent border keeps: nothing moves.
    button->setFocusPolicy(Qt::TabFocus);
    button->setCursor(Qt::PointingHandCursor);
    const QString textAlign = align == ProminentText::leading ? QStringLiteral("left") : QStringLiteral("center");
    const QString box = QStringLiteral(" border: 2px solid transparent; border-radius: 5px; padding: 1px 6px;"
                                       " text-align: %1; }"
                                       "QPushButton:focus { border-color: palette(text); }")
                            .arg(textAlign);
    if (!tint.isValid()) {
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: palette(highlight); color: palette(highlighted-text);") + box +
            QStringLiteral("QPushButton:pressed { background: palette(dark); }"
                           "QPushButton:disabled { background: palette(midlight); color: palette(mid); }"));
        return button;
    }
    // The pressed state is the tint made darker by darker(120); the disabled state is the same
    // tint at alpha 110, with translucent white text.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white;").arg(rgba(tint, 255)) + box +
                          QStringLiteral("QPushButton:pressed { background: %1; }"
                                         "QPushButton:disabled { background: %2; color: rgba(255, 255, 255, 190); }")
                              .arg(rgba(tint.darker(120), 255), rgba(tint, 110)));
    return button;
}
