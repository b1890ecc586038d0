#pragma once

#include <QRect>
#include <QSize>

// Where the timer window's movable controls lie, in twips (15 to a pixel), and the rules that move
// them: the three display sizes and the rule that follows every resize. Kept apart from the widget
// so the arithmetic can be checked without a window.
namespace TimerLayout {

struct Layout {
    QRect frame1;           // Frame1, in the window
    QRect lblType;          // in Frame1
    QRect lblTime;          // in Frame1
    QRect framePushButtons; // in the window, like everything below
    QRect frameReminders;
    QRect cmdMenu;
    QRect chkLogDiary;
    QRect captionLabel;          // Label1(3)
    QRect caption;               // RichTextBox1
    QRect categoryLabel;         // Label1(4)
    QRect category;              // lblCat
    double timeFontSize = 14.25; // lblTime, in points
    // Both frames at once: a window too narrow for them hides the buttons and the indicators alike.
    bool framesVisible = true;
};

// The places the window is designed with, before any display size or resize.
Layout Designed();

// The rule run on every resize: `width` and `height` are the window's inner size, `screen` the
// screen's size, all in twips. What a step does not set keeps its earlier value, so the result
// depends on where the controls were.
void Apply(Layout &l, int width, int height, QSize screen);

// The display sizes: each sets its controls and returns the window's new inner size in twips.
// The caller resizes the window, which runs Apply.
QSize DisplayNormal(Layout &l);
QSize DisplaySmall(Layout &l);
QSize DisplayFullScreen(Layout &l, QSize screen);

} // namespace TimerLayout
