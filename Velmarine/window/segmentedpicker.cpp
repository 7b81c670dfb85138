/*
 * Lays out one checkable tool button per label, side by side with no gaps. setCurrentIndex keeps
 * one segment checked, or none. A click selects its segment and emits activated with its index,
 * also when that segment was already selected.
 */
#include "segmentedpicker.h"

#include <QHBoxLayout>
#include <QToolButton>

SegmentedPicker::SegmentedPicker(const QStringList &labels, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < labels.size(); ++i) {
        auto *segment = new QToolButton(this);
        segment->setText(labels.at(i));
        segment->setAccessibleName(labels.at(i));
        segment->setCheckable(true);
        segment->setAutoRaise(false);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        segment->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // The click has already toggled the segment; setCurrentIndex then sets every segment's
        // check again, so clicking the selected segment leaves it checked.
        connect(segment, &QToolButton::clicked, this, [this, i] {
            // A click never clears: the selected segment stays selected.
            setCurrentIndex(i);
            Q_EMIT activated(i);
        });
        layout->addWidget(segment);
        m_segments.append(segment);
    }
}

void SegmentedPicker::setCurrentIndex(int index)
{
    // Any index outside the segments, -1 included, clears the selection and unchecks every
    // segment.
    m_current = index >= 0 && index < m_segments.size() ? index : -1;
    for (int i = 0; i < m_segments.size(); ++i)
        m_segments.at(i)->setChecked(i == m_current);
}
