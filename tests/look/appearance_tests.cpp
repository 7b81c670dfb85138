// The shared look: named colours, fonts from "fontSize", and symbol icons with their names.

#include "fonts.h"
#include "namedcolors.h"
#include "settings.h"
#include "symbolbutton.h"
#include "symbolicon.h"
#include "symboliconengine.h"
#include "testsupport.h"

#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

TEST(NamedColors, NineDistinctOpaqueColoursByName)
{
    const QStringList names{"blue", "orange", "pink", "green", "gray", "red", "yellow", "black", "white"};
    // Colours are collected by RGB value, so equal sizes at the end mean no two names share a
    // colour.
    QSet<QRgb> seen;
    for (const QString &name : names) {
        const auto colour = NamedColors::byName(name);
        ASSERT_TRUE(colour.has_value()) << name.toStdString();
        EXPECT_EQ(colour->alpha(), 255) << name.toStdString();
        seen.insert(colour->rgb());
    }
    EXPECT_EQ(seen.size(), names.size());
    // byName("red") returns an optional holding the same colour as red().
    EXPECT_EQ(NamedColors::byName("red"), NamedColors::red());
    EXPECT_FALSE(NamedColors::byName("purple").has_value());
    EXPECT_EQ(NamedColors::black(), QColor(0, 0, 0));
    EXPECT_EQ(NamedColors::white(), QColor(255, 255, 255));
    EXPECT_NEAR(NamedColors::withOpacity(NamedColors::gray(), 0.3).alphaF(), 0.3, 0.01);
    // Opacity multiplies rather than replaces: 0.5 applied to a red already at 0.5 gives 0.5 × 0.5
    // = 0.25.
    EXPECT_NEAR(NamedColors::withOpacity(NamedColors::withOpacity(NamedColors::red(), 0.5), 0.5).alphaF(), 0.25, 0.01);
}

struct FontSizeCase {
    // The stored text is parsed by the code under test, not here, so unreadable values can be
    // given.
    const char *stored; // nullptr: key absent
    double base;
};

class FontSizeTest : public ::testing::TestWithParam<FontSizeCase> {};

TEST_P(FontSizeTest, BaseSizeComesFromTheSettingWithTwelveWhileAbsentAndOneAtLeast)
{
    QTemporaryDir dir;
    Settings settings(dir.filePath(QStringLiteral("s.ini")));
    // The key is written only when there is a value, so the nullptr case really finds no key.
    if (GetParam().stored)
        settings.setValue(QStringLiteral("fontSize"), QString::fromUtf8(GetParam().stored));
    EXPECT_DOUBLE_EQ(Fonts::baseSizeFrom(settings), GetParam().base);
}

// An absent key, "big" and "inf" give 12; "0", "-3" and "0.5" are raised to 1; "1" stays 1, and
// fractions such as 13.5 are kept.
INSTANTIATE_TEST_SUITE_P(Values, FontSizeTest,
                         ::testing::Values(FontSizeCase{nullptr, 12}, FontSizeCase{"15", 15},
                                           FontSizeCase{"13.5", 13.5}, FontSizeCase{"big", 12}, FontSizeCase{"0", 1},
                                           FontSizeCase{"-3", 1}, FontSizeCase{"0.5", 1}, FontSizeCase{"1", 1},
                                           FontSizeCase{"inf", 12}));

TEST(Fonts, RelativeSizesFollowTheBaseAndStylesKeepTheirOwn)
{
    // With base 15, an offset of 0 gives 15 pixels and -2 gives 13; the headline is 13 too but
    // heavier, while the caption has the same size as with base 12.
    const Fonts fonts(15);
    EXPECT_EQ(fonts.relative(0, QFont::Medium).pixelSize(), 15);
    EXPECT_EQ(fonts.relative(-2).pixelSize(), 13);
    EXPECT_TRUE(fonts.relative(-2, QFont::Light, true).italic());
    EXPECT_EQ(fonts.relative(-2, QFont::Light, true).weight(), QFont::Light);
    EXPECT_EQ(fonts.caption().pixelSize(), Fonts(12).caption().pixelSize());
    EXPECT_EQ(fonts.headline().pixelSize(), 13);
    EXPECT_GT(fonts.headline().weight(), QFont::Normal);
    EXPECT_EQ(Fonts::system(8).pixelSize(), 8);
}

