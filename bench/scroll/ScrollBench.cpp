// Times a page scroll of the window's grid holding 10,000 records against one holding 100, each in
// a window of its own in one process, in pairs whose order alternates. Each sample is eight page
// moves, four down then four up, each painted. No database is needed: the records are made in
// memory, with marks of two grantors and column grants, so every kind of cell is drawn. See
// bench/README.md.

#include "BenchSupport.h"
#include "BenchWindow.h"

#include "editor/PrivilegeGrid.h"
#include "privileges/AccModel.h"

#include <QKeyEvent>
#include <QStyledItemDelegate>

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int WarmUpRuns = 3;
constexpr int DefaultRuns = 31;
constexpr double RatioGoal = 1.10;
constexpr int PagesPerSample = 4;

// Fills the window's list with records of every kind, with marks, as a load would.
void Fill(TForm1& form, int records)
{
    const std::int32_t kinds[] = {ObjTypeRelation, ObjTypeRelation, ObjTypeRelation, ObjTypeProcedure,
                                  ObjTypeSequence};
    form.SessionRecord.ConnectedUser = "SYSDBA";
    {
        const TAccModel::TReload reload(*form.AccModel);
        form.AccList.Clear();
        for (int i = 0; i < records; ++i) {
            const std::int32_t kind = kinds[i % 5];
            const std::string name = "OBJECT_" + std::to_string(100000 + i);
            AddObject(form.AccList, name, kind);
            for (const char letter : {'S', 'I', 'U', 'D', 'X', 'G'})
                AddAcc(form.AccList,
                       TCatalogRow{name, kind, i % 3 ? "SYSDBA" : "ALICE", letter, i % 7 == 0,
                                   letter == 'U' ? "NOTE" : ""},
                       "SYSDBA");
        }
    }
    TBenchWindow::Paint();
}

// Counts every cell painted, and paints it with the grid's own delegate.
class TCountingDelegate : public QStyledItemDelegate
{
public:
    TCountingDelegate(QAbstractItemDelegate* painter, int& count, QObject* parent)
        : QStyledItemDelegate(parent), m_painter(painter), m_count(count)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        ++m_count;
        m_painter->paint(painter, option, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return m_painter->sizeHint(option, index);
    }

private:
    QAbstractItemDelegate* m_painter;
    int& m_count;
};

void Key(TForm1& form, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(form.SG, &press);
    TBenchWindow::Paint();
}

// The first row the grid shows.
int TopRow(const TForm1& form)
{
    return form.SG->rowAt(0);
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const int runs = RunsArgument(argc, argv, "scroll_bench", DefaultRuns);
        TBenchWindow window(argc, argv);
        TForm1& large = window.Form();
        TForm1 small;
        small.show();
        Fill(large, 10000);
        Fill(small, 100);
        // The large grid scrolls in its middle, the small one from its top: each has the pages.
        large.SG->SetCurrent(2, 5000);
        small.SG->SetCurrent(2, 1);

        // Every cell painted is counted, to be sure each page move painted its page.
        int drawn = 0;
        for (TForm1* form : {&large, &small})
            form->SG->setItemDelegate(new TCountingDelegate(form->SG->itemDelegate(), drawn, form->SG));
        auto sample = [&drawn](TForm1& form) {
            drawn = 0;
            const int row = form.SG->Row();
            const int top = TopRow(form);
            const auto start = BenchClock::now();
            for (int i = 0; i < PagesPerSample; ++i)
                Key(form, Qt::Key_PageDown);
            const bool moved = TopRow(form) > top;
            for (int i = 0; i < PagesPerSample; ++i)
                Key(form, Qt::Key_PageUp);
            const double ms = MillisecondsSince(start);
            Expect(moved && form.SG->Row() == row, "a page down and back");
            Expect(drawn >= 2 * PagesPerSample * 9 * 10,
                   "pages painted: " + std::to_string(drawn) + " cells");
            return ms;
        };
        const TPairedTimes times = PairedTimes(RunPairs(
            runs, WarmUpRuns, [&] { return sample(large); }, [&] { return sample(small); }));
        std::printf("%d pairs after %d warm-up pairs; %d page moves a sample\n", runs, WarmUpRuns,
                    2 * PagesPerSample);
        PrintTimes("page scroll, 10,000-row grid", times.A);
        PrintTimes("page scroll, 100-row grid", times.B);
        PrintRatio("10,000/100 rows", Median(times.Ratios), RatioGoal);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "scroll_bench: " << e.what() << "\n";
        return 1;
    }
}
