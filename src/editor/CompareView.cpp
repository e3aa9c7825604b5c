/*
 * Builds a dialog that lists two grantees' privileges side by side, and can be refilled while it
 * stays open. The constructor makes the empty table and caption; ShowComparison then puts in a
 * model, takes ownership of it and derives the title and caption from its two column heads and its
 * count of differences. While painting, the delegate asks that same model which rows differ.
 */
#include "editor/CompareView.h"

#include "privileges/Likeness.h"
#include "text/UnicodeText.h"
#include "toolkit/dialogs/ClassicStyle.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Rows that differ on a pale red ground, as the grid marks what is about to change.
class TDifferenceDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A selected cell gets no red, so the selection colour shows unmixed.
        if (index.data(TCompareModel::DiffersRole).toBool() && !(option.state & QStyle::State_Selected))
            painter->fillRect(option.rect, QColor(255, 214, 214));
        // The ground is filled first, as a fill after this call would cover the text.
        QStyledItemDelegate::paint(painter, option, index);
    }
};

} // namespace

TCompareView::TCompareView(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CompareView"));
    setWindowTitle(QStringLiteral("Compare"));
    auto* layout = new QVBoxLayout(this);
    Caption = new QLabel(this);
    layout->addWidget(Caption);
    Rows = new QTableView(this);
    Rows->setObjectName(QStringLiteral("Comparison"));
    Rows->setSelectionBehavior(QAbstractItemView::SelectRows);
    Rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Rows->verticalHeader()->hide();
    Rows->horizontalHeader()->setStretchLastSection(true);
    Rows->horizontalHeader()->setHighlightSections(false);
    Rows->setItemDelegate(new TDifferenceDelegate(Rows));
    Rows->setAccessibleName(QStringLiteral("comparison"));
    layout->addWidget(Rows);
    auto* buttons = new QHBoxLayout;
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    resize(520, 360);
    ApplyClassicStyle(this);
    // Read after ApplyClassicStyle, so that a font set there counts in the row height.
    Rows->verticalHeader()->setDefaultSectionSize(Rows->fontMetrics().height() + 6);
}

void TCompareView::ShowComparison(TCompareModel* model)
{
    model->setParent(this);
    Rows->setModel(model);
    // The table has let go of the old model by now. Each call needs a model of its own: the one
    // already shown would be deleted here.
    delete Model;
    Model = model;
    const QString first = model->headerData(TCompareModel::FirstCol, Qt::Horizontal).toString();
    const QString second = model->headerData(TCompareModel::SecondCol, Qt::Horizontal).toString();
    // Both names go in with one arg call, so a "%2" inside the first name is not replaced.
    setWindowTitle(QStringLiteral("Compare %1 with %2").arg(first, second));
    const int differences = model->Differences();
    Caption->setText(differences == 0
                         ? QStringLiteral("%1 and %2 hold the same.").arg(first, second)
                         : QStringLiteral("%1 %2, marked red (* with grant or admin option, (…) on these "
                                          "columns only).")
                               .arg(differences)
                               .arg(differences == 1 ? QStringLiteral("object differs")
                                                     : QStringLiteral("objects differ")));
    Rows->resizeColumnsToContents();
}
