/*
 * Carries an apply through rounds of preview, questions and write until the writer no longer
 * withholds or the user backs out. Each round previews afresh, asks first about objects another
 * session changed, then about privileges the revokes take from others, and writes only after both.
 * The list helpers keep a message short and hand the complete list to the dialog's details.
 */
#include "editor/ApplyQuestions.h"

#include "toolkit/dialogs/DialogService.h"

namespace {

// 1985 as "1,985".
std::string WithThousands(std::size_t count)
{
    std::string digits = std::to_string(count);
    // Commas go in from the right, so the positions still to come stay valid: 1234567 becomes
    // 1234,567 and then 1,234,567. Three digits or fewer get none.
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

enum class TStaleAnswer
{
    Cancel, // keep the edits, write nothing
    Others, // write the other objects' edits, keep these
    Reload  // drop the edits and read the grantee again
};

// The objects another session changed; "Apply the others" only where there are others.
TStaleAnswer AskAboutStale(const std::vector<const TAccRec*>& stale, bool others)
{
    std::vector<std::string> names;
    for (const TAccRec* rec : stale)
        names.push_back(ShownName(rec->ObjName));
    std::string details;
    std::string question = "Another session changed the privileges of these objects since they were loaded:" +
                           BoundedList(names, details) + "\r\n\r\nNothing was written.";
    std::vector<std::string> choices;
    if (others) {
        question += " Apply the others writes the edits of the other objects and keeps these;";
        choices.push_back("Apply the others");
    }
    question += " Reload drops every edit and shows what the database holds now; Cancel keeps the edits "
                "and writes nothing.";
    choices.push_back("Reload");
    const int chosen = Dialogs().AskChoice(question, choices, details);
    // A negative answer has to be caught before the cast below, which would turn it into a huge
    // index.
    if (chosen < 0)
        return TStaleAnswer::Cancel;
    // Matched by text because positions shift: Reload is 1 when the others can be applied and 0
    // when it stands alone.
    return choices[static_cast<std::size_t>(chosen)] == "Reload" ? TStaleAnswer::Reload
                                                                 : TStaleAnswer::Others;
}

} // namespace

std::string BoundedList(const std::vector<std::string>& items, std::string& details)
{
    constexpr std::size_t Shown = 15;
    std::string list;
    for (std::size_t i = 0; i < items.size() && i < Shown; ++i)
        list += "\r\n" + items[i];
    // 17 items give 15 lines and "2 more", with all 17 in details. For 15 or fewer, details stays
    // as it came, so callers pass an empty string.
    if (items.size() > Shown) {
        list += "\r\n\u2026 and " + WithThousands(items.size() - Shown) + " more";
        details.clear();
        for (const std::string& item : items)
            details += item + "\n";
    }
    return list;
}

std::string CascadeList(const std::vector<TCascadeRow>& rows, std::string& details)
{
    std::vector<std::string> items;
    for (const TCascadeRow& row : rows)
        items.push_back(DescribeCascade(row));
    return BoundedList(items, details);
}

TApplyOutcome ApplyAllOrNothing(const TChangeWriter& writer, const TAccList& list, const TGrantee& managed,
                                const std::string& connectedUser, TApplyResult& result)
{
    for (std::vector<const TAccRec*> leaveOut;;) {
        // What Firebird takes away with the revokes is named first, and nothing happens without a
        // yes; the apply then checks that it took away exactly that.
        const TPreview preview = writer.Preview(list, managed, connectedUser);
        if (!preview.Plan.Stale.empty()) {
            switch (AskAboutStale(preview.Plan.Stale, !preview.Plan.Objects.empty())) {
            case TStaleAnswer::Cancel:
                return TApplyOutcome::Cancelled;
            case TStaleAnswer::Reload:
                return TApplyOutcome::Reload;
            case TStaleAnswer::Others:
                // The break leaves only the switch: the cascade question below still comes before
                // the write.
                leaveOut = preview.Plan.Stale;
                break;
            }
        }
        if (!preview.Cascades.empty()) {
            std::string details;
            const std::string question =
                "Applying also takes away what " + ShownName(managed.Name) + " passed on. Firebird revokes " +
                std::to_string(preview.Cascades.size()) +
                (preview.Cascades.size() == 1 ? " privilege" : " privileges") +
                " with it:" + CascadeList(preview.Cascades, details) + "\r\n\r\nApply anyway?";
            if (Dialogs().MessageBox(question, std::string(), mbNoYes, details) != mrYes)
                return TApplyOutcome::Cancelled;
        }
        // The only place that sets result: a cancel or reload in the first round leaves it as the
        // caller passed it.
        result = writer.Apply(list, managed, connectedUser, &preview.Cascades, leaveOut);
        if (!result.Withheld)
            return TApplyOutcome::Written;
    }
}
