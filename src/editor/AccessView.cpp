/*
 * Shows who holds privileges on one object and reports the grantee the user picks. The constructor
 * builds an empty table, and ShowAccess fills it; each further call swaps in a new model, so one
 * dialog can serve object after object. The button and a double click both end in ManageChosen,
 * which emits ManageRequested and leaves the dialog open.
 */
#include "editor/AccessView.h"

#include "privileges/AccessModel.h"
#include "text/UnicodeText.h"
#include "toolkit/dialogs/ClassicStyle.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TAccessView::TAccessView(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AccessView"));
    setWindowTitle(QStringLiteral("Who has access"));
    auto* layout = new QVBoxLayout(this);
    Caption = new QLabel(this);
    layout->addWidget(Caption);
    Grantees = new QTableView(this);
    Grantees->setObjectName(QStringLiteral("Grantees"));
    Grantees->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grantees->setSelectionMode(QAbstractItemView::SingleSelection);
    Grantees->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grantees->verticalHeader()->hide();
    Grantees->horizontalHeader()->setHighlightSections(false);
    Grantees->horizontalHeader()->setStretchLastSection(true);
    Grantees->setAccessibleName(QStringLiteral("grantees"));
    layout->addWidget(Grantees);
    auto* buttons = new QHBoxLayout;
    ManageButton = new QPushButton(QStringLiteral("&Manage"), this);
    ManageButton->setToolTip(QStringLiteral("Show the chosen grantee's privileges in the grid"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    buttons->addStretch();
    buttons->addWidget(ManageButton);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(ManageButton, &QPushButton::clicked, this, &TAccessView::ManageChosen);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // The signal's index is dropped: the double click has already made its row current, and that
    // is what ManageChosen reads.
    connect(Grantees, &QTableView::doubleClicked, this, [this] { ManageChosen(); });
    ManageButton->setDefault(true);
    resize(560, 320);
    ApplyClassicStyle(this);
    // Measured after ApplyClassicStyle, so that a font set by the style counts in the row height.
    Grantees->verticalHeader()->setDefaultSectionSize(Grantees->fontMetrics().height() + 6);
}

void TAccessView::ShowAccess(const std::string& what, std::int32_t objType, const TCatalogDialect& dialect,
                             std::vector<TAccessEntry> entries)
{
    auto* model = new TAccessModel(objType, dialect, this);
    // Counted before the move, after which the vector's content can't be relied on.
    const int count = static_cast<int>(entries.size());
    model->SetEntries(std::move(entries));
    // The view gets the new model before the old one is deleted, so it never refers to a dead
    // model. On the first call Model is null and the delete does nothing.
    Grantees->setModel(model);
    delete Model;
    Model = model;
    setWindowTitle(TextToQString("Who has access to " + what));
    Caption->setText(count == 0
                         ? TextToQString("Nobody holds a privilege on " + what + ".")
                         : TextToQString(what + ": " + std::to_string(count) +
                                         (count == 1 ? " holder" : " holders") +
                                         " (\u2713* with grant or admin option, (\u2713) on some columns)"));
    Grantees->resizeColumnsToContents();
    // A new model starts without a current row; selecting the first lets Manage work without a
    // click.
    if (count > 0)
        Grantees->selectRow(0);
    ManageButton->setEnabled(count > 0);
}

void TAccessView::ManageChosen()
{
    const QModelIndex current = Grantees->currentIndex();
    if (Model == nullptr || !current.isValid())
        return;
    emit ManageRequested(Model->Entry(current.row()).Grantee);
}
