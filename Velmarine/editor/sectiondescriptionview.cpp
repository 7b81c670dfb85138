/*
 * Puts the description editor beside a meeting button. The link is detected once, at construction,
 * and the button is visible only if a link was found. openMeetingLink accepts only an absolute URL
 * that parses strictly, logs it with user info, query and fragment removed, then opens the full
 * URL.
 */
#include "sectiondescriptionview.h"

#include "browserlink.h"
#include "descriptioneditor.h"
#include "diagnostics.h"
#include "namedcolors.h"

#include <QHBoxLayout>
#include <QPushButton>

SectionDescriptionView::SectionDescriptionView(EditorState &state, QWidget *parent)
    : EditorSection(QStringLiteral("Description"), parent)
    , m_editor(new DescriptionEditor(state, this))
    , m_meeting(
          makeMeetingButton(this, QStringLiteral("video"), NamedColors::blue(), QStringLiteral("Ouvrir la visio")))
{
    m_meeting->hide();
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_editor, 1);
    row->addWidget(m_meeting, 0, Qt::AlignVCenter);
    contentLayout()->addLayout(row);
    connect(m_meeting, &QPushButton::clicked, this, [this] {
        // The button is hidden when there is no link, but the click still checks for one.
        if (m_meetLink)
            openMeetingLink(this, *m_meetLink, QStringLiteral("open url"));
    });
    m_meetLink = DescriptionEditor::detectMeetingLink(state);
    m_meeting->setVisible(m_meetLink.has_value());
}

void SectionDescriptionView::openMeetingLink(QWidget *where, const QString &link, const QString &label)
{
    const QUrl url(link, QUrl::StrictMode);
    // Strict parsing and the relative check mean that malformed text, or a bare path such as
    // "meet/abc", opens nothing.
    if (!url.isValid() || url.isRelative())
        return;
    // Stripped only for the log line; BrowserLink::open receives the URL with its query.
    const QUrl shown = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
    Diagnostics::print(label + u' ' + Diagnostics::outside(shown.toString()));
    BrowserLink::open(where, url);
}
