/*
 * Wraps a QLineEdit, which itself holds the text and the read-only state, so both are read back
 * from it. Changes of font and colour both end in FontChanged, which rebuilds the widget's font
 * and palette together.
 */
#include "toolkit/controls/Edit.h"

#include "toolkit/core/Application.h"
#include "toolkit/core/UnicodeText.h"

#include <QLineEdit>

namespace {

constexpr int UnlimitedLength = 32767;

} // namespace

TEdit::TEdit(TComponent* owner)
    : TWinControl(owner, new QLineEdit(), nullptr), m_edit(static_cast<QLineEdit*>(Widget()))
{
    m_edit->setMaxLength(UnlimitedLength);
    // The handler is copied before the call, so it may replace OnChange while it runs. With m_edit
    // as context, the connection ends with the widget.
    QObject::connect(m_edit, &QLineEdit::textChanged, m_edit, [this](const QString&) {
        Application().Guard([&] {
            if (const auto handler = OnChange)
                handler(this);
        });
    });
    SetColor(clWindow);
    SetBounds(Left(), Top(), 121, 21);
    FontChanged();
}

std::string TEdit::Text() const
{
    return QStringToText(m_edit->text());
}

void TEdit::SetText(const std::string& text)
{
    m_edit->setText(TextToQString(text));
}

void TEdit::SetMaxLength(int length)
{
    m_maxLength = length;
    // Zero or less becomes Qt's limit of 32767, while m_maxLength keeps the number as given.
    m_edit->setMaxLength(length > 0 ? length : UnlimitedLength);
}

bool TEdit::ReadOnly() const
{
    return m_edit->isReadOnly();
}

void TEdit::SetReadOnly(bool readOnly)
{
    m_edit->setReadOnly(readOnly);
}

void TEdit::FontChanged()
{
    m_edit->setFont(Font().ToQFont());
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Text, ColorToQColor(Font().Color()));
    palette.setColor(QPalette::Base, ColorToQColor(Color()));
    m_edit->setPalette(palette);
}

void TEdit::Ctl3DChanged()
{
    m_edit->setFrame(Ctl3D());
}
