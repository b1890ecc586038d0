#include "timer/engine/timerlayout.h"

namespace TimerLayout {

namespace {

// QRect::setTop() would stretch the box; the rules move it.
void moveTop(QRect &r, int top) {
    r.moveTop(top);
}

void moveLeft(QRect &r, int left) {
    r.moveLeft(left);
}

void moveFrames(Layout &l, int top, int left) {
    for (QRect *frame : {&l.framePushButtons, &l.frameReminders}) {
        moveTop(*frame, top);
        moveLeft(*frame, left);
    }
}

void moveFramesTop(Layout &l, int top) {
    moveTop(l.framePushButtons, top);
    moveTop(l.frameReminders, top);
}

// What every display size sets alike.
void displayCommon(Layout &l) {
    l.lblTime.setWidth(2055);
    l.lblType.setWidth(2055);
    l.frame1.setWidth(2295);
    l.frame1.setHeight(1335);
    moveTop(l.cmdMenu, 2280);
    moveTop(l.chkLogDiary, 2280);
    moveLeft(l.chkLogDiary, 720);
}

} // namespace

Layout Designed() {
    Layout l;
    l.frame1 = QRect(90, 0, 2415, 1395);
    l.lblType = QRect(120, 120, 2205, 255);
    l.lblTime = QRect(120, 360, 2175, 450);
    l.framePushButtons = QRect(180, 800, 2205, 285);
    l.frameReminders = QRect(220, 1100, 2145, 285);
    l.cmdMenu = QRect(0, 2280, 615, 255);
    l.chkLogDiary = QRect(720, 2280, 1995, 195);
    // The two captions end just before their boxes, right-aligned like the labels above them, and
    // "Caption" is as tall as its box so their words line up.
    l.captionLabel = QRect(0, 2580, 675, 300);
    l.caption = QRect(720, 2580, 1635, 300);
    l.categoryLabel = QRect(-120, 3000, 795, 255);
    l.category = QRect(720, 3000, 1605, 255);
    l.timeFontSize = 14.25;
    l.framesVisible = true;
    return l;
}

void Apply(Layout &l, int width, int height, QSize screen) {
    const int sw = screen.width();
    const int sh = screen.height();
    // The thirds of the screen are compared unrounded: a window one twip short of them stays small.
    const double third = sw / 3.0;
    const double twoThirds = sw / 1.5;

    if (width < 2550) {
        l.timeFontSize = 14;
        moveTop(l.lblTime, 300);
        l.lblTime.setWidth(2055);
        l.lblTime.setHeight(385);
        l.frame1.setHeight(1335);
        l.frame1.setWidth(2295);
        moveFramesTop(l, 600);
        l.framesVisible = false;
        moveTop(l.chkLogDiary, 2280);
        moveLeft(l.chkLogDiary, 720);
    } else {
        l.framesVisible = true;
    }

    if (width >= 2450 && width < third) {
        l.timeFontSize = 22;
        l.lblTime.setHeight(615);
        moveTop(l.lblTime, 360);
        l.frame1.setHeight(1335);
        l.frame1.setWidth(2295);
        moveFrames(l, 1000, 180);
        moveTop(l.cmdMenu, 2280);
        moveTop(l.chkLogDiary, 2280);
        moveLeft(l.chkLogDiary, 720);
        moveTop(l.captionLabel, 2580);
        moveTop(l.caption, 2580);
        moveTop(l.categoryLabel, 3000);
        moveTop(l.category, 3000);
    }

    if (width >= third && width < twoThirds) {
        l.timeFontSize = 44;
        moveTop(l.lblTime, 360);
        l.frame1.setHeight(height - l.frame1.top() - 850);
        l.frame1.setWidth(width - 200);
        l.lblTime.setWidth(width - 200);
        l.lblTime.setHeight(height - l.frame1.top() - 1200);
    }

    if (width >= twoThirds) {
        l.timeFontSize = 99;
        l.frame1.setHeight(sh - 200);
        l.frame1.setWidth(sw - 200);
        l.lblTime.setWidth(sw - 200);
        l.lblTime.setHeight(sh - 200);
    }

    if (width > 2055) {
        l.caption.setWidth(width - l.caption.left() - 150);
        l.category.setWidth(width - l.category.left() - 150);
        l.frame1.setWidth(width - l.frame1.left() - 150);
        l.lblTime.setWidth(l.frame1.width() - 250);
    }

    if (height > 4280) {
        moveTop(l.caption, height - 810);
        moveTop(l.captionLabel, l.caption.top());
        moveTop(l.category, height - 390);
        moveTop(l.categoryLabel, l.category.top());
        moveFrames(l, l.caption.top() - 390, l.caption.left());
        moveTop(l.cmdMenu, l.framePushButtons.top());
        moveTop(l.chkLogDiary, l.cmdMenu.top());
        moveLeft(l.chkLogDiary, 2920);
    }

    l.lblType.setWidth(l.lblTime.width());
}

QSize DisplayNormal(Layout &l) {
    displayCommon(l);
    l.lblTime.setHeight(615);
    l.timeFontSize = 22;
    moveFrames(l, 900, 180);
    // The window used to pass through 2610 x 3830 on its way to 2760 x 4080; on any screen wider
    // than 552 pixels the resize rule sets again everything that first size set, so it is skipped.
    return QSize(2760, 4080);
}

QSize DisplaySmall(Layout &l) {
    displayCommon(l);
    l.lblTime.setHeight(385);
    l.timeFontSize = 14;
    moveFrames(l, 600, 180);
    return QSize(2410, 1250);
}

QSize DisplayFullScreen(Layout &l, QSize screen) {
    l.timeFontSize = 99;
    l.frame1.setHeight(screen.height() - 200);
    l.frame1.setWidth(screen.width() - 200);
    l.lblTime.setWidth(screen.width() - 200);
    l.lblType.setWidth(screen.width() - 200);
    l.lblTime.setHeight(screen.height() - 200);
    return screen;
}

} // namespace TimerLayout
