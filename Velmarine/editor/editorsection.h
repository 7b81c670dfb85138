#pragma once
// One section of the editor's inset list: an optional header text above a rounded box that
// holds the section's content.

#include <QFrame>

class QLabel;
class QVBoxLayout;

class EditorSection : public QWidget {
    Q_OBJECT
public:
    // An empty `title` gives a section without header.
    explicit EditorSection(const QString &title, QWidget *parent = nullptr);

    QString title() const;
    // Where the section's controls go.
    QVBoxLayout *contentLayout() const { return m_content; }

private:
    QLabel *m_header = nullptr;
    QVBoxLayout *m_content;
};