// Whether an icon draws anything at 30 × 30.
bool drawsSomething(const QIcon &icon)
{
    // Any pixel of the 30 × 30 pixmap with nonzero alpha counts as drawn.
    const QImage image = icon.pixmap(QSize(30, 30)).toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

TEST(SymbolIcon, EverySymbolOfTheViewsHasAVisibleIcon)
{
    // The symbol names the views ask for; each must have its own drawing, give a non-null icon and
    // draw at least one pixel.
    const QStringList used{"chevron.left",
                           "chevron.right",
                           "square",
                           "calendar",
                           "arrow.counterclockwise",
                           "note.text",
                           "note",
                           "car.side",
                           "car.side.fill",
                           "checkmark.rectangle.stack",
                           "checkmark.rectangle.stack.fill",
                           "line.3.horizontal",
                           "trash",
                           "circle",
                           "checkmark.circle.fill",
                           "person.crop.square.badge.video",
                           "calendar.badge.plus",
                           "bell",
                           "square.split.1x2",
                           "arrow.counterclockwise.square.fill",
                           "link",
                           "magnifyingglass",
                           "person",
                           "person.2",
                           "video",
                           "video.badge.plus",
                           "xmark",
                           "xmark.circle.fill",
                           "sidebar.left",
                           "globe"};
    for (const QString &name : used) {
        EXPECT_TRUE(SymbolIconEngine::hasDrawing(name)) << name.toStdString();
        const QIcon icon = SymbolIcon::icon(name);
        EXPECT_FALSE(icon.isNull()) << name.toStdString();
        EXPECT_TRUE(drawsSomething(icon)) << name.toStdString();
    }
    // A symbol without a drawing still shows something.
    EXPECT_FALSE(SymbolIconEngine::hasDrawing("tortoise"));
    // A name with no drawing still yields an icon that draws something.
    EXPECT_TRUE(drawsSomething(SymbolIcon::icon("tortoise")));
}

TEST(SymbolIcon, TintedSymbolsAreDrawnInTheirColour)
{
    const QIcon icon = SymbolIcon::icon("checkmark.circle.fill", NamedColors::green());
    // The tinted icon keeps the symbol's name.
    EXPECT_EQ(icon.name(), "checkmark.circle.fill");
    const QImage image = icon.pixmap(QSize(30, 30)).toImage();
    const QColor edge = image.pixelColor(15, 6); // inside the disc, outside the check mark
    const QColor green = NamedColors::green();
    // The pixel must be nearly opaque, and each channel may differ from the named green by at most
    // 2.
    EXPECT_GT(edge.alpha(), 250);
    EXPECT_NEAR(edge.red(), green.red(), 2);
    EXPECT_NEAR(edge.green(), green.green(), 2);
    EXPECT_NEAR(edge.blue(), green.blue(), 2);
}

TEST(SymbolIcon, ButtonsAndActionsKeepTheSymbolNameReadable)
{
    SymbolButton button("chevron.left");
    // The name is readable both through symbolName() and as the "symbolName" property.
    EXPECT_EQ(button.symbolName(), "chevron.left");
    EXPECT_EQ(button.property("symbolName").toString(), "chevron.left");
    EXPECT_EQ(button.size(), QSize(30, 30));
    EXPECT_TRUE(button.autoRaise());
    button.setProperty("symbolName", "note");
    // nameOf reads the "symbolName" property, so a name set through setProperty is what it
    // returns.
    EXPECT_EQ(SymbolIcon::nameOf(&button), "note");
    SymbolIcon::apply(&button, "note.text");
    EXPECT_EQ(button.symbolName(), "note.text");

    QAction action("Supprimer");
    // apply also takes a QAction and a plain QPushButton, tinted or not, and nameOf then reads the
    // name back from each.
    SymbolIcon::apply(&action, "trash");
    EXPECT_EQ(SymbolIcon::nameOf(&action), "trash");
    EXPECT_FALSE(action.icon().isNull());

    QPushButton plain;
    SymbolIcon::apply(&plain, "circle", NamedColors::orange());
    EXPECT_EQ(SymbolIcon::nameOf(&plain), "circle");
    EXPECT_FALSE(plain.icon().isNull());
}

} // namespace

// Drawn symbols are shared between icons, but never stale: an untinted symbol follows the
// palette, and each tint, mode and size is drawn on its own.
TEST(SymbolIcon, SharedDrawingsFollowThePaletteTintModeAndSize)
{
    // The first opaque pixel from the top: the disc's ink.
    const auto firstInk = [](const QIcon &icon) {
        // The icon is drawn at 30 × 30 on each call, so its colour reflects the palette current at
        // that moment.
        const QImage image = icon.pixmap(QSize(30, 30)).toImage();
        QColor found;
        // The break leaves only the row loop, and the outer loop's check stops at the first row
        // with a fully opaque pixel; an invalid colour is returned when none exists.
        for (int y = 0; y < image.height() && !found.isValid(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() == 255) {
                    found = c;
                    break;
                }
            }
        }
        return found;
    };
    const QPalette original = QGuiApplication::palette();
    // Created before the palette changes, so the same icon must take up each new WindowText colour
    // when drawn.
    const QIcon plain = SymbolIcon::icon("checkmark.circle.fill");
    QPalette red = original;
    red.setColor(QPalette::WindowText, QColor(200, 0, 0));
    QGuiApplication::setPalette(red);
    EXPECT_EQ(firstInk(plain), QColor(200, 0, 0));
    QPalette blue = original;
    blue.setColor(QPalette::WindowText, QColor(0, 0, 200));
    QGuiApplication::setPalette(blue);
    EXPECT_EQ(firstInk(plain), QColor(0, 0, 200));
    // A new icon made after the change is drawn in the new colour too, not from a drawing kept
    // from the red palette.
    EXPECT_EQ(firstInk(SymbolIcon::icon("checkmark.circle.fill")), QColor(0, 0, 200));
    // The application palette is shared by every test, so it is restored before going on.
    QGuiApplication::setPalette(original);

    const QIcon green = SymbolIcon::icon("checkmark.circle.fill", NamedColors::green());
    const QIcon orange = SymbolIcon::icon("checkmark.circle.fill", NamedColors::orange());
    EXPECT_EQ(firstInk(green), NamedColors::green());
    EXPECT_EQ(firstInk(orange), NamedColors::orange());
    // The disabled mode is drawn on its own and differs from the normal pixmap.
    EXPECT_NE(green.pixmap(QSize(30, 30), QIcon::Disabled).toImage(), green.pixmap(QSize(30, 30)).toImage());
    // Each requested size is drawn at that size: 30 × 30 and 18 × 18.
    EXPECT_EQ(green.pixmap(QSize(30, 30)).size(), QSize(30, 30));
    EXPECT_EQ(green.pixmap(QSize(18, 18)).size(), QSize(18, 18));
}
