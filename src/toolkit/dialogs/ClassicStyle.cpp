/*
 * Builds one shared Qt style on first use and puts it, with its palette and the classic font, on a
 * dialog and on the descendants it has at the time of the call.
 */
#include "toolkit/dialogs/ClassicStyle.h"

#include "toolkit/graphics/ClassicFont.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace {

QStyle* Classic()
{
    // The application owns the style; once it is deleted the QPointer reads null, so no stale
    // pointer is handed out.
    static QPointer<QStyle> style;
    if (style.isNull()) {
        style = QStyleFactory::create(QStringLiteral("Windows"));
        if (style != nullptr)
            style->setParent(qApp);
    }
    return style.data();
}

} // namespace

void ApplyClassicStyle(QWidget* dialog)
{
    QStyle* style = Classic();
    const QFont& font = TClassicFont().ToQFont();
    QList<QWidget*> widgets = dialog->findChildren<QWidget*>();
    widgets.prepend(dialog);
    for (QWidget* widget : widgets) {
        // A widget's style does not pass on to its children, so each one gets it.
        if (style != nullptr) {
            widget->setStyle(style);
            widget->setPalette(style->standardPalette());
        }
        widget->setFont(font);
    }
}
