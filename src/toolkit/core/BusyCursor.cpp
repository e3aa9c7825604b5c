/*
 * Counts the live objects in one shared Depth, so only the first sets Qt's override cursor and the
 * last restores it.
 */
#include "toolkit/core/BusyCursor.h"

#include <QApplication>
#include <QCursor>

namespace {

int Depth = 0;

} // namespace

TBusyCursor::TBusyCursor()
{
    if (Depth++ == 0 && qApp != nullptr)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

TBusyCursor::~TBusyCursor()
{
    if (--Depth == 0 && qApp != nullptr)
        QApplication::restoreOverrideCursor();
}

bool TBusyCursor::Showing()
{
    return Depth > 0;
}
