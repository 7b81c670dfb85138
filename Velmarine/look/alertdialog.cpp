#include "alertdialog.h"

#include "namedcolors.h"
#include "sheetplacement.h"
#include "tasks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <qcoro/qcorosignal.h>

AlertDialog::AlertDialog(const QString &title, const QString &message, const QList<AlertButton> &buttons,
                         QWidget *parent)
    : QDialog(parent)
    , m_title(title)
    , m_message(message)
    , m_specs(buttons)
{
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    if (parent)
        setWindowModality(Qt::WindowModal);

    auto *layout = new QVBoxLayout(this);
    auto *titleLabel = new QLabel(title, this);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setObjectName(QStringLiteral("alertTitle"));
    layout->addWidget(titleLabel);
    if (!message.isEmpty()) {
        auto *messageLabel = new QLabel(message, this);
        messageLabel->setTextFormat(Qt::PlainText);
        messageLabel->setWordWrap(true);
        messageLabel->setObjectName(QStringLiteral("alertMessage"));
        layout->addWidget(messageLabel);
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

void AlertDialog::reject()
{
    for (int i = 0; i < m_specs.size(); ++i) {
        if (m_specs.at(i).role == AlertButton::Role::cancel) {
            choose(i);
            return;
        }
    }
}
