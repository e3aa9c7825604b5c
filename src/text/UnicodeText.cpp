#include "text/UnicodeText.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <array>
#include <numeric>

QString TextToQString(const std::string& text)
{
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

bool SameText(const std::string& a, const std::string& b)
{
    return TextToQString(a).compare(TextToQString(b), Qt::CaseInsensitive) == 0;
}

bool ContainsText(const std::string& text, const std::string& part)
{
    return TextToQString(text).contains(TextToQString(part), Qt::CaseInsensitive);
}

namespace {

QCollator EyeCollator()
{
    // The C locale's collator compares code points; English stands in for it with the common
    // order of every script.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    return collator;
}

bool PrintableAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// The collator's order of the printable ASCII characters as ranks, letters of both cases alike.
// Names of these characters alone (most catalogs' names) compare rank by rank exactly as the
// collator compares them, without a sort key each.
std::array<unsigned char, 128> AsciiRanks(const QCollator& collator)
{
    std::vector<char> chars;
    for (char c = 0x20; c < 0x7F; ++c)
        chars.push_back(c);
    const auto compare = [&collator](char a, char b) {
        return collator.compare(QString(QChar(a)), QString(QChar(b)));
    };
    std::stable_sort(chars.begin(), chars.end(), [&](char a, char b) { return compare(a, b) < 0; });
    std::array<unsigned char, 128> ranks{};
    unsigned char rank = 1;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (i > 0 && compare(chars[i - 1], chars[i]) != 0)
            ++rank;
        ranks[static_cast<std::size_t>(chars[i])] = rank;
    }
    return ranks;
}

} // namespace

std::vector<std::size_t> SortedOrder(const std::vector<std::string>& texts,
                                     const std::function<bool(std::size_t, std::size_t)>& before)
{
    // The order of two positions whose texts compare as order says.
    const auto ordered = [&before](int order, std::size_t a, std::size_t b) {
        return order != 0 ? order < 0 : before && before(a, b);
    };
    static const QCollator collator = EyeCollator();
    static const std::array<unsigned char, 128> ranks = AsciiRanks(collator);
    std::vector<std::size_t> order(texts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::vector<bool> ascii(texts.size());
    std::size_t others = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ascii[i] = PrintableAscii(texts[i]);
        others += ascii[i] ? 0 : 1;
    }

    // Many names of other characters: a sort key each costs less than asking the collator at every
    // comparison.
    if (others * 4 > texts.size()) {
        std::vector<QCollatorSortKey> keys;
        keys.reserve(texts.size());
        for (const std::string& text : texts)
            keys.push_back(collator.sortKey(TextToQString(text)));
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return ordered(keys[a].compare(keys[b]), a, b);
        });
        return order;
    }

    // A catalog's usual mix: printable ASCII names compare by their ranks, and the collator is asked
    // only where another name takes part. Both give the collator's order, so the two agree.
    std::vector<std::string> ranked(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!ascii[i])
            continue;
        ranked[i].resize(texts[i].size());
        for (std::size_t c = 0; c < texts[i].size(); ++c)
            ranked[i][c] = static_cast<char>(ranks[static_cast<unsigned char>(texts[i][c])]);
    }
    std::vector<QString> unicode(texts.size());
    std::vector<bool> converted(texts.size());
    const auto text = [&](std::size_t i) -> const QString& {
        if (!converted[i]) {
            unicode[i] = TextToQString(texts[i]);
            converted[i] = true;
        }
        return unicode[i];
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (ascii[a] && ascii[b])
            return ordered(ranked[a].compare(ranked[b]), a, b);
        return ordered(collator.compare(text(a), text(b)), a, b);
    });
    return order;
}
