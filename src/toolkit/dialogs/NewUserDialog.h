#pragma once

#include <QDialog>

class QLineEdit;

// The prompt for a new user of a server: the database whose server it is, the name, and the
// password typed twice, neither entry echoed. Its fields carry object names "database", "user",
// "password" and "repeated".
class TNewUserDialog : public QDialog
{
    Q_OBJECT
public:
    TNewUserDialog(const QString& databaseName, const QString& userName, QWidget* parent = nullptr);

    QString UserName() const;
    QString Password() const;
    QString Repeated() const;

private:
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_repeated = nullptr;
};
