/*
 * Converts between UTF-8 strings and QString, and builds upper case, search and sorting on that
 * crossing. Going through Unicode lets these work on letters beyond ASCII, which take several
 * bytes in UTF-8. Sorting leaves the texts in place and returns their positions in order.
 */
#include "toolkit/UnicodeText.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <numeric>

QString TextToQString(const std::string& text)
{
    // Passing the length keeps embedded null characters, which a plain C string would end at.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string QStringToText(const QString& text)
{
    return text.toStdString();
}

std::string UpperText(const std::string& text)
{
    return QStringToText(TextToQString(text).toUpper());
}

bool ContainsText(const std::string& text, const std::string& part)
{
    return TextToQString(text).contains(TextToQString(part), Qt::CaseInsensitive);
}

std::vector<std::size_t> SortedOrder(const std::vector<std::string>& texts)
{
    // The C locale's collator compares code points; English stands in for it with the common order
    // of every script.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(texts.size());
    for (const std::string& text : texts)
        keys.push_back(collator.sortKey(TextToQString(text)));
    std::vector<std::size_t> order(texts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Compares keys made once per text. Being stable, it keeps the input order of texts that
    // compare equal: "b", "A", "a" gives 1, 2, 0.
    std::stable_sort(order.begin(), order.end(),
                     [&keys](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; });
    return order;
}
