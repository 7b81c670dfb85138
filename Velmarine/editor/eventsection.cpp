/*
 * Builds the first section of the sprint editor: a header, a frameless title field bound to the
 * sprint through SprintBinding, and a row with an optional search button beside the project and
 * rate-card labels. The user's edits of the title are written straight back into the sprint, while
 * refresh() pulls the sprint's title and labels back into the widgets. The labels are computed
 * again only when the sprint's project, quote or line references change, or when the store signals
 * new projects or local copies.
 */
#include "eventsection.h"

#include "dadudedapi.h"
#include "fonts.h"
#include "namedcolors.h"
#include "projectlabel.h"
#include "symbolicon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Delay, in milliseconds, between the section being shown and the title field taking the focus.
constexpr int focusDelayMs = 100;
constexpr double titleFontSize = 17; // the "title 2" text style
} // namespace

EventSection::EventSection(DadudedAPI &api, SprintBinding sprint, const QString &sectionTitle, bool isSearchable,
                           QWidget *parent)
    : QWidget(parent)
    , m_api(api)
    , m_sprint(std::move(sprint))
    , m_title(new QLineEdit(this))
    , m_projectLabel(new QLabel(this))
    , m_rateCardLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("eventSection"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *header = new QLabel(sectionTitle, this);
    header->setObjectName(QStringLiteral("sectionHeader"));
    header->setFont(Fonts().headline());
    layout->addWidget(header);

    m_title->setObjectName(QStringLiteral("titleField"));
    m_title->setPlaceholderText(QStringLiteral("Titre"));
    m_title->setAccessibleName(QStringLiteral("Titre"));
    m_title->setFont(Fonts::system(titleFontSize, QFont::Bold));
    m_title->setFrame(false);
    m_title->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    m_title->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    layout->addWidget(m_title);

    auto *row = new QHBoxLayout;
    // Without a search button m_search stays null, and searchButton() hands that null to callers.
    if (isSearchable) {
        m_search = new QPushButton(this);
        m_search->setObjectName(QStringLiteral("projectSearchButton"));
        m_search->setAccessibleName(QStringLiteral("Rechercher un projet"));
        m_search->setToolTip(m_search->accessibleName());
        SymbolIcon::apply(m_search, QStringLiteral("magnifyingglass"), NamedColors::black());
        m_search->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: 5px;"
                                               " padding: 4px 10px; }"
                                               "QPushButton:pressed { background: %2; }")
                                    .arg(NamedColors::yellow().name(), NamedColors::yellow().darker(115).name()));
        // The button does nothing itself; the signal leaves showing or hiding the project search
        // to the editor.
        connect(m_search, &QPushButton::clicked, this, &EventSection::searchToggled);
        row->addWidget(m_search, 0, Qt::AlignVCenter);
    }
    auto *labels = new QVBoxLayout;
    m_projectLabel->setObjectName(QStringLiteral("projectLabel"));
    m_projectLabel->setFont(Fonts().body());
    m_rateCardLabel->setObjectName(QStringLiteral("rateCardLabel"));
    QFont bold = Fonts().body();
    bold.setBold(true);
    m_rateCardLabel->setFont(bold);
    for (QLabel *label : {m_projectLabel, m_rateCardLabel}) {
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        labels->addWidget(label);
    }
    row->addLayout(labels, 1);
    layout->addLayout(row);

    // textEdited fires for the user's edits only, not for setText, so refresh() writing the title
    // does not write it back into the sprint; the whole sprint is read, changed and set again.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString &text) {
        records::Sprint s = m_sprint.get();
        s.title = text;
        m_sprint.set(s);
    });
    // A store change may alter a label while the references stay the same, so these calls pass
    // true to skip the references check.
    connect(&m_api, &DadudedAPI::projectsChanged, this, [this] { refreshLabels(true); });
    connect(&m_api, &DadudedAPI::localCopiesChanged, this, [this] { refreshLabels(true); });
    refresh();
}

void EventSection::refresh()
{
    const QString title = m_sprint.get().title;
    // setText runs only when the text differs, so an unchanged title keeps the field's caret and
    // undo history.
    if (m_title->text() != title)
        m_title->setText(title);
    refreshLabels(false);
}

void EventSection::refreshLabels(bool storeChanged)
{
    const records::Sprint sprint = m_sprint.get();
    // The labels depend on the sprint's references and the store's lists only: a title being
    // typed does not compute them again.
    const References references{sprint.project_id, sprint.proposal_id, sprint.project_rate_card_id};
    // m_labelsFor starts empty, so the first call always computes; later, typing a title leaves
    // the references equal and returns here.
    if (!storeChanged && m_labelsFor == references)
        return;
    m_labelsFor = references;
    const std::optional<QString> label = ::projectLabel(sprint, m_api);
    // No project label: no rate-card line either.
    const std::optional<QString> rateCard = label ? m_api.rateCard(sprint) : std::nullopt;
    m_projectLabel->setText(label.value_or(QString()));
    m_projectLabel->setVisible(label.has_value());
    m_rateCardLabel->setText(rateCard.value_or(QString()));
    // An empty rate-card text hides its label, while a project label that is present is shown even
    // when it is empty.
    m_rateCardLabel->setVisible(rateCard && !rateCard->isEmpty());
}

void EventSection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The caret goes into the title shortly after the editor appears, so a new sprint is typed
    // into at once.
    QTimer::singleShot(focusDelayMs, m_title, [title = QPointer<QLineEdit>(m_title)] {
        if (title)
            title->setFocus(Qt::OtherFocusReason);
    });
}
