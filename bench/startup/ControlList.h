#pragma once

// The main window's controls as the floor window of the start-up benchmark builds them: kind,
// place, visibility, font and text, one a line, tab-separated. Lines "fontfile<TAB>PATH" name the
// font files the program registers.

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

#include <istream>
#include <ostream>
#include <string>
#include <vector>

struct TControl
{
    std::string Kind; // table, edit, combo, scroll, group, label, widget
    QRect Geometry;   // in the window's coordinates
    bool Visible = true;
    QFont Font;
    QString Text;
};

inline void WriteControl(std::ostream& out, const TControl& c)
{
    QString text = c.Text;
    text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    out << c.Kind << '\t' << c.Geometry.x() << '\t' << c.Geometry.y() << '\t' << c.Geometry.width() << '\t'
        << c.Geometry.height() << '\t' << c.Visible << '\t' << c.Font.family().toStdString() << '\t'
        << c.Font.pixelSize() << '\t' << c.Font.bold() << '\t' << static_cast<int>(c.Font.styleStrategy())
        << '\t' << static_cast<int>(c.Font.hintingPreference()) << '\t' << text.toStdString() << '\n';
}

// The font files and the controls of a list.
inline void ReadControls(std::istream& in, std::vector<std::string>& fontFiles,
                         std::vector<TControl>& controls)
{
    std::string line;
    while (std::getline(in, line)) {
        const QStringList f = QString::fromStdString(line).split(QLatin1Char('\t'));
        if (f.size() == 2 && f[0] == QLatin1String("fontfile")) {
            fontFiles.push_back(f[1].toStdString());
            continue;
        }
        if (f.size() != 12)
            continue;
        TControl c;
        c.Kind = f[0].toStdString();
        c.Geometry = QRect(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt());
        c.Visible = f[5] == QLatin1String("1");
        c.Font = QFont(f[6]);
        if (f[7].toInt() > 0)
            c.Font.setPixelSize(f[7].toInt());
        c.Font.setBold(f[8] == QLatin1String("1"));
        c.Font.setStyleStrategy(static_cast<QFont::StyleStrategy>(f[9].toInt()));
        c.Font.setHintingPreference(static_cast<QFont::HintingPreference>(f[10].toInt()));
        c.Text = f[11];
        controls.push_back(std::move(c));
    }
}
