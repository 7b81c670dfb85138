/*
 * Builds a section as a vertical stack: a header label, present only for a non-empty title, above
 * a styled frame whose inner layout the caller fills with controls.
 */
#include "editorsection.h"

#include "fonts.h"

#include <QLabel>
#include <QVBoxLayout>

EditorSection::EditorSection(const QString &title, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    if (!title.isEmpty()) {
        m_header = new QLabel(title, this);
        m_header->setTextFormat(Qt::PlainText);
        m_header->setFont(Fonts().subheadline());
        // The placeholder-text role gives the header the palette's dimmed text colour.
        m_header->setForegroundRole(QPalette::PlaceholderText);
        m_header->setContentsMargins(10, 0, 10, 0);
        m_header->setObjectName(QStringLiteral("sectionHeader"));
        layout->addWidget(m_header);
    }
    auto *box = new QFrame(this);
    box->setObjectName(QStringLiteral("sectionBox"));
    // The inset list's rounded box, in the palette's base colour.
    box->setStyleSheet(QStringLiteral("QFrame#sectionBox { background: palette(base); border-radius: 8px; }"));
    m_content = new QVBoxLayout(box);
    m_content->setContentsMargins(10, 8, 10, 8);
    m_content->setSpacing(8);
    layout->addWidget(box);
}

QString EditorSection::title() const
{
    // A section without a header reports an empty title.
    return m_header ? m_header->text() : QString();
}
