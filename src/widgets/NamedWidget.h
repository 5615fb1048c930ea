#pragma once

#include <QString>
#include <QWidget>

namespace widgets {

// A new child widget of type W with the object name by which the language tables and the tests
// find it.
template <typename W> W *Named(QWidget *parent, const char *name)
{
    auto *widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace widgets
