/*
 * Builds a modal form for a new user's name and a password entered twice, and gives back the three
 * texts. The constructor does all the setup; the accessors read the live fields, so they are
 * called while the dialog still exists. Whether the two passwords agree is left to the caller.
 */
#include "toolkit/dialogs/NewUserDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

TNewUserDialog::TNewUserDialog(const QString& databaseName, const QString& userName, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("New User"));
    setModal(true);

    auto* database = new QLabel(databaseName, this);
    database->setObjectName(QStringLiteral("database"));
    m_user = new QLineEdit(userName, this);
    m_user->setObjectName(QStringLiteral("user"));
    // Both password fields come from here, so that they are masked alike and differ in object name
    // only.
    const auto hidden = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setEchoMode(QLineEdit::Password);
        return edit;
    };
    m_password = hidden("password");
    m_repeated = hidden("repeated");

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Accepts without comparing the entries: two different passwords still close the dialog with
    // Accepted.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("On the server of:"), database);
    form->addRow(QStringLiteral("User Name:"), m_user);
    form->addRow(QStringLiteral("Password:"), m_password);
    form->addRow(QStringLiteral("Repeat Password:"), m_repeated);
    form->addRow(buttons);

    // A name proposed again after a refusal keeps its place: the passwords are typed anew.
    if (userName.isEmpty())
        m_user->setFocus();
    else
        m_password->setFocus();
}

QString TNewUserDialog::UserName() const
{
    return m_user->text();
}

QString TNewUserDialog::Password() const
{
    return m_password->text();
}

QString TNewUserDialog::Repeated() const
{
    return m_repeated->text();
}
