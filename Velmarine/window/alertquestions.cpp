#include "alertquestions.h"

#include "alertdialog.h"

QCoro::Task<bool> AlertQuestions::showAlert(QString title, QString message, QString button)
{
    // Escape answers too: the alert only informs. (Lists are built before co_await: this
    // compiler cannot hold a braced list in a coroutine frame.)
    QList<AlertButton> buttons;
    buttons.append(AlertButton{button, AlertButton::Role::cancel});
    const std::optional<int> choice = co_await AlertDialog::ask(m_parent, title, message, buttons);
    co_return choice == 0;
}

QCoro::Task<bool> AlertQuestions::confirmAlert(QString title, QString message, QString confirmTitle,
                                               QString cancelTitle)
{
    QList<AlertButton> buttons;
    buttons.append(AlertButton{confirmTitle, AlertButton::Role::normal});
    buttons.append(AlertButton{cancelTitle, AlertButton::Role::cancel});
    const std::optional<int> choice = co_await AlertDialog::ask(m_parent, title, message, buttons);
    co_return choice == 0;
}
