/*
 * Keeps settings as text by key in an INI file, opening a new QSettings for each read or write so
 * that no store is shared between calls.
 */
#include "editor/Settings.h"

#include "text/UnicodeText.h"

#include <QSettings>
#include <QStandardPaths>

namespace {

QSettings Store()
{
    // QStandardPaths follows XDG_CONFIG_HOME; the file is an INI file of the program's own.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QSettings(folder + QStringLiteral("/grantgrid/grantgrid.conf"), QSettings::IniFormat);
}

} // namespace

std::string ReadSetting(const std::string& key)
{
    // A key that was never written reads as empty text, just like a stored empty value.
    return QStringToText(Store().value(TextToQString(key)).toString());
}

void WriteSettings(const std::vector<std::pair<std::string, std::string>>& values)
{
    QSettings store = Store();
    for (const auto& [key, value] : values)
        store.setValue(TextToQString(key), TextToQString(value));
    store.sync();
}
