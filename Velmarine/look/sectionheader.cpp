/*
 * Lays out a section header as an icon label and a plain-text title side by side, followed by a
 * stretch. The title label is kept so that title() can read its text back.
 */
#include "sectionheader.h"

#include "fonts.h"
#include "symbolicon.h"

#include <QHBoxLayout>
#include <QLabel>

SectionHeader::SectionHeader(const QString &title, const QString &symbolName, QWidget *parent)
    : QWidget(parent)
    , m_symbolName(symbolName)
    , m_title(new QLabel(title, this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 10, 0, 10);
    layout->setSpacing(6);
    auto *icon = new QLabel(this);
    icon->setPixmap(SymbolIcon::icon(symbolName).pixmap(QSize(16, 16)));
    // Records the symbol's name on the icon label under SymbolIcon's property, so the symbol can
    // be read back from the label like any other symbol holder.
    icon->setProperty(SymbolIcon::property, symbolName);
    m_title->setFont(Fonts().headline());
    // Plain text, so a title containing markup characters shows as typed.
    m_title->setTextFormat(Qt::PlainText);
    layout->addWidget(icon);
    layout->addWidget(m_title);
    layout->addStretch(1);
}

QString SectionHeader::title() const
{
    return m_title->text();
}
