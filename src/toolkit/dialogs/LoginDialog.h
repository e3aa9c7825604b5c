#pragma once

#include <QDialog>

class QLineEdit;
class QLabel;

// The login prompt: the database it is for, the user name (proposed, editable) and the password
// (never echoed). Its fields carry object names "database", "user" and "password".
class TLoginDialog : public QDialog
{
    Q_OBJECT
public:
    TLoginDialog(const QString& databaseName, const QString& userName, QWidget* parent = nullptr);

    QString UserName() const;
    QString Password() const;

private:
    QLabel* m_database = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
};
