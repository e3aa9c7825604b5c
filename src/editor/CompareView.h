#pragma once

#include <QDialog>

class QLabel;
class QTableView;
class TCompareModel;

// "Compare with": two grantees side by side, a row per object either holds anything on, the rows
// that differ marked. Stays open beside the window.
class TCompareView : public QDialog
{
    Q_OBJECT
public:
    explicit TCompareView(QWidget* parent);

    // Takes the model.
    void ShowComparison(TCompareModel* model);

    TCompareModel* Model = nullptr;
    QTableView* Rows = nullptr;
    QLabel* Caption = nullptr;
};
