#pragma once

#include "privileges/CatalogReader.h"

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTableView;
class TAccessModel;
struct TCatalogDialect;

// "Who has access": every grantee of one object with its letters, grantors and the roles it
// holds them through. Stays open beside the window; "Manage" (or a double click, or Enter) shows
// the chosen grantee's privileges in the window's grid.
class TAccessView : public QDialog
{
    Q_OBJECT
public:
    explicit TAccessView(QWidget* parent);

    // Shows the holders of an object; what names it as the caption does ("table ORDERS").
    void ShowAccess(const std::string& what, std::int32_t objType, const TCatalogDialect& dialect,
                    std::vector<TAccessEntry> entries);
    // The chosen row's grantee to the window.
    void ManageChosen();

    TAccessModel* Model = nullptr;
    QTableView* Grantees = nullptr;
    QLabel* Caption = nullptr;
    QPushButton* ManageButton = nullptr;

signals:
    void ManageRequested(const TGrantee& grantee);
};
