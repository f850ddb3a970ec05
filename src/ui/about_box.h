#pragma once
// The about box: the program's name, its version and the credits.

#include <QDialog>

class QLabel;
class QPushButton;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QLabel* ProductName;
    QLabel* Version;  // set at start-up
    QLabel* Copyright;
    QLabel* Comments;
    QPushButton* OKButton;  // "Fechar"
};
