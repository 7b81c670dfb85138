/*
 * Builds the colour popover: a titled grid of swatches for the fixed palette and a button that
 * opens the system colour dialog. Swatch clicks and the dialog's answer both go through pick,
 * which ignores invalid colours and the one already shown, stores the new one, restyles the
 * swatches and emits colorPicked. setColor does the same without the signal. Every hide emits
 * closed.
 */
#include "colorpopover.h"

#include "fonts.h"
#include "namedcolors.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// With the 16 palette colours this gives two rows: swatch 11 lands at row 11 / 8 = 1, column 11 %
// 8 = 3.
constexpr int columns = 8;
constexpr int swatchSide = 22;
} // namespace

ColorPopover::ColorPopover(QWidget *parent)
    : QFrame(parent, Qt::Popup)
    , m_color(NamedColors::blue())
    , m_other(new QPushButton(QStringLiteral("Autre…"), this))
{
    setFrameShape(QFrame::StyledPanel);
    setFixedSize(250, 150);
    auto *layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    auto *title = new QLabel(QStringLiteral("Sélectionnez une couleur"), this);
    title->setFont(Fonts().headline());
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto *grid = new QGridLayout;
    grid->setSpacing(4);
    const QList<QColor> colours = palette();
    for (int i = 0; i < colours.size(); ++i) {
        auto *swatch = new QToolButton(this);
        swatch->setFixedSize(swatchSide, swatchSide);
        swatch->setAutoRaise(false);
        swatch->setFocusPolicy(Qt::NoFocus);
        // The name comes back as lower-case "#rrggbb"; the "#" is dropped, the digits upper-cased
        // and the "#" put back.
        swatch->setToolTip(QLatin1Char('#') + colours[i].name(QColor::HexRgb).mid(1).toUpper());
        swatch->setAccessibleName(swatch->toolTip()); // a swatch shows no text: named by its colour
        const QColor colour = colours[i];
        connect(swatch, &QToolButton::clicked, this, [this, colour] { pick(colour); });
        grid->addWidget(swatch, i / columns, i % columns);
        m_swatches.append(swatch);
    }
    layout->addLayout(grid);
    m_other->setFocusPolicy(Qt::NoFocus);
    connect(m_other, &QPushButton::clicked, this, &ColorPopover::chooseOther);
    layout->addWidget(m_other, 0, Qt::AlignCenter);
    // Runs after every swatch exists, so the swatch matching the starting colour already has its
    // thick border.
    markCurrent();
}

QList<QColor> ColorPopover::palette()
{
    static const char *const texts[] = {"#E74C3C", "#E67E22", "#F1C40F", "#2ECC71", "#1ABC9C", "#3498DB",
                                        "#9B59B6", "#34495E", "#C0392B", "#D35400", "#B7950B", "#27AE60",
                                        "#16A085", "#2F6FDB", "#8E44AD", "#7F8C8D"};
    QList<QColor> out;
    for (const char *text : texts)
        out.append(QColor(QLatin1String(text)));
    return out;
}

void ColorPopover::setColor(const QColor &color)
{
    m_color = color;
    markCurrent();
}

void ColorPopover::pick(const QColor &color)
{
    // Equality here includes alpha, so a dialog colour that differs from the shown one only in
    // opacity still counts as a new pick.
    if (!color.isValid() || color == m_color)
        return;
    setColor(color);
    Q_EMIT colorPicked(color);
}

void ColorPopover::markCurrent()
{
    const QList<QColor> colours = palette();
    for (int i = 0; i < m_swatches.size(); ++i) {
        // rgb() is always opaque, so a translucent colour still marks the palette swatch with the
        // same red, green and blue.
        const bool current = colours[i].rgb() == m_color.rgb();
        m_swatches[i]->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: %2; border-radius: 4px; }")
                                         .arg(colours[i].name(), current ? QStringLiteral("2px solid palette(text)")
                                                                         : QStringLiteral("1px solid rgba(0,0,0,60)")));
    }
}

void ColorPopover::chooseOther()
{
    // getColor runs a nested event loop, so the popover may be destroyed before it returns; the
    // guard checks for that.
    QPointer<ColorPopover> self(this);
    const QColor start = m_color;
    // The popover closes while the dialog is open; the colour chosen there still counts.
    hide();
    const QColor chosen = QColorDialog::getColor(start, parentWidget(), QStringLiteral("Sélectionnez une couleur"),
                                                 QColorDialog::ShowAlphaChannel);
    if (self && chosen.isValid())
        self->pick(chosen);
}

void ColorPopover::showBeside(QWidget *anchor)
{
    QPoint at(0, 0);
    if (anchor) {
        at = anchor->mapToGlobal(QPoint(anchor->width() + 4, anchor->height() / 2 - height() / 2));
        if (const QScreen *screen = anchor->screen()) {
            const QRect area = screen->availableGeometry();
            // qMax keeps the upper bound at or above the lower one. On a screen with left 0 and
            // right 1919, a 250-wide popover's x stays within 0 to 1669.
            at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - width())));
            at.setY(qBound(area.top(), at.y(), qMax(area.top(), area.bottom() - height())));
        }
    }
    move(at);
    show();
}

void ColorPopover::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    // Also fires when the popover hides for the colour dialog, or when the popup closes on an
    // outside click.
    Q_EMIT closed();
}
