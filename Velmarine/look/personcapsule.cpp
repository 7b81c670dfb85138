/*
 * A clickable capsule, reached by Tab, that shows one person's pseudo as a CapsuleLook describes
 * it. setLook swaps the look, resizing only when the text or text style changes and announcing the
 * checked state when the choice flips. A left click released inside, or Space, Return or Enter,
 * calls tap, which emits tapped with the person.
 */
#include "personcapsule.h"

#include "accessiblecontrol.h"
#include "focusmark.h"
#include "fonts.h"
#include "personcapsuleaccessible.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
// The label's padding: 2 points above and below, 15 left and right.
constexpr int verticalPadding = 2;
constexpr int horizontalPadding = 15;
} // namespace

PersonCapsule::PersonCapsule(const records::User &person, const CapsuleLook &look, QWidget *parent)
    : QWidget(parent)
    , m_person(person)
    , m_look(look)
{
    // Before anything that makes the accessible interface (the name does).
    PersonCapsuleAccessible::install();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab only: a click chooses without taking the focus away.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(person.pseudo);
}

void PersonCapsule::setLook(const CapsuleLook &look)
{
    if (look == m_look)
        return;
    // Only the text and its style feed sizeHint, so only they ask the layout for a new size.
    const bool resize = look.text != m_look.text || look.textStyle != m_look.textStyle;
    const bool chosenChanged = look.chosen != m_look.chosen;
    m_look = look;
    if (resize)
        updateGeometry();
    update();
    // Tells assistive tools about the checked state each time the choice toggles, in either
    // direction.
    if (chosenChanged) {
        QAccessible::State checked;
        checked.checked = true;
        AccessibleControl::announceState(this, checked);
    }
}

void PersonCapsule::tap()
{
    Q_EMIT tapped(m_person);
}

QFont PersonCapsule::labelFont() const
{
    const Fonts fonts;
    switch (m_look.textStyle) {
    case CapsuleLook::TextStyle::headline:
        return fonts.headline();
    case CapsuleLook::TextStyle::caption:
        return fonts.caption();
    case CapsuleLook::TextStyle::subheadline:
        break;
    }
    return fonts.subheadline();
}

QSize PersonCapsule::sizeHint() const
{
    const QFontMetrics metrics(labelFont());
    // Text width plus 15 on each side and font height plus 2 above and below: a label 40 wide and
    // 14 high gives 70 by 18.
    return QSize(metrics.horizontalAdvance(m_look.text) + 2 * horizontalPadding,
                 metrics.height() + 2 * verticalPadding);
}

void PersonCapsule::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Applies to the fill and the label alike, so an unchosen capsule's text fades too.
    painter.setOpacity(m_look.opacity);
    const QRectF box = QRectF(rect());
    if (m_look.fill) {
        // Multiply is the nearest darkening blend the raster engine offers.
        if (m_look.blend == CapsuleLook::Blend::plusDarker)
            painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        QPainterPath capsule;
        // Half the height rounds both ends into semicircles.
        const double radius = box.height() / 2;
        capsule.addRoundedRect(box, radius, radius);
        painter.fillPath(capsule, *m_look.fill);
    }
    // The label is drawn with the normal blend in both schemes.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setFont(labelFont());
    painter.setPen(m_look.textColor);
    painter.drawText(box, Qt::AlignCenter, m_look.text);
    if (FocusMark::isShown(this))
        FocusMark::paint(painter, box, box.height() / 2, palette());
}

void PersonCapsule::mousePressEvent(QMouseEvent *event)
{
    // Only a left press arms the release; any other button disarms it.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void PersonCapsule::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap needs a left press and a left release inside the capsule; dragging out and releasing
    // there cancels it.
    const bool release = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (release)
        tap();
}

void PersonCapsule::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Auto-repeat is skipped so that holding a key down taps only once.
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && !event->isAutoRepeat()) {
        event->accept();
        tap();
        return;
    }
    QWidget::keyPressEvent(event);
}
