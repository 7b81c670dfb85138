/*
 * Builds the editor's title row: a logo button, a red message label that shows only when the state
 * has a message, a stretch, and a close button. Closing asks the state whether anything is
 * unsaved. If nothing is, `cancel` runs at once. If something is, a two-button alert is shown and
 * kept in a QPointer, so it reads as null once it is gone. A second close request while that alert
 * is still unanswered answers it with its first button.
 */
#include "editorheader.h"

#include "alertdialog.h"
#include "browserlink.h"
#include "editorstate.h"
#include "erppages.h"
#include "fonts.h"
#include "namedcolors.h"
#include "symbolbutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolButton>

namespace {

// The ERP's logo: a white "D" on a rounded violet square, drawn at any size.
QIcon erpLogo()
{
    QIcon icon;
    // Two sizes go into one icon, so Qt can pick the 48-pixel one on screens with twice the pixel
    // density.
    for (int side : {24, 48}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath square;
        // The corner radius grows with the side: 24 × 0.22 = 5.28 pixels, and 48 × 0.22 = 10.56
        // pixels.
        square.addRoundedRect(QRectF(0, 0, side, side), side * 0.22, side * 0.22);
        painter.fillPath(square, QColor(0x6C, 0x3B, 0xD1));
        // The letter takes 62% of the side, for example 24 × 0.62 = 14.88.
        QFont font = Fonts::system(side * 0.62, QFont::Black);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, QStringLiteral("D"));
        // The painter must end before the pixmap is copied into the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

const QString alertTitle = QStringLiteral("Changements non sauvegardés");
const QString alertMessage =
    QStringLiteral("Des modifications ont été effectuées. Voulez-vous quitter sans les enregistrer ?");

} // namespace

EditorHeader::EditorHeader(EditorState &state, Settings &settings, std::function<void()> cancel, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_settings(settings)
    , m_cancel(std::move(cancel))
    , m_logo(new QToolButton(this))
    , m_message(new QLabel(this))
    , m_close(new SymbolButton(QStringLiteral("xmark"), this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(15, 15, 15, 15);
    row->setSpacing(8);

    m_logo->setAutoRaise(true);
    m_logo->setIcon(erpLogo());
    m_logo->setIconSize(QSize(24, 24));
    m_logo->setFixedSize(24, 24);
    m_logo->setAccessibleName(QStringLiteral("Ouvrir le suivi des temps"));
    m_logo->setToolTip(QStringLiteral("Ouvrir le suivi des temps"));
    m_logo->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_logo);

    m_message->setTextFormat(Qt::PlainText);
    m_message->setObjectName(QStringLiteral("editorMessage"));
    QPalette palette = m_message->palette();
    palette.setColor(QPalette::WindowText, NamedColors::red());
    m_message->setPalette(palette);
    // A fixed height of 40 keeps the row's height the same whether the message wraps or not.
    m_message->setFixedHeight(40);
    m_message->setContentsMargins(8, 0, 8, 0);
    m_message->setWordWrap(true);
    row->addWidget(m_message, 0);
    // This stretch pushes the close button to the right edge.
    row->addStretch(1);

    m_close->setAccessibleName(QStringLiteral("Fermer"));
    m_close->setToolTip(QStringLiteral("Fermer (Ctrl+Échap)"));
    m_close->setFixedSize(24, 24);
    m_close->setIconSize(QSize(18, 18));
    row->addWidget(m_close);

    connect(m_logo, &QToolButton::clicked, this, &EditorHeader::openTimeTracking);
    connect(m_close, &SymbolButton::clicked, this, &EditorHeader::requestClose);
    connect(&state, &EditorState::messageChanged, this, &EditorHeader::refreshMessage);
    refreshMessage();
}

void EditorHeader::refreshMessage()
{
    const auto &message = m_state.message();
    m_message->setText(message.value_or(QString()));
    // Visibility follows has_value, not emptiness, so a message set to an empty string still takes
    // up its place.
    m_message->setVisible(message.has_value());
}

void EditorHeader::requestClose()
{
    if (!m_state.hasUnsavedChanges()) {
        m_cancel();
        return;
    }
    // Index 0 is "Annuler", so answering it leaves the editor open.
    if (m_alert && !m_alert->choice()) {
        // Asked again while the question is shown: it goes away, the editor stays.
        m_alert->choose(0);
        return;
    }
    m_alert = AlertDialog::present(window(), alertTitle, alertMessage,
                                   {{QStringLiteral("Annuler"), AlertButton::Role::cancel},
                                    {QStringLiteral("Quitter"), AlertButton::Role::destructive}},
                                   [this](int index) {
                                       // Only index 1, "Quitter", leaves; any other answer keeps
                                       // the editor.
                                       if (index != 1)
                                           return;
                                       // After the alert's own handling: the opener may close
                                       // the sheet, and the alert with it.
                                       QTimer::singleShot(0, this, [this] { m_cancel(); });
                                   });
}

void EditorHeader::openTimeTracking()
{
    // The link opens through BrowserLink with this widget as its context, and the page and host
    // rules stay in ErpPages.
    ErpPages::open(ErpPage::timeTracking, m_settings, [this](const QUrl &url) { return BrowserLink::open(this, url); });
}
