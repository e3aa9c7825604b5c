/*
 * Converts between the program's text and QString around Qt's clipboard; a clipboard without text
 * reads as empty.
 */
#include "toolkit/core/Clipboard.h"

#include "toolkit/core/UnicodeText.h"

#include <QClipboard>
#include <QGuiApplication>

void SetClipboardText(const std::string& text)
{
    QGuiApplication::clipboard()->setText(TextToQString(text));
}

std::string ClipboardText()
{
    return QStringToText(QGuiApplication::clipboard()->text());
}
