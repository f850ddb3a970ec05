/*
 * Declares the minimum-order dialog, which keeps references to the TOrderWindow and TCommandRunner
 * given at construction; both must outlive it. Its widgets are public members.
 */
#pragma once
// The dialog "Ordem mínima para uma máscara": widgets bound to TOrderWindow.

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TCommandRunner;
class TNEdit;
class TOrderWindow;

class TOrderForm : public QDialog {
    Q_OBJECT
public:
    TOrderForm(TOrderWindow& logic, TCommandRunner& runner, QWidget* parent = nullptr);

    TNEdit *NEFp, *NEFs, *NEAmax, *NEAmin;
    QRadioButton *RBhz, *RBrads;
    QPushButton *Bcalcular, *Bacrescentar, *Bsubstituir, *Bfechar;
    QTableWidget* TBfamilias;
    QLabel* Lmensagem;

private:
    void create_widgets();
    void widgets_to_logic();
    void logic_to_widgets();
    // Runs calculate, add or replace as a command, between the two copies.
    void run(void (TOrderForm::*step)());
    void calculate();
    void add();
    void replace();

    TOrderWindow& logic_;
    TCommandRunner& runner_;
};
