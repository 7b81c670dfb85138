/*
 * Keeps a row of checkable tool buttons, one per label, together with the selected index. A click
 * on a segment goes through setCurrentIndex, so only that segment stays checked, and then emits
 * activated. A direct call to setCurrentIndex only updates the checks.
 */
#include "segmentedpicker.h"

#include "segmentaccessible.h"

#include <QHBoxLayout>
#include <QToolButton>

SegmentedPicker::SegmentedPicker(const QStringList &labels, QWidget *parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // Before the segments are made.
    SegmentAccessible::install();
    setLabels(labels);
}

void SegmentedPicker::setLabels(const QStringList &labels)
{
    // Later: a segment may still be announcing its click.
    for (QToolButton *segment : std::as_const(m_segments)) {
        segment->hide();
        segment->deleteLater();
    }
    m_segments.clear();
    // Reset before the new segments exist, so currentIndex never names a segment of the old list.
    m_current = -1;
    for (int i = 0; i < labels.size(); ++i) {
        auto *segment = new QToolButton(this);
        QString text = labels.at(i);
        // Doubling each "&" keeps it from being read as a mnemonic: the label "A & B" is stored as
        // "A && B" and shows as "A & B", while the accessible name below takes the label
        // unchanged.
        segment->setText(text.replace(u'&', QStringLiteral("&&")));
        segment->setAccessibleName(labels.at(i));
        segment->setCheckable(true);
        segment->setAutoRaise(false);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        segment->setToolButtonStyle(Qt::ToolButtonTextOnly);
        connect(segment, &QToolButton::clicked, this, [this, i] {
            // A click never clears: the selected segment stays selected.
            setCurrentIndex(i);
            Q_EMIT activated(i);
        });
        m_layout->addWidget(segment);
        m_segments.append(segment);
    }
}

void SegmentedPicker::setCurrentIndex(int index)
{
    // An out-of-range index, such as 5 with three segments or -2, becomes -1, and the loop then
    // unchecks every segment.
    m_current = index >= 0 && index < m_segments.size() ? index : -1;
    for (int i = 0; i < m_segments.size(); ++i)
        m_segments.at(i)->setChecked(i == m_current);
}
