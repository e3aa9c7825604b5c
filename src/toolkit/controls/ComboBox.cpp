/*
 * Wraps a QComboBox, which itself holds the rows, the choice and the typed text, and adds the
 * toolkit's rules for style, row height and events. Changes to items, index and text from code run
 * under a signal blocker, while a user's choice arrives through the activated signal and becomes
 * Click(). During loading the style is only stored, and Loaded() applies it.
 */
#include "toolkit/controls/ComboBox.h"

#include "toolkit/core/Application.h"
#include "toolkit/core/UnicodeText.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStyledItemDelegate>

namespace {

// Gives every row of the open list the fixed item height.
class TItemHeightDelegate : public QStyledItemDelegate
{
public:
    TItemHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), m_height(height) {}
    void SetHeight(int height) { m_height = height; }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(m_height);
        return size;
    }

private:
    int m_height;
};

} // namespace

// Shows the combo's own rows as a TStrings. It keeps no copy, so the two cannot drift apart, and
// it does not own the combo.
class TComboBox::TItems : public TStrings
{
public:
    explicit TItems(QComboBox* combo) : m_combo(combo) {}
    int Count() const override { return m_combo->count(); }
    std::string Strings(int index) const override
    {
        // QComboBox gives an empty text for a bad index, which would look like an empty item;
        // throwing tells the two apart.
        if (index < 0 || index >= m_combo->count())
            throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
        return QStringToText(m_combo->itemText(index));
    }
    int Add(const std::string& text) override
    {
        const QSignalBlocker quiet(m_combo);
        // Qt makes the first item added to an empty combo current by itself; the check below takes
        // that back when there is no edit line.
        m_combo->addItem(TextToQString(text));
        // A list box keeps no choice until one is made.
        if (m_combo->count() == 1 && !m_combo->isEditable())
            m_combo->setCurrentIndex(-1);
        return m_combo->count() - 1;
    }
    void Clear() override
    {
        const QSignalBlocker quiet(m_combo);
        m_combo->clear();
    }
    void Delete(int index) override
    {
        const QSignalBlocker quiet(m_combo);
        m_combo->removeItem(index);
    }

private:
    QComboBox* m_combo;
};

TComboBox::TComboBox(TComponent* owner)
    : TWinControl(owner, new QComboBox(), nullptr), m_combo(static_cast<QComboBox*>(Widget()))
{
    // A click on the list means a choice, which the activated signal reports.
    SetMouseClicks(false);
    m_items = std::make_unique<TItems>(m_combo);
    // Built from a description, the combo gets its style there: the edit line of the default
    // style, costly to make, is made only if it is still wanted once loading ends.
    if (owner == nullptr || !(owner->ComponentState() & csLoading))
        ApplyStyle();
    // The combo is the delegate's parent and deletes it along with itself.
    m_combo->setItemDelegate(new TItemHeightDelegate(m_itemHeight, m_combo));
    // Qt sends activated for the user's choice, even of the item already chosen, and not for
    // setCurrentIndex(). With the combo as context the connection ends when the widget does.
    QObject::connect(m_combo, &QComboBox::activated, m_combo,
                     [this](int) { Application().Guard([&] { Click(); }); });
    SetColor(clWindow);
    SetBounds(Left(), Top(), 145, 21);
    FontChanged();
}

// Defined here, where TItems is a complete type, because unique_ptr needs that to delete it.
TComboBox::~TComboBox() = default;

TStrings& TComboBox::Items()
{
    return *m_items;
}

void TComboBox::SetStyle(TComboBoxStyle style)
{
    m_style = style;
    if (!(ComponentState() & csLoading))
        ApplyStyle();
}

void TComboBox::Loaded()
{
    TWinControl::Loaded();
    ApplyStyle();
}

void TComboBox::ApplyStyle()
{
    const QSignalBlocker quiet(m_combo);
    // The choice is read before setEditable() and set again after it, so that a change of style
    // does not lose it.
    const int index = m_combo->currentIndex();
    m_combo->setEditable(m_style == csDropDown);
    // Without NoInsert, pressing Enter in the edit line would add the typed text to the list as a
    // new item.
    if (m_style == csDropDown)
        m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setCurrentIndex(index);
}

void TComboBox::SetItemHeight(int height)
{
    m_itemHeight = height;
    // If the combo has a delegate of another type, only the stored height changes.
    if (auto* delegate = dynamic_cast<TItemHeightDelegate*>(m_combo->itemDelegate()))
        delegate->SetHeight(height);
}

int TComboBox::ItemIndex() const
{
    return m_combo->currentIndex();
}

void TComboBox::SetItemIndex(int index)
{
    const QSignalBlocker quiet(m_combo);
    // An index out of range means no choice and is no error: 5 in a list of 3 items becomes -1.
    m_combo->setCurrentIndex(index >= 0 && index < m_combo->count() ? index : -1);
    if (index < 0 && m_combo->isEditable())
        m_combo->setEditText(QString());
}

std::string TComboBox::Text() const
{
    if (m_combo->isEditable())
        return QStringToText(m_combo->currentText());
    const int index = m_combo->currentIndex();
    return index < 0 ? std::string() : QStringToText(m_combo->itemText(index));
}

// Without an edit line, a text that no item has clears the choice, because findText() then returns
// -1.
void TComboBox::SetText(const std::string& text)
{
    const QSignalBlocker quiet(m_combo);
    if (m_combo->isEditable()) {
        m_combo->setEditText(TextToQString(text));
        return;
    }
    // Exact text first, as the list box matches it.
    m_combo->setCurrentIndex(m_combo->findText(TextToQString(text), Qt::MatchExactly));
}

bool TComboBox::DroppedDown() const
{
    return m_combo->view() != nullptr && m_combo->view()->isVisible();
}

void TComboBox::SetDroppedDown(bool down)
{
    if (down)
        m_combo->showPopup();
    else
        m_combo->hidePopup();
}

// Runs for color changes too, through ColorChanged(), so it sets the background along with the
// font. It starts from the current palette to leave the other roles alone, and gives both text
// roles the font's color because a style may draw the closed combo with either.
void TComboBox::FontChanged()
{
    m_combo->setFont(Font().ToQFont());
    QPalette palette = m_combo->palette();
    palette.setColor(QPalette::Text, ColorToQColor(Font().Color()));
    palette.setColor(QPalette::ButtonText, ColorToQColor(Font().Color()));
    palette.setColor(QPalette::Base, ColorToQColor(Color()));
    m_combo->setPalette(palette);
}

void TComboBox::Ctl3DChanged()
{
    m_combo->setFrame(Ctl3D());
}
