#pragma once
// The one error type of the application: a domain, a code and a description.
// Every failure of an operation is thrown as an Error or a subclass.

#include <QByteArray>
#include <QString>
#include <exception>

class Error : public std::exception {
public:
    Error(QString domain, int code, QString description);

    const QString &domain() const { return m_domain; }
    int code() const { return m_code; }
    const QString &description() const { return m_description; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_domain;
    int m_code;
    QString m_description;
    QByteArray m_what;
};

// A JSON value that does not match the shape a record expects.
class DecodingError : public Error {
public:
    enum Kind { KeyNotFound = 1, ValueNotFound = 2, TypeMismatch = 3, DataCorrupted = 4 };
    DecodingError(Kind kind, const QString &path, const QString &reason);
    Kind kind() const { return Kind(code()); }
};
