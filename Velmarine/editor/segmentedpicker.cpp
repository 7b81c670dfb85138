/*
 * Implements the segmented picker. setSegments rebuilds one checkable button per segment in a
 * zero-spacing row, each registered in a non-exclusive button group with its index as id. A click
 * arrives as that id, is mapped back to a tag through m_segments, stored as current and announced.
 * refreshChecks then makes every button's checked state mirror the current tag.
 */
#include "segmentedpicker.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

SegmentedPicker::SegmentedPicker(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
    , m_group(new QButtonGroup(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // Not exclusive: "no segment" must be showable; the checks follow `current` alone.
    m_group->setExclusive(false);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int index) {
        // Ids outside the current segment list are ignored.
        if (index < 0 || index >= m_segments.size())
            return;
        const QString tag = m_segments.at(index).tag;
        m_current = tag;
        refreshChecks();
        Q_EMIT picked(tag);
    });
}

void SegmentedPicker::setSegments(const QList<Segment> &segments)
{
    for (QAbstractButton *button : m_group->buttons()) {
        m_group->removeButton(button);
        button->hide();
        // deleteLater keeps the old button alive until control returns to the event loop; hiding
        // it removes it from view at once.
        button->deleteLater();
    }
    m_segments = segments;
    for (int i = 0; i < segments.size(); ++i) {
        // A label is plain text: "&" is no mnemonic.
        QString text = segments.at(i).label;
        // Doubling "&" shows it literally: for "R&D" the button text becomes "R&&D", while the
        // accessible name keeps "R&D".
        auto *button = new QPushButton(text.replace(u'&', QStringLiteral("&&")), this);
        button->setCheckable(true);
        button->setAutoDefault(false);
        button->setAccessibleName(segments.at(i).label);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_group->addButton(button, i);
        m_layout->addWidget(button);
    }
    refreshChecks();
}

void SegmentedPicker::setCurrent(const std::optional<QString> &tag)
{
    m_current = tag;
    refreshChecks();
}

QList<QAbstractButton *> SegmentedPicker::buttons() const
{
    QList<QAbstractButton *> out;
    for (int i = 0; i < m_segments.size(); ++i)
        out.append(m_group->button(i));
    return out;
}

QAbstractButton *SegmentedPicker::button(const QString &label) const
{
    for (int i = 0; i < m_segments.size(); ++i) {
        if (m_segments.at(i).label == label)
            return m_group->button(i);
    }
    return nullptr;
}

void SegmentedPicker::refreshChecks()
{
    for (int i = 0; i < m_segments.size(); ++i) {
        QAbstractButton *button = m_group->button(i);
        // With signals blocked, the programmatic check emits no toggled signal from the button.
        const QSignalBlocker blocker(button);
        button->setChecked(m_current && m_segments.at(i).tag == *m_current);
    }
}
