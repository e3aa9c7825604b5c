/*
 * Builds a modal login form and gives back the text of its fields. The constructor makes the
 * widgets, wires the buttons and chooses the first focus; the caller runs the dialog and reads the
 * name and password once it was accepted, while the object still exists.
 */
#include "toolkit/dialogs/LoginDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

TLoginDialog::TLoginDialog(const QString& databaseName, const QString& userName, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Database Login"));
    setModal(true);

    // The dialog is the parent of its widgets and deletes them with itself.
    m_database = new QLabel(databaseName, this);
    m_database->setObjectName(QStringLiteral("database"));
    m_user = new QLineEdit(userName, this);
    m_user->setObjectName(QStringLiteral("user"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK is wired straight to accept, so an empty name or password is accepted too.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Database:"), m_database);
    form->addRow(QStringLiteral("User Name:"), m_user);
    form->addRow(QStringLiteral("Password:"), m_password);
    form->addRow(buttons);

    // Typing starts where it is needed: the password when a user name is proposed.
    if (userName.isEmpty())
        m_user->setFocus();
    else
        m_password->setFocus();
}

QString TLoginDialog::UserName() const
{
    return m_user->text();
}

QString TLoginDialog::Password() const
{
    return m_password->text();
}
