#pragma once
// A borderless icon button showing one symbol, 30 × 30 points (the toolbar's and the
// blocks' icon buttons). Its symbol's name is the "symbolName" property. It takes no focus
// unless its owner gives it a focus policy; focused, it shows the focus mark.

#include <QColor>
#include <QToolButton>

class SymbolButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QString symbolName READ symbolName WRITE setSymbolName NOTIFY symbolNameChanged)
public:
    explicit SymbolButton(const QString &symbolName = {}, QWidget *parent = nullptr);

    QString symbolName() const { return m_symbolName; }
    void setSymbolName(const QString &name) { setSymbol(name, m_tint); }
    // The symbol and its colour (invalid: the palette's text colour).
    Q_INVOKABLE void setSymbol(const QString &name, const QColor &tint);

Q_SIGNALS:
    void symbolNameChanged(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbolName;
    QColor m_tint;
};
