#pragma once
// The calendar-file import's questions as the window asks them: alerts (AlertDialog) over the
// window, window-modal; once the window is gone, alerts of their own.

#include "importquestions.h"

#include <QPointer>
#include <QWidget>

class AlertQuestions : public ImportQuestions {
public:
    explicit AlertQuestions(QWidget *parent)
        : m_parent(parent)
    {
    }

    QCoro::Task<bool> showAlert(QString title, QString message, QString button) override;
    QCoro::Task<bool> confirmAlert(QString title, QString message, QString confirmTitle, QString cancelTitle) override;

private:
    QPointer<QWidget> m_parent;
};
