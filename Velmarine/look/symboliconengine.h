#pragma once
// Draws a symbol of the application's symbol set ("chevron.left", "trash", ...) at any size
// as a vector drawing: the bundled fallback for symbols the icon theme does not provide.

#include <QColor>
#include <QIconEngine>
#include <QString>

class SymbolIconEngine : public QIconEngine {
public:
    // `tint` invalid: the palette's text colour.
    explicit SymbolIconEngine(QString symbolName, QColor tint = {});

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QIconEngine *clone() const override;
    QString key() const override;
    QString iconName() override;
    bool isNull() override { return false; }

    // Whether a drawing exists for the name (others get a generic placeholder).
    static bool hasDrawing(const QString &symbolName);

private:
    QString m_name;
    QColor m_tint;
};
