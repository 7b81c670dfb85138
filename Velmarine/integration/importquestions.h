#pragma once
// How the calendar-file import asks the user, told as texts: an alert with one button, or a
// question with a confirm and a cancel button. The window presents them; the import holds no
// widget. Each answer arrives without blocking the event loop.

#include <QString>
#include <qcoro/qcorotask.h>

class ImportQuestions {
public:
    virtual ~ImportQuestions() = default;

    // A warning with one button: true when closed with it.
    virtual QCoro::Task<bool> showAlert(QString title, QString message, QString button) = 0;
    // A warning with the confirm button, then the cancel button: true only for the confirm
    // button.
    virtual QCoro::Task<bool> confirmAlert(QString title, QString message, QString confirmTitle,
                                           QString cancelTitle) = 0;
};
