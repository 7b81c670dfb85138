#include "sectiondescriptionview.h"

#include "browseropener.h"
#include "diagnostics.h"
#include "editorstate.h"
#include "fonts.h"
#include "helpers.h"
#include "namedcolors.h"
#include "prominentbutton.h"
#include "symbolicon.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>

SectionDescriptionView::SectionDescriptionView(EditorState &state, QWidget *parent)
    : EditorSection(QStringLiteral("Description"), parent)
    , m_state(state)
    , m_editor(new QPlainTextEdit(this))
    , m_meeting(makeProminentButton(QString(), this, ProminentText::centred, NamedColors::blue()))
{
    m_editor->setFont(Fonts().subheadline());
    m_editor->setAccessibleName(QStringLiteral("Description"));
    m_editor->setTabChangesFocus(true);
    m_editor->setMinimumHeight(80);
    m_editor->setMaximumHeight(140);
    m_editor->setPlainText(state.sprint().description.value_or(QString()));

    SymbolIcon::apply(m_meeting, QStringLiteral("video"), NamedColors::white());
    m_meeting->setAccessibleName(QStringLiteral("Ouvrir la visio"));
    m_meeting->setToolTip(QStringLiteral("Ouvrir la visio"));
    m_meeting->hide();

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_editor, 1);
    row->addWidget(m_meeting, 0, Qt::AlignVCenter);
    contentLayout()->addLayout(row);

    // Every edit stores the text: clearing it stores an empty description, not none.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_editor->toPlainText();
        m_state.editSprint([&](records::Sprint &s) { s.description = text; });
    });
    connect(m_meeting, &QPushButton::clicked, this, [this] {
        if (m_meetLink)
            openMeetingLink(*m_meetLink, QStringLiteral("open url"));
    });
    connect(&state, &EditorState::sprintChanged, this, &SectionDescriptionView::refresh);
    detectMeetingLink();
}

void SectionDescriptionView::refresh()
{
    const QString text = m_state.sprint().description.value_or(QString());
    if (m_editor->toPlainText() == text)
        return;
    const QSignalBlocker blocker(m_editor);
    m_editor->setPlainText(text);
}

void SectionDescriptionView::detectMeetingLink()
{
    const auto &description = m_state.sprint().description;
    if (!description)
        return;
    const auto link = firstMeetingLink(*description);
    if (!link)
        return;
    Diagnostics::print(QStringLiteral("new visio"));
    m_meetLink = link->toString(QUrl::FullyEncoded);
    m_meeting->show();
}

void SectionDescriptionView::openMeetingLink(const QString &link, const QString &label)
{
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return;
    const QUrl shown = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
    Diagnostics::print(label + u' ' + shown.toString());
    openInSelectedBrowser(url);
}
