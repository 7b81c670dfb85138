#pragma once
// Says over the week pane that a read of the back end failed and why: a heading ("La semaine
// n'a pas pu être lue"), the reason, and how to try again. It stays until the pane hides it
// after a read that succeeds. It leaves the pointer to what lies under it.

#include <QFrame>

class QLabel;

class ReadFailureNotice : public QFrame {
    Q_OBJECT
public:
    explicit ReadFailureNotice(QWidget *parent = nullptr);

    void setTexts(const QString &heading, const QString &reason);
    QString heading() const;
    QString reason() const;
    // Its size for a pane of that width.
    QSize sizeFor(int paneWidth) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_heading;
    QLabel *m_reason;
    QLabel *m_retry;
};
