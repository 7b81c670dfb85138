#pragma once
// A segmented choice: one checkable button per segment, in a row, at most one checked. Each
// segment has a label, shown as plain text, and a tag; the current tag may name no segment,
// and then none is checked. A click on a segment announces its tag.

#include <QList>
#include <QWidget>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;

class SegmentedPicker : public QWidget {
    Q_OBJECT
public:
    struct Segment {
        QString label;
        QString tag;
    };

    explicit SegmentedPicker(QWidget *parent = nullptr);

    // Replaces the segments; the current tag is kept (and checks its segment if any).
    void setSegments(const QList<Segment> &segments);
    const QList<Segment> &segments() const { return m_segments; }
    // Checks the segment of `tag`; none, or a tag without a segment, checks nothing.
    void setCurrent(const std::optional<QString> &tag);
    const std::optional<QString> &current() const { return m_current; }
    // The segment buttons, left to right.
    QList<QAbstractButton *> buttons() const;
    QAbstractButton *button(const QString &label) const;

Q_SIGNALS:
    // The user clicked the segment of `tag` (also when it was already the current one).
    void picked(const QString &tag);

private:
    void refreshChecks();

    QHBoxLayout *m_layout;
    QButtonGroup *m_group;
    QList<Segment> m_segments;
    std::optional<QString> m_current;
};
