// The floor of the start-up measure: a bare Qt Widgets window, shown at once, to its first paint.

#include "firstpaint.h"

#include <QApplication>
#include <QWidget>

namespace {

class BareWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_painted) {
            m_painted = true;
            reportPaintedAndQuit();
        }
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    BareWindow window;
    window.resize(1100, 760);
    window.show();
    return app.exec();
}
