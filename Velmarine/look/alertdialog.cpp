#include "alertdialog.h"

#include "namedcolors.h"
#include "sheetplacement.h"
#include "tasks.h"
#include "textcut.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>
#include <qcoro/qcorosignal.h>

namespace {
// The widest the message asks to be before it wraps.
constexpr int messageWidth = 480;
} // namespace

AlertDialog::AlertDialog(const QString &title, const QString &message, const QList<AlertButton> &buttons,
                         QWidget *parent)
    : QDialog(parent)
    , m_title(truncatedToCharacters(title, titleCharacters))
    , m_message(truncatedText(message, messageWords, messageCharacters))
    , m_specs(buttons)
    , m_titleLabel(new QLabel(this))
{
    setWindowTitle(m_title);
    setAttribute(Qt::WA_DeleteOnClose);
    if (parent)
        setWindowModality(Qt::WindowModal);

    auto *layout = new QVBoxLayout(this);
    QFont bold = m_titleLabel->font();
    bold.setBold(true);
    m_titleLabel->setFont(bold);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setObjectName(QStringLiteral("alertTitle"));
    m_titleLabel->setAccessibleName(m_title);
    // The title follows the alert's width (elided in showTitle), never the reverse.
    m_titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->addWidget(m_titleLabel);
    fitTitleWidth();
    showTitle();
    if (!m_message.isEmpty()) {
        m_messageLabel = new QLabel(m_message);
        m_messageLabel->setTextFormat(Qt::PlainText);
        m_messageLabel->setWordWrap(true);
        m_messageLabel->setObjectName(QStringLiteral("alertMessage"));
        m_messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Taller than the screen allows, the message scrolls; the buttons stay below it.
        auto *scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(m_messageLabel);
        // As wide as its lines ask (up to messageWidth), the scroll bar beside them:
        // a scroll bar does not wrap them anew.
        scroll->setMinimumWidth(std::min(
            m_messageLabel->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width(), messageWidth));
        scroll->viewport()->setAutoFillBackground(false);
        m_messageLabel->setAutoFillBackground(false);
        layout->addWidget(scroll, 1);
    }

    // A plain row rather than a button box: a box reorders buttons by role.
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (int i = 0; i < buttons.size(); ++i) {
        const AlertButton &spec = buttons.at(i);
        auto *button = new QPushButton(spec.text, this);
        button->setAutoDefault(false);
        button->setDefault(false);
        button->setProperty("alertRole", int(spec.role));
        if (spec.role == AlertButton::Role::destructive) {
            QPalette palette = button->palette();
            palette.setColor(QPalette::ButtonText, NamedColors::red());
            button->setPalette(palette);
        }
        connect(button, &QPushButton::clicked, this, [this, i] { choose(i); });
        row->addWidget(button);
        m_buttons.append(button);
    }
    layout->addLayout(row);
}

AlertDialog::~AlertDialog()
{
    if (!m_choice)
        Q_EMIT answered(-1);
}

AlertDialog *AlertDialog::present(QWidget *parent, const QString &title, const QString &message,
                                  const QList<AlertButton> &buttons, std::function<void(int)> onChoice)
{
    auto *dialog = new AlertDialog(title, message, buttons, parent);
    dialog->m_onChoice = std::move(onChoice);
    SheetPlacement::centreOnOwner(dialog);
    dialog->open();
    return dialog;
}

QCoro::Task<std::optional<int>> AlertDialog::ask(QWidget *parent, QString title, QString message,
                                                 QList<AlertButton> buttons)
{
    struct Answer {
        int index = -1;
        CompletionSignal signal;
    };
    auto answer = std::make_shared<Answer>();
    AlertDialog *dialog = present(parent, title, message, buttons);
    // Queued: the waiting coroutine never resumes inside the dialog's own code or destructor.
    connect(
        dialog, &AlertDialog::answered, &answer->signal,
        [answer](int index) {
            answer->index = index;
            Q_EMIT answer->signal.done();
        },
        Qt::QueuedConnection);
    co_await qCoro(&answer->signal, &CompletionSignal::done);
    if (answer->index < 0)
        co_return std::nullopt;
    co_return answer->index;
}

QPushButton *AlertDialog::button(const QString &text) const
{
    for (QPushButton *b : m_buttons) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

void AlertDialog::choose(int index)
{
    if (m_choice || index < 0 || index >= m_buttons.size())
        return;
    m_choice = index;
    Q_EMIT chosen(index);
    Q_EMIT answered(index);
    if (m_onChoice)
        m_onChoice(index);
    done(QDialog::Accepted);
}

void AlertDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    showTitle();
}

void AlertDialog::fitTitleWidth()
{
    // The title's whole line, measured as the label draws it (fractional advances rounded up,
    // so that the label never elides a title it was sized for), within the widest the alert
    // may be: maximumWidth, and the width of the screen it opens on.
    if (!layout())
        return; // still being built
    const QMargins margins = layout()->contentsMargins();
    int widest = maximumWidth;
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (const QScreen *screen = owner ? owner->screen() : this->screen())
        widest = std::min(widest, screen->availableGeometry().width() - screenAllowance);
    widest -= margins.left() + margins.right();
    const int needed = int(std::ceil(QFontMetricsF(m_titleLabel->font()).horizontalAdvance(titleLine()))) + 1;
    m_titleLabel->setMinimumWidth(std::clamp(needed, 0, std::max(widest, 0)));
}

QString AlertDialog::titleLine() const
{
    QString line = m_title;
    line.replace(u'\n', u' ').replace(u'\r', u' ');
    return line;
}

void AlertDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        fitTitleWidth();
        showTitle();
    }
}

void AlertDialog::showTitle()
{
    // One line: line breaks read as blanks, and what the width cannot hold is elided.
    const QString line = titleLine();
    m_titleLabel->setText(m_titleLabel->fontMetrics().elidedText(line, Qt::ElideRight, m_titleLabel->width()));
}

void AlertDialog::reject()
{
    for (int i = 0; i < m_specs.size(); ++i) {
        if (m_specs.at(i).role == AlertButton::Role::cancel) {
            choose(i);
            return;
        }
    }
}
