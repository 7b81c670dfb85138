#pragma once
// The header of a sidebar or inspector section: a symbol and a title in the primary text
// colour, with 10 points of padding above and below.

#include <QWidget>

class QLabel;

class SectionHeader : public QWidget {
    Q_OBJECT
public:
    SectionHeader(const QString &title, const QString &symbolName, QWidget *parent = nullptr);

    QString title() const;
    QString symbolName() const { return m_symbolName; }

private:
    QString m_symbolName;
    QLabel *m_title;
};
