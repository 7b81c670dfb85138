// Where sheets and alerts open: centred on their window, shrunk to the screen and moved into
// it when they do not fit.

#include "sheetplacement.h"
#include "testsupport.h"

namespace {

TEST(SheetPlacement, CentredOnTheOwnerAndKeptOnTheScreen)
{
    struct Case {
        const char *name;
        QRect owner;
        QSize size;
        QRect expected;
    };
    const QRect screen(0, 0, 1280, 800);
    const Case cases[] = {
        {"centred", QRect(100, 50, 800, 600), QSize(400, 200), QRect(300, 250, 400, 200)},
        {"an odd size rounds the same way every time", QRect(100, 50, 800, 600), QSize(401, 201),
         QRect(299, 249, 401, 201)},
        {"an owner near the left edge: moved right onto the screen", QRect(-300, 100, 400, 300), QSize(500, 200),
         QRect(0, 150, 500, 200)},
        {"near the bottom right corner: moved up and left", QRect(1000, 600, 400, 300), QSize(500, 400),
         QRect(780, 400, 500, 400)},
        {"taller than the screen: as tall as the screen, at its top", QRect(100, 50, 800, 600), QSize(400, 5000),
         QRect(300, 0, 400, 800)},
        {"wider than the screen", QRect(100, 50, 800, 600), QSize(3000, 200), QRect(0, 250, 1280, 200)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SheetPlacement::centredFrame(c.owner, c.size, screen), c.expected);
    }
    // A screen that starts elsewhere, as a second screen does.
    EXPECT_EQ(SheetPlacement::centredFrame(QRect(1300, 0, 600, 400), QSize(500, 300), QRect(1280, 0, 1920, 1080)),
              QRect(1350, 50, 500, 300));
    // No screen known: only centred (half a pixel rounds toward zero).
    EXPECT_EQ(SheetPlacement::centredFrame(QRect(-300, 100, 400, 300), QSize(500, 200), QRect()),
              QRect(-349, 150, 500, 200));
}

} // namespace
