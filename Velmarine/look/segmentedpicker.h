#pragma once
// A segmented picker: one checkable segment per label, side by side, at most one selected
// (possibly none). A click on a segment selects it and announces its index; setting the
// index from outside announces nothing. Labels are plain text ("&" is no mnemonic); each
// segment's accessible name is its label, and assistive tools meet the segments as radio
// buttons.

#include <QList>
#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class QToolButton;

class SegmentedPicker : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedPicker(const QStringList &labels, QWidget *parent = nullptr);

    // New segments; none is selected afterwards.
    void setLabels(const QStringList &labels);
    // The selected segment, or -1 when none is.
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    const QList<QToolButton *> &segments() const { return m_segments; }

Q_SIGNALS:
    void activated(int index);

private:
    QHBoxLayout *m_layout;
    QList<QToolButton *> m_segments;
    int m_current = -1;
};
