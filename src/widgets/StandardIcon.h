#pragma once

#include <QIcon>
#include <QStyle>

class QLabel;
class QWidget;

namespace widgets {

// The style's standard icons, asked for only when first drawn. Qt's styles read every size of a
// standard icon's pictures as soon as the icon is made, so the many buttons and pictures of the
// windows a start makes but does not show would decode pictures nobody sees.
//
// StandardIcon gives an icon that asks owner's style (the one owner has when the icon is made)
// for the standard icon the first time a size, a pixmap or a painting is asked for, and then
// draws exactly what that icon draws, in every mode (a disabled button's picture stays greyed).
// One style's standard icon is asked for once a process and shared by every icon made here.
QIcon StandardIcon(const QWidget &owner, QStyle::StandardPixmap pixmap);

// Gives label the standard icon's picture at size x size when the label is first polished, that
// is before its window is first laid out for showing (at once when it already was).
void SetStandardPicture(QLabel &label, QStyle::StandardPixmap pixmap, int size);

} // namespace widgets
