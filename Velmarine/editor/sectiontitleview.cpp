#include "sectiontitleview.h"

#include "editorstate.h"
#include "fonts.h"
#include "namedcolors.h"
#include "projectlabels.h"
#include "prominentbutton.h"
#include "symbolicon.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QString headerOf(const EditorState &state)
{
    return state.isBooking() ? QStringLiteral("Réservation véhicule") : QStringLiteral("Événement");
}
} // namespace

SectionTitleView::SectionTitleView(EditorState &state, DadudedAPI &api, QWidget *parent)
    : EditorSection(headerOf(state), parent)
    , m_state(state)
    , m_api(api)
    , m_searchable(!state.isBooking())
    , m_title(new QLineEdit(this))
    , m_labels(new ProjectLabels(state, api, this))
{
    m_title->setPlaceholderText(QStringLiteral("Titre"));
    m_title->setAccessibleName(QStringLiteral("Titre"));
    m_title->setFrame(false);
    // Title 2, bold.
    m_title->setFont(Fonts::system(17, QFont::Bold));
    m_title->setText(state.sprint().title);
    contentLayout()->addWidget(m_title);

    // The project part: the yellow search button (sprint layout), which shows or hides the
    // project search, and the sprint's project and rate-card labels.
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    if (m_searchable) {
        m_search = makeProminentButton(QString(), this, ProminentText::centred, NamedColors::yellow());
        m_search->setObjectName(QStringLiteral("projectSearchButton"));
        m_search->setAccessibleName(QStringLiteral("Rechercher un projet"));
        m_search->setToolTip(m_search->accessibleName());
        SymbolIcon::apply(m_search, QStringLiteral("magnifyingglass"), NamedColors::black());
        connect(m_search, &QPushButton::clicked, this, [this] { m_state.setChangeProject(!m_state.changeProject()); });
        row->addWidget(m_search, 0, Qt::AlignVCenter);
    }
    row->addWidget(m_labels, 1, Qt::AlignVCenter);
    contentLayout()->addLayout(row);

    // Any change of the text is the user's (typed, pasted, or set by an assistive tool through
    // the field's accessible interface), except refresh() showing the sprint's own title.
    connect(m_title, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text != m_state.sprint().title)
            m_state.editSprint([&](records::Sprint &s) { s.title = text; });
    });
    connect(&state, &EditorState::sprintChanged, this, &SectionTitleView::refresh);
}

void SectionTitleView::refresh()
{
    if (m_title->text() != m_state.sprint().title)
        m_title->setText(m_state.sprint().title);
}

void SectionTitleView::showEvent(QShowEvent *event)
{
    EditorSection::showEvent(event);
    if (m_focusScheduled)
        return;
    m_focusScheduled = true;
    // A new sprint can be typed into at once.
    QTimer::singleShot(100, this, [field = QPointer<QLineEdit>(m_title)] {
        if (field)
            field->setFocus(Qt::OtherFocusReason);
    });
}
