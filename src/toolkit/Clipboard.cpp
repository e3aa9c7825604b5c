/*
 * Copies text to and from the system clipboard, converting between UTF-8 strings and Qt's at the
 * crossing.
 */
#include "toolkit/Clipboard.h"

#include "toolkit/UnicodeText.h"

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
